#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

#include "core/container/provider_container.h"
#include "features/vpn/services/core_launch.h"
#include "shared/view_models/app_view_model.h"

namespace corvane {

class HttpCancelToken;

// The connection doctor ("/diagnostics"): the connection state and its last
// error (summarised and in full, both redacted), two reachability checks
// through the machine's current route, a reconnect, and a redacted report
// for the clipboard.
//
// For the screen:
//   app                                     set to App
//   statusLabel, connected                  the state line (green when connected)
//   profileText, versionText
//   coreText                                whether a core is installed, its version
//                                           (empty when the engine runs no core)
//   errorSummary, errorDetail, hasError     the error card
//   checking, reconnecting, canRunChecks, canReconnect
//   resultText, hasResults                  the finished checks' lines
//   runChecks() reconnect() chooseRegion() copyReport() openSupport()
//   openLeakTest() openSpeedTest()
//   report()                                the report text (redacted)
class ConnectionDoctorViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY stateChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY stateChanged)
    Q_PROPERTY(QString profileText READ profileText NOTIFY stateChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QString coreText READ coreText NOTIFY coreChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorSummary READ errorSummary NOTIFY stateChanged)
    Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY stateChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY busyChanged)
    Q_PROPERTY(bool reconnecting READ reconnecting NOTIFY busyChanged)
    Q_PROPERTY(bool canRunChecks READ canRunChecks NOTIFY busyChanged)
    Q_PROPERTY(bool canReconnect READ canReconnect NOTIFY stateChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultsChanged)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY resultsChanged)

public:
    explicit ConnectionDoctorViewModel(QObject *parent = nullptr);
    ~ConnectionDoctorViewModel() override;

    QString statusLabel() const;
    bool connected() const;
    QString profileText() const;
    QString versionText() const;
    QString coreText() const;
    bool hasError() const { return !errorText().isEmpty(); }
    QString errorSummary() const;
    QString errorDetail() const;
    bool checking() const { return m_checking; }
    bool reconnecting() const { return m_reconnecting; }
    bool canRunChecks() const { return !m_checking && !m_reconnecting; }
    bool canReconnect() const;
    QString resultText() const { return m_lines.join(QStringLiteral("\n\n")); }
    bool hasResults() const { return !m_lines.isEmpty(); }
    QStringList resultLines() const { return m_lines; }

    Q_INVOKABLE void runChecks();
    Q_INVOKABLE void reconnect();
    Q_INVOKABLE void chooseRegion();
    Q_INVOKABLE void copyReport();
    Q_INVOKABLE void openSupport();
    Q_INVOKABLE void openLeakTest();
    Q_INVOKABLE void openSpeedTest();
    Q_INVOKABLE QString report() const;

    // Tests shorten the per-check limit.
    void setCheckLimit(std::chrono::milliseconds limit) { m_checkLimit = limit; }

signals:
    void stateChanged();
    void busyChanged();
    void resultsChanged();
    void coreChanged();

protected:
    void attached() override;

private:
    QString errorText() const;
    QCoro::Task<void> runChecksTask(QString healthUrl, QString ipEchoUrl);
    QCoro::Task<void> reconnectTask();
    QCoro::Task<void> readCoreTask(QString corePath, QString launcherPath);
    void copy(bool openSupport);
    void setChecking(bool checking);
    void setReconnecting(bool reconnecting);

    Subscription m_vpnSubscription;
    bool m_checking = false;
    bool m_reconnecting = false;
    QStringList m_lines;
    std::optional<QString> m_actionError;
    // Asked when the engine runs a core (not a scripted engine in tests).
    bool m_coreAsked = false;
    std::optional<CoreInfo> m_core;
    std::shared_ptr<HttpCancelToken> m_cancel;
    std::chrono::milliseconds m_checkLimit{8'000};
};

}  // namespace corvane
