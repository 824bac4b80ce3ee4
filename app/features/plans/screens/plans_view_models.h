#pragma once

#include <QCoro/QCoroTask>
#include <QVariantList>
#include <optional>

#include "core/json/ordered_json.h"
#include "shared/view_models/app_view_model.h"

namespace corvane {

// The plans screen ("/plans"): the paid plans of plansProvider and the way
// to pay through the service's bot.
//
// For the screen:
//   loading, errorText  the state of the plans read (errorText: empty = none);
//                       retry() reads again (so does opening the screen anew)
//   plans               [{id, name, popular, line, price, period}], paid
//                       plans only, in the service's order
//   selectedId          the plan tapped last (-1: none); select(id)
//   busy, canPay, buttonText   the pay button; pay() opens the bot
class PlansViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool loading READ loading NOTIFY textsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY textsChanged)
    Q_PROPERTY(QVariantList plans READ plans NOTIFY textsChanged)
    Q_PROPERTY(int selectedId READ selectedId NOTIFY textsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY textsChanged)
    Q_PROPERTY(bool canPay READ canPay NOTIFY textsChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY textsChanged)

public:
    explicit PlansViewModel(QObject *parent = nullptr);
    ~PlansViewModel() override;

    bool loading() const;
    QString errorText() const;
    QVariantList plans() const;
    int selectedId() const { return m_selectedId; }
    bool busy() const { return m_busy; }
    bool canPay() const { return m_selectedId >= 0 && !m_busy; }
    QString buttonText() const;

    Q_INVOKABLE void select(int id);
    Q_INVOKABLE void pay();
    // Reads the plans again after a failure (the retry under the error).
    Q_INVOKABLE void retry();

    // The bot's payment link ("...?start=plans").
    static QString paymentLink();

protected:
    void attached() override;

private:
    int m_selectedId = -1;
    bool m_busy = false;
};

// The promo code screen ("/promo"): check a code, then redeem it for this
// device. Its texts exist in Russian only.
//
// For the screen:
//   code                the field's text; every change is filtered (allowed
//                       characters only, capitals, at most 32) and clears
//                       the error and the checked result
//   busy, error         a request runs; the red box (empty: none)
//   validated           the code was checked and is valid: the card shows
//                       description, daysLine, percentLine (empty: hidden)
//   buttonText          "Проверить код" / "Активировать" and their busy forms
//   submit()            checks the code, or redeems a checked one
// A redeemed code reloads the account reads and closes the screen with
// the result true.
class PromoCodeViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool validated READ validated NOTIFY stateChanged)
    Q_PROPERTY(QString description READ description NOTIFY stateChanged)
    Q_PROPERTY(QString daysLine READ daysLine NOTIFY stateChanged)
    Q_PROPERTY(QString percentLine READ percentLine NOTIFY stateChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY stateChanged)

public:
    explicit PromoCodeViewModel(QObject *parent = nullptr);
    ~PromoCodeViewModel() override;

    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    bool validated() const { return m_validated.has_value(); }
    QString description() const;
    QString daysLine() const;
    QString percentLine() const;
    QString buttonText() const;

    Q_INVOKABLE void submit();

signals:
    void codeChanged();
    void stateChanged();

private:
    QCoro::Task<void> runValidate(QString code);
    QCoro::Task<void> runRedeem(QString code);

    QString m_code;
    bool m_busy = false;
    bool m_redeeming = false;
    QString m_error;
    std::optional<JsonObject> m_validated;
};

}  // namespace corvane
