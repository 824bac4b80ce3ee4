/*
 * Runs the tunnel core as a child process and watches it until traffic flows through it. A start
 * (startConnect, then spawn) stops any older core and writes a rewritten configuration into a new
 * owner-only, locked session folder. It has the core validate that configuration with "check",
 * launches it with "run" (through the launcher when one is set), attaches output readers and an
 * exit handler, then polls the core's loopback control API in readiness until a probe passes. Each
 * step carries a generation number that connect, disconnect and destruction bump, so older
 * coroutines find isCurrent false and end quietly after removing their folder. Once connected, a
 * timer turns traffic totals into VpnStats, and an exit of a connected core is restarted up to
 * three times before it is reported.
 */
#include "features/vpn/services/desktop_vpn_engine.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <cmath>

#include "core/config/build_settings.h"
#include "core/errors/errors.h"
#include "core/json/ordered_json.h"
#include "core/logging/log.h"
#include "core/platform/child_process.h"
#include "core/platform/core_launcher_codes.h"
#include "core/utils/diagnostic_text.h"
#include "features/vpn/services/core_launch.h"

namespace corvane {
namespace {

using std::chrono::milliseconds;

// onLine writes only the first this many non-empty redacted lines of a run to the log file; later
// lines are still scanned for FATAL.
constexpr int kMaxLogLines = 300;
// Restarts allowed after a connected core exits, counted in m_restartAttempts; onExit resets the
// count for a run that stayed up for timings.goodRun.
constexpr int kMaxRestarts = 3;

// Messages of the engine's failures. They are shown as they are in every
// language of the interface.
const QString kMissingCore = QStringLiteral("Не найден движок VPN. Переустановите Corvane.");
// Reported when the core's check of the rewritten configuration crashes or exits non-zero, unless
// the exit code is one of the launcher's refusals.
const QString kCheckFailed =
    QStringLiteral("Конфигурация VPN не подходит движку. Обновите приложение.");
// Used by readiness when the core exited during the start without a FATAL line; if such a line was
// seen, that line is shown instead.
const QString kStoppedAtStart = QStringLiteral("Движок VPN остановился при запуске.");
// Reported when the control API answers but no probe returned a numeric delay, or when the core
// ended or logged FATAL during the probes.
const QString kNoTraffic =
    QStringLiteral("Сервер не передаёт трафик. Проверьте сеть или выберите другую страну.");
// Reported when every readiness round passes without the control API answering the version
// request.
const QString kStartTimeout = QStringLiteral("Движок VPN не запустился. Повторите подключение.");
// Reported after a connected core exits and either no restart is left or disconnect has dropped
// the configuration.
const QString kStopped =
    QStringLiteral("VPN остановился. Повторите подключение или выберите другую страну.");

// Paths of the control API that rewriteDocument sets up. Version answers once the API is up. Delay
// makes the core fetch a URL through the proxy the path names. Connections carries the running
// upload and download totals.
const QString kVersionPath = QStringLiteral("/version");
const QString kDelayPath = QStringLiteral("/proxies/proxy/delay");
const QString kConnectionsPath = QStringLiteral("/connections");
// Sent as the delay request's timeout query value, as text; the engine's own limit on that request
// is timings.probeTimeout.
const QString kProbeTimeoutMs = QStringLiteral("6000");

// QTemporaryDir names session folders as this prefix plus six random characters, and
// removeLeftSessions scans for the same prefix.
const QString kSessionPrefix = QStringLiteral("vpn-session-");
// Lock file inside each session folder; while any process holds it, removeLeftSessions leaves the
// folder alone.
const QString kSessionLockName = QStringLiteral("session.lock");
// How long a session folder may be on its way to being locked: younger
// folders without a held lock may be one another process is setting up.
constexpr qint64 kSessionSetupSeconds = 60;
const QString kConfigFileName = QStringLiteral("config.json");
// Kept in the data folder, outside the session folder, so it survives cleanRuntime; each start
// truncates it.
const QString kCoreLogFileName = QStringLiteral("vpn-last-session.log");

using Query = QList<std::pair<QString, QString>>;

// Converts through Qt's local 8-bit file name encoding, so the platform helpers get the same bytes
// Qt itself uses for the path.
std::filesystem::path fileSystemPath(const QString &path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Removes the session folders that killed runs (of this program or of
// another on the same account) left behind with a profile's secrets in them:
// those whose lock no live process holds, once they are past their setting
// up. Links are left alone.
void removeLeftSessions(const QString &dataDir) {
    // Hidden entries are matched too. Links to folders are also listed, since the filter does not
    // exclude them, and are skipped below.
    const QFileInfoList entries = QDir(dataDir).entryInfoList(
        {kSessionPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink()) {
            continue;
        }
        // qAbs also makes a modification time in the future count as young. For example, a folder
        // touched 30 s ago is kept, while one touched 90 s ago goes on to the lock test.
        if (qAbs(entry.lastModified().secsTo(now)) < kSessionSetupSeconds) {
            continue;
        }
        const QString folder = entry.absoluteFilePath();
        if (platform::sessionLockHeld(fileSystemPath(QDir(folder).filePath(kSessionLockName)))) {
            continue;
        }
        // Reached only for an old folder whose lock no process holds, which includes a folder with
        // no lock file at all.
        QDir(folder).removeRecursively();
    }
}

// One GET to the core's control API. Every failure (refused, time-out,
// status other than 200, a body that is not a JSON object) is no answer.
QCoro::Task<std::optional<QJsonObject>> controlRequest(
    std::shared_ptr<QNetworkAccessManager> network, quint16 port, QString secret, QString path,
    Query query, milliseconds limit) {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    url.setPath(path);
    if (!query.isEmpty()) {
        QByteArray encoded;
        for (const auto &[key, value] : query) {
            if (!encoded.isEmpty()) {
                encoded += '&';
            }
            encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
        }
        url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    }
    QNetworkRequest request(url);
    // The bearer token is the secret that rewriteDocument wrote into the core's clash_api block
    // for this start.
    request.setRawHeader("authorization", "Bearer " + secret.toUtf8());
    // Redirects are not followed, so a redirect arrives with a status other than 200 and counts as
    // no answer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    // The reply is owned here and released with deleteLater, because it may still be inside its
    // own signal when the coroutine ends.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        network->get(request), [](QNetworkReply *owned) { owned->deleteLater(); });
    // One limit for connecting, sending and reading the whole body.
    QTimer::singleShot(limit, reply.get(), [raw = reply.get()] { raw->abort(); });
    co_await reply.get();

    if (reply->error() != QNetworkReply::NoError ||
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        co_return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        co_return std::nullopt;
    }
    co_return document.object();
}

// What must go through the tunnel before it counts as connected: the
// service API for the sign-in tunnel, the public probes for every other one.
QStringList probeUrls(bool loginOnly) {
    // The sign-in tunnel needs only the service's health endpoint to pass; readiness accepts the
    // first URL of the list that answers.
    if (loginOnly) {
        return {BuildSettings::apiBaseUrl() + QStringLiteral("/health")};
    }
    return {BuildSettings::probe204Url(), BuildSettings::probeTraceUrl()};
}

// A free TCP port on 127.0.0.1: bound, read and released again.
quint16 findFreeLoopbackPort() {
    // The port is only known to be free at the moment of this call; nothing holds it between here
    // and the core binding it.
    QTcpServer server;
    if (!server.listen(QHostAddress(QHostAddress::LocalHost), 0)) {
        throw StateError(QStringLiteral("Cannot reserve a local port for the core: ") +
                         server.errorString());
    }
    return server.serverPort();
}

// 32 random bytes, URL-safe Base64 with padding (44 characters).
QString newControlSecret() {
    // 32 bytes encode to 44 characters: 30 bytes give 40 characters, and the last 2 bytes give 4
    // characters with one '=' of padding.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

// The document as the core gets it: the certificate store and the control
// API added, every other key kept in its place.
QByteArray rewriteDocument(const QString &config, quint16 port, const QString &secret) {
    const JsonValue parsed = parseJson(config.toUtf8());
    if (!parsed.isObject()) {
        throw FormatError(QStringLiteral("The VPN configuration is not a JSON object"));
    }
    JsonObject document = parsed.toObject();

    // An existing certificate object keeps its other keys and only its store is replaced; a
    // missing or non-object value is replaced by a new object.
    JsonObject certificate;
    if (const JsonValue *existing = document.find(QStringLiteral("certificate"));
        existing && existing->isObject()) {
        certificate = existing->toObject();
    }
    certificate.set(QStringLiteral("store"), QStringLiteral("mozilla"));
    document.set(QStringLiteral("certificate"), certificate);

    JsonObject experimental;
    if (const JsonValue *existing = document.find(QStringLiteral("experimental"));
        existing && existing->isObject()) {
        experimental = existing->toObject();
    }
    // clash_api is replaced whole, so any controller the profile carried gives way to the loopback
    // port and secret of this start. The other experimental keys stay.
    experimental.set(
        QStringLiteral("clash_api"),
        JsonObject{
            {QStringLiteral("external_controller"), QStringLiteral("127.0.0.1:%1").arg(port)},
            {QStringLiteral("secret"), secret},
            {QStringLiteral("access_control_allow_origin"),
             JsonArray{JsonValue(QStringLiteral("http://127.0.0.1"))}},
        });
    document.set(QStringLiteral("experimental"), experimental);
    return toCompactJson(document);
}

// Writes the document owner-only and flushed to disk.
void writeConfigFile(const QString &path, const QByteArray &document) {
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed or short
    // write leaves no partial configuration behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() ||
        !file.commit()) {
        throw FileSystemError(file.errorString(), path);
    }
    // Permissions are narrowed after the commit, once the final file exists under its name.
    platform::restrictToOwner(fileSystemPath(path));
}

// Keeps the previous total when the reply's value is missing, not a number, infinite or beyond
// about ±9.2e18, just inside qint64's range; the next speed for that direction is then 0. For
// example, 1234.9 becomes 1234.
qint64 truncatedTotal(const QJsonValue &value, qint64 previous) {
    if (!value.isDouble()) {
        return previous;
    }
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || number >= 9.2e18 || number <= -9.2e18) {
        return previous;
    }
    return static_cast<qint64>(number);
}

// Bytes per second since the last sample, and a total that fell gives 0 rather than a negative
// speed. For example, 3000 bytes more over 2.0 s gives 1500.
qint64 speedOf(qint64 now, qint64 before, double elapsedSeconds) {
    const double speed = static_cast<double>(now - before) / elapsedSeconds;
    // std::llround rounds halves away from zero.
    return speed < 0 ? 0 : static_cast<qint64>(std::llround(speed));
}

}  // namespace

// The five entries are kept in this order and found again by name in value().
VpnStats VpnStats::sample(qint64 uploadBytes, qint64 downloadBytes, qint64 uploadSpeed,
                          qint64 downloadSpeed, qint64 durationSeconds) {
    VpnStats stats;
    stats.m_entries = {
        {QStringLiteral("upload_bytes"), uploadBytes},
        {QStringLiteral("download_bytes"), downloadBytes},
        {QStringLiteral("upload_speed"), uploadSpeed},
        {QStringLiteral("download_speed"), downloadSpeed},
        {QStringLiteral("duration_seconds"), durationSeconds},
    };
    return stats;
}

// Linear search over the entries; any key that is not present returns fallback.
qint64 VpnStats::value(QStringView key, qint64 fallback) const {
    for (const Entry &entry : m_entries) {
        if (entry.first == key) {
            return entry.second;
        }
    }
    return fallback;
}

// Elapsed time is floored at 1 ms, so two samples in the same millisecond cannot divide by zero.
// Worked case: a previous upload of 10000, an uploadTotal of 16000 and elapsedMs of 1500 give
// upload 16000 and an upload_speed of 4000.
std::pair<StatsTotals, VpnStats> nextStatsSample(const StatsTotals &previous,
                                                 const QJsonObject &reply, qint64 elapsedMs,
                                                 qint64 durationSeconds) {
    const double elapsed = std::max(static_cast<double>(elapsedMs) / 1000.0, 0.001);
    StatsTotals totals;
    totals.upload = truncatedTotal(reply.value(QStringLiteral("uploadTotal")), previous.upload);
    totals.download =
        truncatedTotal(reply.value(QStringLiteral("downloadTotal")), previous.download);
    return {totals, VpnStats::sample(totals.upload, totals.download,
                                     speedOf(totals.upload, previous.upload, elapsed),
                                     speedOf(totals.download, previous.download, elapsed),
                                     durationSeconds)};
}

// State of one start of the core, shared by the start, the output readers
// and the exit handler.
struct WindowsVpnEngine::CoreRun {
    QProcess *process = nullptr;  // owned through the engine's handle
    QString sessionDir;
    // onExit sets exited, and exitHandled keeps onExit from running twice, since attach may call
    // it directly and finished may still arrive. readiness sets connected once a probe has passed,
    // and it decides whether an exit leads to a restart.
    bool exited = false;
    bool exitHandled = false;
    bool connected = false;
    // Set when the core went through the launcher, whose refusals are exit
    // codes of their own.
    bool viaLauncher = false;
    // Filled only for a normal exit; after a crash it stays empty, so no launcher refusal is
    // looked up.
    std::optional<int> exitCode;
    // The last redacted line that contained FATAL; readiness treats it as a failed start even
    // while the process still runs.
    std::optional<QString> fatalLine;
    QFile log;
    int lineCount = 0;
    // Bytes after the last line break of each stream, held until the rest of the line arrives or
    // the final drain.
    QByteArray pendingOut;
    QByteArray pendingErr;
};

WindowsVpnEngine::WindowsVpnEngine(VpnEngineOptions options, QObject *parent)
    : VpnEngine(parent), m_options(std::move(options)) {
    // Without a given path, the core is looked for beside the program's executable.
    if (m_options.corePath.isEmpty()) {
        m_options.corePath = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QString::fromLatin1(platform::coreProgramFileName()));
    }
    if (m_options.launcherPath.isEmpty()) {
        // coreLauncherFor is given the final core path, so this step has to follow the default
        // above.
        m_options.launcherPath = coreLauncherFor(m_options.corePath);
    }
    if (m_options.dataDirectory.isEmpty()) {
        m_options.dataDirectory =
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    }
    // Deleted on the event loop: the last holder may be a request that ends
    // inside one of the manager's own signals.
    m_network = std::shared_ptr<QNetworkAccessManager>(
        new QNetworkAccessManager, [](QNetworkAccessManager *manager) { manager->deleteLater(); });
    // Control requests always go straight to loopback.
    m_network->setProxy(QNetworkProxy::NoProxy);
    m_statsTimer = new QTimer(this);
    m_statsTimer->setInterval(m_options.timings.statsInterval);
    // m_statsBusy keeps to one control request at a time: a tick that finds the previous request
    // still waiting is skipped, and statsTick clears the flag. The generation, port and secret
    // come from the members that startStats sets.
    QObject::connect(m_statsTimer, &QTimer::timeout, this, [this] {
        if (m_statsBusy) {
            return;
        }
        m_statsBusy = true;
        statsTick(m_statsGeneration, m_statsPort, m_statsSecret);
    });
}

// Only the core path is set here; the other option members are value-initialized, and the empty
// paths get their defaults in the constructor above.
WindowsVpnEngine::WindowsVpnEngine(QString corePath, QObject *parent)
    : WindowsVpnEngine(VpnEngineOptions{std::move(corePath), {}, {}, {}}, parent) {}

WindowsVpnEngine::~WindowsVpnEngine() {
    // Bumping the generation and setting m_closed first make every suspended coroutine find itself
    // overtaken, and they silence emitState and fail.
    ++m_generation;
    m_closed = true;
    m_statsTimer->stop();
    // Nothing may outlive the engine: end the core and a running check here,
    // and remove the session folder they used.
    for (ProcessHandle *handle : {&m_process, &m_checkProcess}) {
        if (ProcessHandle process = std::exchange(*handle, nullptr)) {
            // Disconnected before the kill, so finished does not reach onExit on an engine that is
            // being destroyed.
            QObject::disconnect(process.get(), nullptr, this, nullptr);
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                // A blocking wait bounded by stopWait, since a destructor cannot await a
                // coroutine.
                process->waitForFinished(static_cast<int>(m_options.timings.stopWait.count()));
            }
        }
    }
    // Every folder of this engine that still exists, also one a suspended
    // stop had already taken. Locks first: Windows removes no folder with an
    // open file in it.
    QStringList folders;
    for (const auto &entry : m_sessionLocks) {
        folders.append(entry.first);
    }
    if (!m_sessionDir.isEmpty() && !folders.contains(m_sessionDir)) {
        folders.append(m_sessionDir);
    }
    // Clearing the map destroys the lock objects before the folders are removed.
    m_sessionLocks.clear();
    for (const QString &folder : folders) {
        QDir(folder).removeRecursively();
    }
}

QString WindowsVpnEngine::coreLogPath() const {
    return QDir(m_options.dataDirectory).filePath(kCoreLogFileName);
}

// connect and connectForLogin differ only in which probe URLs readiness requires.
QCoro::Task<void> WindowsVpnEngine::connect(QString config) {
    co_await startConnect(std::move(config), false);
}

QCoro::Task<void> WindowsVpnEngine::connectForLogin(QString config) {
    co_await startConnect(std::move(config), true);
}

QCoro::Task<void> WindowsVpnEngine::startConnect(QString config, bool loginOnly) {
    QPointer<WindowsVpnEngine> self(this);
    m_loginOnly = loginOnly;
    // The new generation is claimed before the first suspension, so any older start or restart
    // still pending stops at its next isCurrent check. The configuration is kept for restarts
    // after an exit.
    const int g = ++m_generation;
    m_restartAttempts = 0;
    m_config = config;

    // Any core still running goes first.
    co_await stopOwnedCore();
    if (!self) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await spawn(config, g);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        co_return;
    }
    // Cleanup happens only while this start is still current, so it cannot stop the core of a
    // newer start.
    if (self && isCurrent(g)) {
        try {
            co_await stopOwnedCore();
        } catch (...) {
            // The start's own failure is the one to report.
        }
    }
    // Rethrown even when overtaken, so a caller of connect learns that its own start failed.
    std::rethrow_exception(failure);
}

QCoro::Task<void> WindowsVpnEngine::spawn(QString config, int g) {
    QPointer<WindowsVpnEngine> self(this);
    if (!isCurrent(g)) {
        co_return;
    }
    emitState(QStringLiteral("connecting"));
    m_lastStats = VpnStats();
    m_connectedAt.reset();

    // The launcher is checked for execute permission; the core is checked only for existence, and
    // only when it runs directly.
    const bool viaLauncher = !m_options.launcherPath.isEmpty();
    if (viaLauncher) {
        // The launcher is there but not ours to start: its group is missing
        // from this account (or from this sign-in).
        if (!QFileInfo(m_options.launcherPath).isExecutable()) {
            throw CoreAccessError(coreLauncherNotAllowed());
        }
    } else if (!QFileInfo(m_options.corePath).isFile()) {
        throw FileSystemError(kMissingCore, QString());
    }

    const QString dataDir = m_options.dataDirectory;
    if (!QDir().mkpath(dataDir)) {
        throw FileSystemError(QStringLiteral("Cannot create the application data folder"), dataDir);
    }
    // Left folders are cleared before this start makes its own. The new folder is locked right
    // after it is created, so another process's removeLeftSessions finds it young or locked.
    removeLeftSessions(dataDir);
    QTemporaryDir created(QDir(dataDir).filePath(kSessionPrefix + QStringLiteral("XXXXXX")));
    if (!created.isValid()) {
        throw FileSystemError(created.errorString(), dataDir);
    }
    // The folder outlives the QTemporaryDir object; cleanRuntime, onExit or the destructor remove
    // it.
    created.setAutoRemove(false);
    const QString sessionDir = created.path();
    // The session holds the profile's secrets.
    platform::restrictToOwner(fileSystemPath(sessionDir));
    // Locks are keyed by folder, so cleanRuntime releases exactly this one while a stop still
    // suspended may have an older folder in the map.
    m_sessionLocks[sessionDir] = std::make_unique<platform::SessionLock>(
        fileSystemPath(QDir(sessionDir).filePath(kSessionLockName)));

    if (!isCurrent(g)) {
        // An overtaken start removes its own folder and ends without an error.
        cleanRuntime(sessionDir);
        co_return;
    }
    m_sessionDir = sessionDir;

    // Port and secret are chosen for each start and written into its configuration, so a restart
    // gets a new port and a new secret.
    const quint16 port = findFreeLoopbackPort();
    const QString secret = newControlSecret();
    const QString configPath = QDir(sessionDir).filePath(kConfigFileName);
    writeConfigFile(configPath, rewriteDocument(config, port, secret));

    // The check uses the same program (core or launcher) as the run; its failure throws before any
    // run process exists.
    co_await runCheck(configPath, sessionDir, g);
    if (!self) {
        co_return;
    }
    if (!isCurrent(g)) {
        cleanRuntime(sessionDir);
        co_return;
    }

    const QStringList arguments = {QStringLiteral("run"), QStringLiteral("-c"), configPath};
    // Named callbacks: see core/async/coroutine_traps.h.
    ProcessHandle prepared = makeCoreProcess(arguments, sessionDir);
    std::function<QCoro::Task<ProcessHandle>()> start = [prepared] { return startCore(prepared); };
    std::function<bool()> isCurrent = [self, g] { return self && self->isCurrent(g); };
    // A null handle is treated as an overtaken start: the folder is removed and nothing is
    // reported.
    ProcessHandle process = co_await startProcessForSession(std::move(start), std::move(isCurrent),
                                                            m_options.timings.stopWait);
    if (!self) {
        co_return;
    }
    if (!process) {
        cleanRuntime(sessionDir);
        co_return;
    }

    // Published only once started, so a stop finds in m_process the run core, while a check is
    // found in m_checkProcess.
    m_process = process;
    auto run = std::make_shared<CoreRun>();
    run->process = process.get();
    run->sessionDir = sessionDir;
    run->viaLauncher = viaLauncher;
    // The log is this start's from here on: an older core still on its way
    // out would otherwise write into it at its own offset.
    if (std::shared_ptr<CoreRun> previous = m_logRun.lock()) {
        previous->log.close();
    }
    m_logRun = run;
    run->log.setFileName(coreLogPath());
    if (!run->log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Diagnosis only: the tunnel runs without its log.
        run->log.setFileName(QString());
    }
    // attach may call onExit at once if the core has already ended; readiness then finds
    // run->exited and reports it.
    attach(run, g);

    // The start completes only when readiness returns, and its exception reaches startConnect or
    // restartAfterExit.
    co_await readiness(run, g, port, secret);
}

ProcessHandle WindowsVpnEngine::makeCoreProcess(const QStringList &arguments,
                                                const QString &workingDirectory) const {
    if (m_options.launcherPath.isEmpty()) {
        return makeOwnedProcess(m_options.corePath, arguments, workingDirectory);
    }
    // Through the launcher, the same arguments go to the launcher program instead of the core, and
    // the child gets this process's id in its environment.
    ProcessHandle process = makeOwnedProcess(m_options.launcherPath, arguments, workingDirectory);
    // The launcher runs the core only while we are its parent.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(launcher::kParentEnvironment),
                       QString::number(QCoreApplication::applicationPid()));
    process->setProcessEnvironment(environment);
    return process;
}

// A separate coroutine, so the callable in spawn captures only the handle; startProcessForSession
// awaits it.
QCoro::Task<ProcessHandle> WindowsVpnEngine::startCore(ProcessHandle process) {
    co_await startOwnedProcess(process);
    co_return process;
}

QCoro::Task<void> WindowsVpnEngine::runCheck(QString configPath, QString sessionDir, int g) {
    QPointer<WindowsVpnEngine> self(this);
    ProcessHandle process =
        makeCoreProcess({QStringLiteral("check"), QStringLiteral("-c"), configPath}, sessionDir);
    // The check's output is discarded; only its exit status and exit code matter.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Published so that a stop arriving meanwhile kills this check.
    m_checkProcess = process;
    const milliseconds limit = m_options.timings.checkTimeout;
    co_await startOwnedProcess(process);
    const bool ended = co_await waitForProcessExit(process, limit);
    if (!self) {
        co_return;
    }
    // A stop may already have taken m_checkProcess, so only this check's own handle is cleared.
    if (m_checkProcess == process) {
        m_checkProcess.reset();
    }
    if (!ended) {
        // A check that hangs is not left behind.
        process->kill();
        co_await waitForProcessExit(process, m_options.timings.stopWait);
        if (!self) {
            co_return;
        }
    }
    if (!isCurrent(g)) {
        // Overtaken (and possibly killed by the stop): the caller ends quietly.
        co_return;
    }
    // Only a current start reports the time-out; the hung check was killed above in either case.
    if (!ended) {
        throw TimeoutError(limit);
    }
    // A crash or a non-zero exit removes the session first. A normal exit through the launcher is
    // then matched against its refusal codes before the general configuration message is used.
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
        cleanRuntime(sessionDir);
        if (process->exitStatus() == QProcess::NormalExit && !m_options.launcherPath.isEmpty()) {
            if (const std::optional<QString> refusal = coreLauncherRefusal(process->exitCode())) {
                throw CoreAccessError(*refusal);
            }
        }
        throw FormatError(kCheckFailed);
    }
}

void WindowsVpnEngine::attach(const std::shared_ptr<CoreRun> &run, int g) {
    QProcess *process = run->process;
    // Each stream keeps its own pending buffer, so a line split across reads is joined before
    // onLine sees it. CR and LF both end a line: "a\r\nb" gives "a", then an empty line, and "b"
    // stays pending until the next break or the final drain.
    auto drain = [this](const std::shared_ptr<CoreRun> &state, bool final) {
        state->pendingOut += state->process->readAllStandardOutput();
        state->pendingErr += state->process->readAllStandardError();
        for (QByteArray *pending : {&state->pendingOut, &state->pendingErr}) {
            qsizetype start = 0;
            for (qsizetype index = 0; index < pending->size(); ++index) {
                const char byte = pending->at(index);
                if (byte == '\n' || byte == '\r') {
                    onLine(*state, QString::fromUtf8(pending->mid(start, index - start)));
                    start = index + 1;
                }
            }
            pending->remove(0, start);
            if (final && !pending->isEmpty()) {
                onLine(*state, QString::fromUtf8(*pending));
                pending->clear();
            }
        }
    };
    // The lambdas share the run, keeping its state alive while they are connected; the engine is
    // their context, so they end with it.
    QObject::connect(process, &QProcess::readyReadStandardOutput, this,
                     [run, drain] { drain(run, false); });
    QObject::connect(process, &QProcess::readyReadStandardError, this,
                     [run, drain] { drain(run, false); });
    // The final drain passes on a last line that has no break before onExit closes the log.
    QObject::connect(process, &QProcess::finished, this, [this, run, g, drain] {
        drain(run, true);
        onExit(run, g);
    });
    // Output and an exit that came before anybody listened.
    drain(run, false);
    // A process that ended before these connections were made is handled here; exitHandled keeps a
    // later finished from running onExit a second time.
    if (process->state() == QProcess::NotRunning) {
        drain(run, true);
        onExit(run, g);
    }
}

void WindowsVpnEngine::onLine(CoreRun &run, const QString &line) {
    // Lines are redacted before any use. The FATAL test reads the raw line but stores the redacted
    // one, and lines past kMaxLogLines are still counted.
    const QString redacted = redactVpnLog(line);
    if (redacted.isEmpty()) {
        return;
    }
    ++run.lineCount;
    if (run.lineCount <= kMaxLogLines && run.log.isOpen()) {
        run.log.write(redacted.toUtf8() + '\n');
        run.log.flush();
    }
    if (line.contains(QLatin1String("FATAL"))) {
        run.fatalLine = redacted;
    }
}

void WindowsVpnEngine::onExit(const std::shared_ptr<CoreRun> &run, int g) {
    if (run->exitHandled) {
        return;
    }
    run->exitHandled = true;
    run->exited = true;
    if (run->process->exitStatus() == QProcess::NormalExit) {
        run->exitCode = run->process->exitCode();
    }
    run->log.close();
    // The folder is removed even for an outdated run, since it holds the profile's secrets.
    cleanRuntime(run->sessionDir);

    // An older generation, or a run that is no longer the engine's current core, stops here
    // without touching the engine's state.
    if (!isCurrent(g) || m_process.get() != run->process) {
        return;
    }
    // The handle is dropped on the event loop's next turn, not inside the
    // process's own signal.
    m_process.reset();
    m_statsTimer->stop();
    if (!run->connected) {
        // The readiness loop reports an exit during the start.
        return;
    }
    // A core that ran for at least goodRun earns a fresh set of restarts. Without that, three
    // quick exits use attempts 1, 2 and 3, and the fourth is reported as kStopped.
    if (m_connectedAt && m_connectedAt->elapsed() >= m_options.timings.goodRun.count()) {
        m_restartAttempts = 0;
    }
    if (m_restartAttempts >= kMaxRestarts || !m_config) {
        fail(std::make_exception_ptr(StateError(kStopped)));
        return;
    }
    const int attempt = ++m_restartAttempts;
    emitState(QStringLiteral("connecting"));
    // Not awaited: the restart runs as its own coroutine while this handler returns.
    restartAfterExit(g, attempt);
}

QCoro::Task<void> WindowsVpnEngine::restartAfterExit(int g, int attempt) {
    QPointer<WindowsVpnEngine> self(this);
    // The pause grows with each attempt: attempt n waits n times restartStep.
    co_await QCoro::sleepFor(m_options.timings.restartStep * attempt);
    if (!self || !isCurrent(g) || !m_config) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await spawn(*m_config, g);
    } catch (...) {
        failure = std::current_exception();
    }
    // Success, or being overtaken, ends quietly.
    if (!failure || !self || !isCurrent(g)) {
        co_return;
    }
    // A check that failed or timed out leaves its session folder (and maybe
    // the check itself) behind otherwise.
    try {
        co_await stopOwnedCore();
    } catch (...) {
    }
    // readiness has already reported its own failure through fail; comparing with m_lastReported
    // keeps the same exception from being reported twice.
    if (self && isCurrent(g) && failure != m_lastReported) {
        fail(failure);
    }
}

QCoro::Task<void> WindowsVpnEngine::readiness(std::shared_ptr<CoreRun> run, int g, quint16 port,
                                              QString secret) {
    QPointer<WindowsVpnEngine> self(this);
    const VpnEngineTimings timings = m_options.timings;
    std::shared_ptr<QNetworkAccessManager> network = m_network;
    std::exception_ptr failure;
    try {
        // Each round first looks for an exit or a FATAL line, then needs an answer to the version
        // request, then needs at least one probe that returns a numeric delay.
        for (int attempt = 0; attempt < timings.readinessTries; ++attempt) {
            if (!isCurrent(g)) {
                co_return;
            }
            // A launcher exit with a refusal code gets the launcher's remedy message rather than
            // the general message for a stop at start.
            if (run->exited && run->viaLauncher && run->exitCode) {
                if (const std::optional<QString> refusal = coreLauncherRefusal(*run->exitCode)) {
                    throw CoreAccessError(*refusal);
                }
            }
            if (run->exited || run->fatalLine) {
                throw StateError(run->fatalLine.value_or(kStoppedAtStart));
            }
            const Query noQuery;
            const std::optional<QJsonObject> version = co_await controlRequest(
                network, port, secret, kVersionPath, noQuery, timings.controlTimeout);
            if (!self) {
                co_return;
            }
            // No answer yet means the API may still be coming up: the round is used up after
            // readinessPause and the loop tries again.
            if (!version) {
                co_await QCoro::sleepFor(timings.readinessPause);
                if (!self) {
                    co_return;
                }
                continue;
            }

            const QStringList probes = probeUrls(m_loginOnly);
            bool passed = false;
            for (const QString &url : probes) {
                if (!isCurrent(g)) {
                    co_return;
                }
                Query query;
                query.append({QStringLiteral("timeout"), kProbeTimeoutMs});
                query.append({QStringLiteral("url"), url});
                const std::optional<QJsonObject> reply = co_await controlRequest(
                    network, port, secret, kDelayPath, std::move(query), timings.probeTimeout);
                if (!self) {
                    co_return;
                }
                if (reply && reply->value(QStringLiteral("delay")).isDouble()) {
                    passed = true;
                    break;
                }
            }
            if (!isCurrent(g)) {
                co_return;
            }
            // The exit is checked again because the core may have ended while the probes were
            // awaited.
            if (!passed || run->exited || run->fatalLine) {
                throw StateError(kNoTraffic);
            }
            // connected is set before the state is emitted, so any exit from here on takes the
            // restart path in onExit.
            run->connected = true;
            m_connectedAt.emplace();
            m_connectedAt->start();
            emitState(QStringLiteral("connected"));
            startStats(g, port, secret);
            co_return;
        }
        throw TimeoutError::withoutLimit(kStartTimeout);
    } catch (...) {
        // Every failure, the round limit included, stops the core and is reported through fail
        // only while still current; it is rethrown to the caller either way.
        failure = std::current_exception();
    }
    if (self && isCurrent(g)) {
        try {
            co_await stopOwnedCore();
        } catch (...) {
            // The start's own failure is the one to report.
        }
        if (self && isCurrent(g)) {
            fail(failure);
        }
    }
    std::rethrow_exception(failure);
}

void WindowsVpnEngine::startStats(int g, quint16 port, QString secret) {
    m_statsTimer->stop();
    // Totals start at zero, so the first sample's speed counts everything the core has carried
    // since it started, divided by the first interval.
    m_previousTotals = StatsTotals();
    m_previousSampleAt.start();
    m_statsGeneration = g;
    m_statsPort = port;
    m_statsSecret = std::move(secret);
    m_statsTimer->start();
}

QCoro::Task<void> WindowsVpnEngine::statsTick(int g, quint16 port, QString secret) {
    QPointer<WindowsVpnEngine> self(this);
    std::optional<QJsonObject> reply;
    const Query noQuery;
    // Exceptions are swallowed so m_statsBusy is cleared unless the engine is gone; a missing or
    // outdated reply keeps the previous sample.
    try {
        reply = co_await controlRequest(m_network, port, secret, kConnectionsPath, noQuery,
                                        m_options.timings.controlTimeout);
    } catch (...) {
    }
    if (!self) {
        co_return;
    }
    if (isCurrent(g) && reply) {
        try {
            // Whole seconds since connecting, rounded down.
            const qint64 duration = m_connectedAt ? m_connectedAt->elapsed() / 1000 : 0;
            auto [totals, sample] =
                nextStatsSample(m_previousTotals, *reply, m_previousSampleAt.elapsed(), duration);
            m_lastStats = std::move(sample);
            m_previousTotals = totals;
            m_previousSampleAt.start();
        } catch (...) {
        }
    }
    m_statsBusy = false;
}

QCoro::Task<void> WindowsVpnEngine::stopOwnedCore() {
    QPointer<WindowsVpnEngine> self(this);
    // The check is stopped first, then the run core, and only then is the folder removed, so no
    // child of this start is left running when its folder goes.
    m_statsTimer->stop();
    // Taken now, not read after the waits below: a core that is slow to die
    // keeps this stop suspended while newer starts make folders of their own.
    const QString sessionDir = std::exchange(m_sessionDir, QString());
    // A check in progress belongs to a start that is being abandoned.
    if (ProcessHandle check = std::exchange(m_checkProcess, nullptr)) {
        check->kill();
        co_await waitForProcessExit(check, m_options.timings.stopWait);
        if (!self) {
            co_return;
        }
    }
    if (ProcessHandle process = std::exchange(m_process, nullptr)) {
        co_await stopOwnedProcess(process, m_options.timings.stopWait);
        if (!self) {
            co_return;
        }
    }
    cleanRuntime(sessionDir);
}

// The lock goes first so its open file does not block removal. m_sessionDir is cleared only when
// it names this folder, so removing an old run's folder never loses the current one.
void WindowsVpnEngine::cleanRuntime(const QString &directory) {
    if (directory.isEmpty()) {
        return;
    }
    m_sessionLocks.erase(directory);
    QDir dir(directory);
    if (dir.exists()) {
        dir.removeRecursively();
    }
    if (directory == m_sessionDir) {
        m_sessionDir.clear();
    }
}

QCoro::Task<void> WindowsVpnEngine::disconnect() {
    QPointer<WindowsVpnEngine> self(this);
    // The generation is bumped and the configuration dropped before any wait, so a pending start
    // or restart finds itself overtaken and onExit has nothing to restart.
    ++m_generation;
    m_config.reset();
    emitState(QStringLiteral("disconnecting"));
    co_await stopOwnedCore();
    if (!self) {
        co_return;
    }
    m_lastStats = VpnStats();
    emitState(QStringLiteral("disconnected"));
}

void WindowsVpnEngine::emitState(const QString &state) {
    if (m_closed) {
        return;
    }
    logInfo(lcEngine(), QStringLiteral("state ") + state);
    // Queued, so listeners run on a later turn of the event loop and never inside a coroutine step
    // or a process signal; nothing is emitted once the destructor has begun.
    QMetaObject::invokeMethod(
        this, [this, state] { emit stateText(state); }, Qt::QueuedConnection);
}

void WindowsVpnEngine::fail(std::exception_ptr error) {
    if (m_closed) {
        return;
    }
    // Kept in m_lastReported, which restartAfterExit compares against before reporting.
    m_lastReported = error;
    logInfo(lcEngine(), QStringLiteral("error ") + errorDisplayText(error));
    QMetaObject::invokeMethod(
        this, [this, error] { emit stateError(error); }, Qt::QueuedConnection);
}

}  // namespace corvane
