#pragma once

#include <QCoro/QCoroTask>
#include <optional>

#include "core/json/ordered_json.h"
#include "shared/view_models/app_view_model.h"

namespace corvane {

// The leak test ("/leak-test"): asks the service which address, country and
// provider it sees, and shows the verdict.
//
// For the screen:
//   app; running; hasResult; verdict ("none", "protected", "warning")
//   symbol, headline, subline          the verdict card
//   ipValue, vpnDetected, country, isp, ipv6Leak, tor   the rows (texts)
//   runTest()
class LeakTestViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(QString verdict READ verdict NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString subline READ subline NOTIFY changed)
    Q_PROPERTY(QString ipValue READ ipValue NOTIFY changed)
    Q_PROPERTY(bool vpnDetected READ vpnDetected NOTIFY changed)
    Q_PROPERTY(QString country READ country NOTIFY changed)
    Q_PROPERTY(QString isp READ isp NOTIFY changed)
    Q_PROPERTY(QString ipv6Leak READ ipv6Leak NOTIFY changed)
    Q_PROPERTY(QString tor READ tor NOTIFY changed)

public:
    explicit LeakTestViewModel(QObject *parent = nullptr);

    bool running() const { return m_running; }
    bool hasResult() const { return m_result.has_value(); }
    QString verdict() const;
    QString symbol() const;
    QString headline() const;
    QString subline() const;
    QString ipValue() const;
    bool vpnDetected() const;
    QString country() const;
    QString isp() const;
    QString ipv6Leak() const;
    QString tor() const;

    Q_INVOKABLE void runTest();

    // For tests: the result as if the service had sent it.
    void setResult(const JsonObject &result);

signals:
    void changed();

private:
    QCoro::Task<void> runTestTask();
    // A member that is a text; none for null, missing or another type.
    std::optional<QString> text(const char *key) const;
    // True only for JSON true.
    bool flag(const char *key) const;

    bool m_running = false;
    std::optional<JsonObject> m_result;
};

}  // namespace corvane
