#pragma once

#include <QCoro/QCoroTask>
#include <chrono>
#include <optional>

#include "core/api/telegram_bind_models.h"
#include "shared/view_models/app_view_model.h"

namespace corvane {

// The Telegram binding sheet: the binding state of telegramBindStatusProvider
// and the three actions. Its texts exist in Russian only.
//
// For the sheet:
//   app, sheetSerial    App and the sheet's `sheet.serial` (it closes only
//                       that sheet, never one shown after it)
//   state               0 loading, 1 error (retry with check()), 2 not bound,
//                       3 bound
//   busy                an action runs
//   hasStart, code, botUsername, manualLine   the manual-binding box, shown
//                       once the user asked to open the bot
//   boundName           "Привязан: " + the Telegram name
//   openBot(), check(), unlink(), copyCode()
class TelegramBindSheetModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int sheetSerial READ sheetSerial WRITE setSheetSerial NOTIFY sheetSerialChanged)
    Q_PROPERTY(int state READ state NOTIFY textsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY textsChanged)
    Q_PROPERTY(bool hasStart READ hasStart NOTIFY textsChanged)
    Q_PROPERTY(QString code READ code NOTIFY textsChanged)
    Q_PROPERTY(QString manualLine READ manualLine NOTIFY textsChanged)
    Q_PROPERTY(QString boundName READ boundName NOTIFY textsChanged)

public:
    enum State { Loading = 0, Failed = 1, Unbound = 2, Bound = 3 };
    Q_ENUM(State)

    explicit TelegramBindSheetModel(QObject *parent = nullptr);
    ~TelegramBindSheetModel() override;

    int sheetSerial() const { return m_sheetSerial; }
    void setSheetSerial(int serial);
    int state() const;
    bool busy() const { return m_busy; }
    bool hasStart() const { return m_start.has_value(); }
    QString code() const;
    QString manualLine() const;
    QString boundName() const;

    Q_INVOKABLE void openBot();
    Q_INVOKABLE void check();
    Q_INVOKABLE void unlink();
    Q_INVOKABLE void copyCode();

    // The pause after the bot was opened before the status is read again.
    void setRecheckDelay(std::chrono::milliseconds delay) { m_recheckDelay = delay; }

signals:
    void sheetSerialChanged();

protected:
    void attached() override;

private:
    void setBusy(bool busy);
    QCoro::Task<void> runOpenBot();
    QCoro::Task<void> runUnlink();

    int m_sheetSerial = 0;
    bool m_busy = false;
    bool m_askingUnlink = false;
    std::optional<TelegramBindStart> m_start;
    std::chrono::milliseconds m_recheckDelay{2000};
};

// The e-mail binding sheet: the address, then the six-digit code sent to it.
// Its texts exist in Russian only.
//
// For the sheet:
//   app, sheetSerial    as above
//   email, code         the fields' texts
//   codeStep            the code was sent: the code field shows, the e-mail
//                       field is locked
//   busy, error         a request runs; the last refusal (empty: none)
//   buttonText          the main button's label
//   submit()            sends the code, or confirms it
//   changeEmail()       back to the address, the code emptied
//   close()             closes the sheet
class EmailBindingSheetModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int sheetSerial READ sheetSerial WRITE setSheetSerial NOTIFY sheetSerialChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool codeStep READ codeStep NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY stateChanged)

public:
    explicit EmailBindingSheetModel(QObject *parent = nullptr);
    ~EmailBindingSheetModel() override;

    int sheetSerial() const { return m_sheetSerial; }
    void setSheetSerial(int serial);
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool codeStep() const { return m_codeStep; }
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    QString buttonText() const;

    Q_INVOKABLE void submit();
    Q_INVOKABLE void changeEmail();
    Q_INVOKABLE void close();

signals:
    void sheetSerialChanged();
    void emailChanged();
    void codeChanged();
    void stateChanged();

private:
    QCoro::Task<void> run(QString email, QString code, bool confirm);

    int m_sheetSerial = 0;
    QString m_email;
    QString m_code;
    bool m_codeStep = false;
    bool m_busy = false;
    QString m_error;
};

}  // namespace corvane
