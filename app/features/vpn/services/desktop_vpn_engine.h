#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

#include "features/vpn/services/owned_process.h"
#include "features/vpn/services/vpn_engine.h"

class QJsonObject;
class QNetworkAccessManager;
class QTimer;

namespace corvane {
namespace platform {
class SessionLock;
}

// Every duration the engine waits for. The defaults are the product's; only
// tests shorten them.
struct VpnEngineTimings {
    std::chrono::milliseconds checkTimeout{10'000};   // "sing-box check"
    int readinessTries = 20;                          // "/version" tries
    std::chrono::milliseconds readinessPause{250};    // between tries
    std::chrono::milliseconds controlTimeout{2'000};  // "/version", "/connections"
    std::chrono::milliseconds probeTimeout{8'000};    // "/proxies/proxy/delay"
    std::chrono::milliseconds restartStep{2'000};     // n-th restart waits n steps
    std::chrono::milliseconds goodRun{60'000};        // a run this long resets the restarts
    std::chrono::milliseconds stopWait{4'000};        // per stage of stopping the core
    std::chrono::milliseconds statsInterval{1'000};   // statistics poll
};

struct VpnEngineOptions {
    // The core program; empty: the platform's core beside the executable.
    QString corePath;
    // Where session folders and the core log go; empty: the per-user
    // application data folder.
    QString dataDirectory;
    VpnEngineTimings timings;
    // The program that starts the core with network rights (the core
    // launcher); every run of the core then goes through it. Empty: the
    // installed launcher when the core is the installed one and this
    // process lacks the rights itself, otherwise none.
    QString launcherPath = {};
};

// Totals the statistics poll carries from one sample to the next.
struct StatsTotals {
    qint64 upload = 0;
    qint64 download = 0;
};

// The statistics step of one "/connections" reply: new totals (a missing or
// non-numeric figure keeps the previous total; numbers are truncated) and
// the sample with speeds over elapsedMs (at least 1 ms), never negative,
// rounded half away from zero.
std::pair<StatsTotals, VpnStats> nextStatsSample(const StatsTotals &previous,
                                                 const QJsonObject &reply, qint64 elapsedMs,
                                                 qint64 durationSeconds);

// Runs the external tunnel core "sing-box" as a child process: checks the
// document, starts the core, proves through its loopback control API that
// traffic flows, polls its counters once a second, restarts it (up to three
// times, 2/4/6 s apart) when it dies after a good start, and stops it on
// request. One core at most runs at a time; every start and every stop
// moves a generation counter so that overtaken work ends quietly.
class WindowsVpnEngine : public VpnEngine {
    Q_OBJECT
public:
    explicit WindowsVpnEngine(VpnEngineOptions options = {}, QObject *parent = nullptr);
    explicit WindowsVpnEngine(QString corePath, QObject *parent = nullptr);
    // Kills a core that is still running and removes its session folder.
    ~WindowsVpnEngine() override;

    QCoro::Task<void> connect(QString config) override;
    // The temporary sign-in tunnel: probes the service API's "/health"
    // instead of the public probes.
    QCoro::Task<void> connectForLogin(QString config);
    QCoro::Task<void> disconnect() override;
    VpnStats getStats() const override { return m_lastStats; }

    QString corePath() const { return m_options.corePath; }
    // Empty when the core runs directly.
    QString launcherPath() const { return m_options.launcherPath; }
    QString dataDirectory() const { return m_options.dataDirectory; }
    // "vpn-last-session.log" in the data folder.
    QString coreLogPath() const;

private:
    struct CoreRun;

    // The core with these arguments, directly or through the launcher.
    ProcessHandle makeCoreProcess(const QStringList &arguments,
                                  const QString &workingDirectory) const;
    static QCoro::Task<ProcessHandle> startCore(ProcessHandle process);
    QCoro::Task<void> startConnect(QString config, bool loginOnly);
    QCoro::Task<void> spawn(QString config, int g);
    QCoro::Task<void> runCheck(QString configPath, QString sessionDir, int g);
    QCoro::Task<void> readiness(std::shared_ptr<CoreRun> run, int g, quint16 port, QString secret);
    void attach(const std::shared_ptr<CoreRun> &run, int g);
    void onLine(CoreRun &run, const QString &line);
    void onExit(const std::shared_ptr<CoreRun> &run, int g);
    QCoro::Task<void> restartAfterExit(int g, int attempt);
    void startStats(int g, quint16 port, QString secret);
    QCoro::Task<void> statsTick(int g, quint16 port, QString secret);
    QCoro::Task<void> stopOwnedCore();
    void cleanRuntime(const QString &directory);
    void emitState(const QString &state);
    void fail(std::exception_ptr error);
    bool isCurrent(int g) const { return m_generation == g; }

    VpnEngineOptions m_options;
    // One manager for every control request: it keeps its own worker thread,
    // which is not worth creating once a second.
    std::shared_ptr<QNetworkAccessManager> m_network;
    ProcessHandle m_process;
    ProcessHandle m_checkProcess;
    QString m_sessionDir;
    // The start that writes the core log now; a newer start takes it over.
    std::weak_ptr<CoreRun> m_logRun;
    // The lock of every session folder of this engine that still exists:
    // folders whose lock nobody holds are taken for ones a killed run left.
    std::map<QString, std::unique_ptr<platform::SessionLock>> m_sessionLocks;
    QTimer *m_statsTimer = nullptr;
    int m_generation = 0;
    int m_restartAttempts = 0;
    std::optional<QString> m_config;
    std::optional<QElapsedTimer> m_connectedAt;
    VpnStats m_lastStats;
    bool m_statsBusy = false;
    bool m_loginOnly = false;
    bool m_closed = false;
    // The statistics poll of the current connection.
    int m_statsGeneration = 0;
    quint16 m_statsPort = 0;
    QString m_statsSecret;
    StatsTotals m_previousTotals;
    QElapsedTimer m_previousSampleAt;
    // The failure last sent on the state stream, so that it is sent once.
    std::exception_ptr m_lastReported;
};

}  // namespace corvane
