// The tunnel engine against the stand-in core: real processes, real sockets,
// the probe pages served on loopback.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/errors/errors.h"
#include "core/platform/child_process.h"
#include "core/platform/core_launcher_codes.h"
#include "features/vpn/services/core_launch.h"
#include "features/vpn/services/desktop_vpn_engine.h"
#include "features/vpn/services/windows_config.h"
#include "fixtures/await_task.h"
#include "fixtures/core_fixture.h"
#include "fixtures/probe_server.h"
#include "fixtures/test_support.h"

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;

namespace {

// The profile link every test builds its document from; the log tests and the FATAL row show it
// must reach neither the session log nor raised errors unmasked.
const QString kProfile = QStringLiteral(
    "vless://0b7d5a1e-3c1f-4e0a-9d55-2f3a4b5c6d7e@example.com:443?security=reality&"
    "pbk=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA&sid=ab&sni=example.com&fp=chrome&type=tcp#x");

// Compact JSON text of the full tunnel document for kProfile, as connect() receives it.
QString profileDocument() {
    return QString::fromUtf8(buildWindowsConfig(kProfile, true));
}

// The product's timings where a slow, busy machine needs them (the check,
// the readiness loop); shorter ones where the test waits for them.
VpnEngineTimings fastTimings() {
    // restartStep of 250 ms is the base the restart tests measure their waits against;
    // statsInterval of 200 ms lets stats appear well within the tests' three-second waits.
    VpnEngineTimings timings;
    timings.restartStep = 250ms;
    timings.stopWait = 1000ms;
    timings.statsInterval = 200ms;
    return timings;
}

// A start or stop running in the background while the test goes on.
struct Pending {
    bool done = false;
    std::exception_ptr error;
};

// Catches every exception so a failed background start is recorded rather than escaping the
// coroutine; error is stored before done is set, so a test that sees done also sees the error.
QCoro::Task<void> track(QCoro::Task<void> task, std::shared_ptr<Pending> pending) {
    try {
        co_await std::move(task);
    } catch (...) {
        pending->error = std::current_exception();
    }
    pending->done = true;
}

// Starts track without awaiting it; the test later polls the shared Pending for the task's end and
// its error.
std::shared_ptr<Pending> inBackground(QCoro::Task<void> task) {
    auto pending = std::make_shared<Pending>();
    track(std::move(task), pending);
    return pending;
}

// Everything the state stream carried, with the time it arrived.
struct StreamLog {
    QStringList events;
    QList<qint64> times;
    QElapsedTimer clock;

    // The engine is the context of both connections, so they end with that engine; the clock
    // restarts here for each new engine.
    void attach(VpnEngine *engine) {
        clock.start();
        QObject::connect(engine, &VpnEngine::stateText, engine, [this](const QString &state) {
            events.append(state);
            times.append(clock.elapsed());
        });
        QObject::connect(engine, &VpnEngine::stateError, engine,
                         [this](const std::exception_ptr &error) {
                             // Errors share the list with state texts, prefixed "error: ", so the
                             // order of states and errors can be compared in one list.
                             events.append(QStringLiteral("error: ") + errorDisplayText(error));
                             times.append(clock.elapsed());
                         });
    }
    // Counts exact matches only.
    int count(const QString &event) const { return static_cast<int>(events.count(event)); }
    QStringList errors() const {
        return events.filter(QRegularExpression(QStringLiteral("^error: ")));
    }
};

// Every core process this test process started, whatever its command.
QList<qint64> coreChildren() {
    return childProcesses(QCoreApplication::applicationPid(), QStringLiteral("sing-box"));
}

// Cores of this test running the given command ("check" or "run").
QList<qint64> coreChildren(const QString &command) {
    return childProcesses(QCoreApplication::applicationPid(), QStringLiteral("sing-box"),
                          QStringLiteral("sing-box") + QChar(0) + command + QChar(0));
}

}  // namespace

class TestDesktopVpnEngine : public QObject {
    Q_OBJECT

private:
    // A fresh temporary data folder per test: session folders, the log and launcher scripts all go
    // here.
    std::unique_ptr<QTemporaryDir> m_data;
    // Serves the probe pages and the API health path on loopback and counts hits per path.
    std::unique_ptr<ProbeServer> m_probes;
    std::unique_ptr<WindowsVpnEngine> m_engine;
    StreamLog m_stream;

    // Replaces any previous engine and starts a fresh stream log, so events from an earlier engine
    // in the same test are not counted.
    WindowsVpnEngine *engine(VpnEngineTimings timings = fastTimings(),
                             QString corePath = standInCorePath()) {
        m_engine = std::make_unique<WindowsVpnEngine>(
            VpnEngineOptions{std::move(corePath), m_data->path(), timings});
        m_stream = StreamLog();
        m_stream.attach(m_engine.get());
        return m_engine.get();
    }

    // Session folders in the data folder; cleanup requires this list to be empty after every test.
    QStringList sessionDirs() const {
        return QDir(m_data->path())
            .entryList({QStringLiteral("vpn-session-*")}, QDir::Dirs | QDir::Hidden);
    }

    // An unopened file reads as empty, so a missing log gives empty text.
    QString logText() const {
        QFile file(QDir(m_data->path()).filePath(QStringLiteral("vpn-last-session.log")));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    // A stand-in for the core launcher: a script with the given body. Like
    // the real one it is started with the arguments meant for the core.
    QString fakeLauncher(const QByteArray &body, bool executable = true) const {
        const QString path = QDir(m_data->path()).filePath(QStringLiteral("launcher"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return QString();
        }
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (executable) {
            mode |= QFileDevice::ExeOwner;
        }
        file.setPermissions(mode);
        return path;
    }

    // A launcher that checks it was told its parent and hands over to the
    // stand-in core.
    QString passingLauncher() const {
        // Exits 69 unless CORVANE_LAUNCHER_PARENT holds this process's id, so a passing start
        // proves the engine told the launcher its parent; otherwise it replaces itself with the
        // core, passing all arguments on.
        return fakeLauncher("[ \"$CORVANE_LAUNCHER_PARENT\" = \"" +
                            QByteArray::number(QCoreApplication::applicationPid()) +
                            "\" ] || exit 69\nexec \"" + QFile::encodeName(standInCorePath()) +
                            "\" \"$@\"");
    }

    // The core path names a file that does not exist, so a working start proves the launcher path
    // was used instead.
    WindowsVpnEngine *engineWithLauncher(const QString &launcher) {
        VpnEngineOptions options{QDir(m_data->path()).filePath(QStringLiteral("sing-box")),
                                 m_data->path(), fastTimings()};
        options.launcherPath = launcher;
        m_engine = std::make_unique<WindowsVpnEngine>(options);
        m_stream = StreamLog();
        m_stream.attach(m_engine.get());
        return m_engine.get();
    }

    // Delivers what the engine has put on its state stream so far (it sends
    // each text as a queued call to itself).
    void settle() {
        if (m_engine) {
            // Delivers only what is already posted; events queued later need test::drainEvents.
            QCoreApplication::sendPostedEvents(m_engine.get(), QEvent::MetaCall);
        }
    }

private slots:
    // Without the core binary no test can run, so the whole case fails at once, naming the path.
    void initTestCase() {
        QVERIFY2(QFile::exists(standInCorePath()), qPrintable(standInCorePath()));
    }

    void init() {
        m_data = std::make_unique<QTemporaryDir>();
        QVERIFY(m_data->isValid());
        m_probes = std::make_unique<ProbeServer>();
        QVERIFY(m_probes->listen());
        // The engine reads the probe and API addresses from the environment, so these send its
        // traffic checks to the loopback server.
        qputenv("CORVANE_PROBE_204_URL", m_probes->url(QStringLiteral("/generate_204")).toUtf8());
        qputenv("CORVANE_PROBE_TRACE_URL",
                m_probes->url(QStringLiteral("/cdn-cgi/trace")).toUtf8());
        qputenv("CORVANE_API_BASE_URL", m_probes->url(QStringLiteral("/api")).toUtf8());
    }

    void cleanup() {
        // Destroying the engine first ends its core before the checks for leftover processes and
        // folders.
        m_engine.reset();
        // Nothing outlives a test: no core process, no session folder.
        QTRY_VERIFY_WITH_TIMEOUT(coreChildren().isEmpty(), 3000);
        // m_data may be unset if init failed early.
        if (m_data) {
            QCOMPARE(sessionDirs(), QStringList());
        }
        m_probes.reset();
        m_data.reset();
    }

    // A normal connect checks the 204 probe once and never touches the trace page.
    void connectsAndDisconnects() {
        WindowsVpnEngine *vpn = engine();
        await(vpn->connect(profileDocument()));
        settle();
        QCOMPARE(m_stream.events, QStringList({"connecting", "connected"}));
        QCOMPARE(m_probes->hits(QStringLiteral("/generate_204")), 1);
        QCOMPARE(m_probes->hits(QStringLiteral("/cdn-cgi/trace")), 0);
        // Exactly one core runs while connected.
        QCOMPARE(coreChildren().size(), 1);

        // The document as the core got it: our keys in order, then the
        // certificate store and the control API.
        const QStringList dirs = sessionDirs();
        QCOMPARE(dirs.size(), 1);
        const QString sessionDir = QDir(m_data->path()).filePath(dirs.first());
        const QString configPath = QDir(sessionDir).filePath(QStringLiteral("config.json"));
        QFile file(configPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // No spaces: the document is written in compact form.
        QVERIFY(!written.contains(' '));
        static const QRegularExpression order(QStringLiteral(
            "^\\{\"log\":.*,\"dns\":.*,\"inbounds\":.*,\"outbounds\":.*,\"route\":.*,"
            "\"certificate\":\\{\"store\":\"mozilla\"\\},\"experimental\":\\{\"clash_api\":"
            "\\{\"external_controller\":\"127\\.0\\.0\\.1:\\d+\",\"secret\":\"[A-Za-z0-9_-]{43}=\","
            "\"access_control_allow_origin\":\\[\"http://127\\.0\\.0\\.1\"\\]\\}\\}\\}$"));
        QVERIFY2(order.match(QString::fromUtf8(written)).hasMatch(), written.constData());
        // The 0x7077 mask keeps the owner, group and other bits and drops Qt's separate user bits,
        // so equality means the folder is read, write and execute for its owner only and the
        // config read and write for its owner only.
        QCOMPARE(QFileInfo(sessionDir).permissions() & 0x7077,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(QFileInfo(configPath).permissions() & 0x7077,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // Stats stay empty until the core is first polled, so the test waits for them; the keys
        // then come in a fixed order.
        QTRY_VERIFY_WITH_TIMEOUT(!vpn->getStats().isEmpty(), 3000);
        QStringList keys;
        const VpnStats stats = vpn->getStats();
        for (const auto &entry : stats.entries()) {
            keys.append(entry.first);
        }
        QCOMPARE(keys, QStringList({"upload_bytes", "download_bytes", "upload_speed",
                                    "download_speed", "duration_seconds"}));

        await(vpn->disconnect());
        settle();
        QCOMPARE(m_stream.events,
                 QStringList({"connecting", "connected", "disconnecting", "disconnected"}));
        // Disconnect clears the stats and removes the session folder.
        QVERIFY(vpn->getStats().isEmpty());
        QCOMPARE(sessionDirs(), QStringList());
        QVERIFY(coreChildren().isEmpty());
    }

    // Folders a killed run left hold a profile's secrets: the next session
    // removes them, but not those a live run holds or one just being made.
    void removesSessionsLeftBehind() {
        namespace fs = std::filesystem;
        const QDir data(m_data->path());
        const auto makeSession = [&data](const QString &name, bool old) {
            const QString folder = data.filePath(name);
            QDir().mkpath(folder);
            QFile config(QDir(folder).filePath(QStringLiteral("config.json")));
            config.open(QIODevice::WriteOnly);
            config.write("{\"secret\":\"x\"}");
            config.close();
            if (old) {
                // Backdates the folder's modification time by two hours so it counts as old.
                fs::last_write_time(QFile::encodeName(folder).toStdString(),
                                    fs::file_time_type::clock::now() - std::chrono::hours(2));
            }
            return folder;
        };
        makeSession(QStringLiteral("vpn-session-left"), true);
        const QString held = makeSession(QStringLiteral("vpn-session-held"), true);
        // Holds the folder's session.lock for the rest of the test, as a running process would.
        platform::SessionLock liveRun(
            QFile::encodeName(QDir(held).filePath(QStringLiteral("session.lock"))).toStdString());
        QVERIFY(liveRun.held());
        // Taking the lock creates session.lock inside the folder and so renews its time;
        // backdating again means only the lock can be why it survives.
        fs::last_write_time(QFile::encodeName(held).toStdString(),
                            fs::file_time_type::clock::now() - std::chrono::hours(2));
        makeSession(QStringLiteral("vpn-session-new"), false);

        WindowsVpnEngine *vpn = engine();
        await(vpn->connect(profileDocument()));
        QStringList dirs = sessionDirs();
        QCOMPARE(dirs.size(), 3);
        QVERIFY(!dirs.contains(QStringLiteral("vpn-session-left")));
        QVERIFY(dirs.contains(QStringLiteral("vpn-session-held")));
        QVERIFY(dirs.contains(QStringLiteral("vpn-session-new")));
        // The engine's own session is locked while it runs.
        dirs.removeAll(QStringLiteral("vpn-session-held"));
        dirs.removeAll(QStringLiteral("vpn-session-new"));
        // Once the two prepared names are removed, the one folder left is the engine's own.
        const QString own = data.filePath(dirs.first());
        QVERIFY(platform::sessionLockHeld(
            QFile::encodeName(QDir(own).filePath(QStringLiteral("session.lock"))).toStdString()));

        await(vpn->disconnect());
        // On disconnect the engine removed only its own folder.
        QCOMPARE(sessionDirs(), QStringList({"vpn-session-held", "vpn-session-new"}));
        // Not the engine's: the test tidies them itself.
        QDir(held).removeRecursively();
        QDir(data.filePath(QStringLiteral("vpn-session-new"))).removeRecursively();
    }

    void rewriteKeepsExistingObjects() {
        // A document that already has both objects keeps their other keys and
        // their places; clash_api is replaced as a whole.
        QByteArray text = profileDocument().toUtf8();
        // Drops the compact document's closing brace so the two objects can be appended as its
        // last keys.
        text.chop(1);
        text +=
            ",\"experimental\":{\"cache_file\":{\"enabled\":false},\"clash_api\":"
            "{\"external_controller\":\"0.0.0.0:9090\",\"secret\":\"weak\"}},"
            "\"certificate\":{\"store\":\"system\"}}";
        WindowsVpnEngine *vpn = engine();
        await(vpn->connect(QString::fromUtf8(text)));
        const QString sessionDir = QDir(m_data->path()).filePath(sessionDirs().value(0));
        QFile file(QDir(sessionDir).filePath(QStringLiteral("config.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(file.readAll());
        // experimental stays where it was with cache_file kept, and clash_api now points at
        // 127.0.0.1.
        QVERIFY2(written.contains(QStringLiteral(
                     ",\"experimental\":{\"cache_file\":{\"enabled\":false},\"clash_api\":"
                     "{\"external_controller\":\"127.0.0.1:")),
                 qPrintable(written));
        // The store value is replaced inside the existing object, which stays last.
        QVERIFY(written.endsWith(QStringLiteral("\"certificate\":{\"store\":\"mozilla\"}}")));
        // Nothing of the replaced clash_api survives, its secret included.
        QVERIFY(!written.contains(QStringLiteral("weak")));
        await(vpn->disconnect());
    }

    // A normal document probes the 204 page first and the trace page only when that fails; a login
    // document probes only the API's health path. One answering probe is enough, and with none the
    // start fails.
    void probes_data() {
        QTest::addColumn<bool>("login");
        QTest::addColumn<bool>("probe204Up");
        QTest::addColumn<bool>("traceUp");
        QTest::addColumn<bool>("healthUp");
        QTest::addColumn<bool>("connects");
        QTest::addColumn<int>("hits204");
        QTest::addColumn<int>("hitsTrace");
        QTest::addColumn<int>("hitsHealth");
        QTest::newRow("204 first") << false << true << true << true << true << 1 << 0 << 0;
        QTest::newRow("trace when 204 fails")
            << false << false << true << true << true << 0 << 1 << 0;
        QTest::newRow("neither") << false << false << false << true << false << 0 << 0 << 0;
        QTest::newRow("login probes health only")
            << true << true << true << true << true << 0 << 0 << 1;
        QTest::newRow("login without health")
            << true << true << true << false << false << 0 << 0 << 0;
    }

    void probes() {
        QFETCH(bool, login);
        QFETCH(bool, probe204Up);
        QFETCH(bool, traceUp);
        QFETCH(bool, healthUp);
        QFETCH(bool, connects);
        QFETCH(int, hits204);
        QFETCH(int, hitsTrace);
        QFETCH(int, hitsHealth);
        // An unreachable probe points at a port nobody listens on.
        ScopedEnvironment environment;
        const QString dead = QStringLiteral("http://127.0.0.1:1");
        // Only the probes a row marks down are redirected for this scope; the others keep the
        // loopback addresses set in init.
        if (!probe204Up) {
            environment.set("CORVANE_PROBE_204_URL",
                            (dead + QStringLiteral("/generate_204")).toUtf8());
        }
        if (!traceUp) {
            environment.set("CORVANE_PROBE_TRACE_URL",
                            (dead + QStringLiteral("/cdn-cgi/trace")).toUtf8());
        }
        if (!healthUp) {
            environment.set("CORVANE_API_BASE_URL", (dead + QStringLiteral("/api")).toUtf8());
        }

        WindowsVpnEngine *vpn = engine();
        const QString document =
            login ? QString::fromUtf8(buildWindowsLoginConfig(kProfile)) : profileDocument();
        // raisedText gives the thrown error's display text, or an empty text when nothing was
        // thrown.
        const QString raised = raisedText(
            [&] { await(login ? vpn->connectForLogin(document) : vpn->connect(document)); });
        if (connects) {
            QCOMPARE(raised, QString());
        } else {
            QCOMPARE(raised, QStringLiteral("Bad state: Сервер не передаёт трафик. Проверьте "
                                            "сеть или выберите другую страну."));
        }
        QCOMPARE(m_probes->hits(QStringLiteral("/generate_204")), hits204);
        QCOMPARE(m_probes->hits(QStringLiteral("/cdn-cgi/trace")), hitsTrace);
        QCOMPARE(m_probes->hits(QStringLiteral("/api/health")), hitsHealth);
        // A failed start leaves nothing to disconnect.
        if (connects) {
            await(vpn->disconnect());
        }
    }

    // Each row sets one environment switch that makes the core fail at some stage. onStream is
    // true for failures once the core runs, which also reach the state stream; failures of the
    // document or of the check are only thrown.
    void failedStarts_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("onStream");
        const QString profile = profileDocument();
        // The core's FATAL text comes back in the error with the profile link replaced by "[VPN
        // profile hidden]".
        QTest::newRow("FATAL line, core exits")
            << QByteArray("STANDIN_FATAL")
            << QByteArray(
                   "start service: configure tun: operation not permitted "
                   "vless://0b7d5a1e-3c1f-4e0a-9d55-2f3a4b5c6d7e@example.com:443")
            << profile
            << "Bad state: FATAL[0000] start service: configure tun: operation not permitted "
               "[VPN profile hidden]"
            << true;
        QTest::newRow("exits without a FATAL line")
            << QByteArray("STANDIN_EXIT_AFTER") << QByteArray("0") << profile
            << "Bad state: Движок VPN остановился при запуске." << true;
        QTest::newRow("control API never answers")
            << QByteArray("STANDIN_NO_API") << QByteArray("1") << profile
            << "TimeoutException: Движок VPN не запустился. Повторите подключение." << true;
        QTest::newRow("no traffic")
            << QByteArray("STANDIN_PROBE_FAIL") << QByteArray("1") << profile
            << "Bad state: Сервер не передаёт трафик. Проверьте сеть или "
               "выберите другую страну."
            << true;
        QTest::newRow("check fails")
            << QByteArray("STANDIN_CHECK_FAIL") << QByteArray("1") << profile
            << "FormatException: Конфигурация VPN не подходит движку. Обновите приложение."
            << false;
        // With checkTimeout lowered to 1.5 s, the error text names that wait.
        QTest::newRow("check hangs")
            << QByteArray("STANDIN_CHECK_HANG") << QByteArray("1") << profile
            << "TimeoutException after 0:00:01.500000: Future not completed" << false;
        // For malformed JSON only the exception prefix is compared; the parser's detail follows
        // it.
        QTest::newRow("not JSON") << QByteArray() << QByteArray() << "{\"log\":"
                                  << "FormatException: " << false;
        QTest::newRow("not an object") << QByteArray() << QByteArray() << "[1,2]"
                                       << "FormatException: The VPN configuration is not a JSON "
                                          "object"
                                       << false;
    }

    void failedStarts() {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QString, document);
        QFETCH(QString, expected);
        QFETCH(bool, onStream);
        ScopedEnvironment environment;
        if (!variable.isEmpty()) {
            environment.set(variable.constData(), value);
        }
        VpnEngineTimings timings = fastTimings();
        // Shortened so the hanging check times out within the test.
        if (variable == "STANDIN_CHECK_HANG") {
            timings.checkTimeout = 1500ms;
        }
        if (variable == "STANDIN_NO_API") {
            // A 50 ms pause between readiness polls, for the row whose control API never answers.
            timings.readinessPause = 50ms;
        }
        WindowsVpnEngine *vpn = engine(timings);
        const QString raised = raisedText([&] { await(vpn->connect(document)); });
        // startsWith, because several messages carry more detail after the expected text.
        QVERIFY2(raised.startsWith(expected), qPrintable(raised));
        settle();
        // Even a start that fails reports "connecting" first.
        QCOMPARE(m_stream.events.value(0), QStringLiteral("connecting"));
        QCOMPARE(m_stream.errors(),
                 onStream ? QStringList{QStringLiteral("error: ") + raised} : QStringList());
        // Whatever the stage, a failed start never reports connected and leaves no stats, session
        // folder or core behind.
        QVERIFY(!m_stream.events.contains(QStringLiteral("connected")));
        // Stopped, cleaned up and ready for the next start.
        QVERIFY(vpn->getStats().isEmpty());
        QCOMPARE(sessionDirs(), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(coreChildren().isEmpty(), 3000);
    }

    void readyAfterAFailedStart() {
        WindowsVpnEngine *vpn = engine();
        {
            // The failing switch is scoped to the first connect, so the second start runs a normal
            // core on the same engine.
            ScopedEnvironment environment{{"STANDIN_PROBE_FAIL", "1"}};
            QVERIFY(!raisedText([&] { await(vpn->connect(profileDocument())); }).isEmpty());
        }
        await(vpn->connect(profileDocument()));
        QCOMPARE(coreChildren().size(), 1);
        await(vpn->disconnect());
    }

    void missingCore() {
        WindowsVpnEngine *vpn =
            engine(fastTimings(), QDir(m_data->path()).filePath(QStringLiteral("no-such-core")));
        QCOMPARE(raisedText([&] { await(vpn->connect(profileDocument())); }),
                 QStringLiteral("FileSystemException: Не найден движок VPN. Переустановите "
                                "Corvane., path = ''"));
        // A missing core fails before any session folder is made.
        QCOMPARE(sessionDirs(), QStringList());
    }

    void disconnectDuringStart_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("stage");
        // stage is the core command running when the disconnect comes: either the check hangs, or
        // the run waits for a control API that never answers.
        QTest::newRow("during the check") << QByteArray("STANDIN_CHECK_HANG") << "check";
        QTest::newRow("during readiness") << QByteArray("STANDIN_NO_API") << "run";
    }

    void disconnectDuringStart() {
        QFETCH(QByteArray, variable);
        QFETCH(QString, stage);
        ScopedEnvironment environment;
        environment.set(variable.constData(), "1");
        WindowsVpnEngine *vpn = engine();
        // Runs the start in the background; the test waits until its core has reached the given
        // stage.
        auto start = inBackground(vpn->connect(profileDocument()));
        QTRY_VERIFY_WITH_TIMEOUT(!coreChildren(stage).isEmpty(), 5000);
        QCOMPARE(sessionDirs().size(), 1);

        await(vpn->disconnect());
        QTRY_VERIFY_WITH_TIMEOUT(start->done, 5000);
        // The overtaken start ends without an error and sends neither connected nor an error.
        QVERIFY(!start->error);
        settle();
        QCOMPARE(m_stream.events, QStringList({"connecting", "disconnecting", "disconnected"}));
        QCOMPARE(sessionDirs(), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(coreChildren().isEmpty(), 3000);
        // The stale start stays quiet afterwards too: with its task and its
        // core gone, what it could still have queued has run.
        test::drainEvents();
        QCOMPARE(m_stream.events, QStringList({"connecting", "disconnecting", "disconnected"}));
    }

    void newerConnectWinsDuringReadiness() {
        WindowsVpnEngine *vpn = engine();
        std::shared_ptr<Pending> first;
        {
            // The first core answers only after three seconds.
            ScopedEnvironment environment{{"STANDIN_API_DELAY", "3"}};
            first = inBackground(vpn->connect(profileDocument()));
            QTRY_VERIFY_WITH_TIMEOUT(!coreChildren(QStringLiteral("run")).isEmpty(), 5000);
        }
        const QStringList firstSession = sessionDirs();
        QCOMPARE(firstSession.size(), 1);

        await(vpn->connect(profileDocument()));
        // The first start has already ended, quietly, by the time the second one returns.
        QVERIFY(first->done);
        QVERIFY(!first->error);
        QCOMPARE(coreChildren().size(), 1);
        const QStringList secondSession = sessionDirs();
        QCOMPARE(secondSession.size(), 1);
        // The second start made its own session folder, and the first one's is gone.
        QVERIFY(secondSession != firstSession);
        // The overtaken start has ended and its core is gone; what it could
        // still have queued has run.
        QTRY_COMPARE_WITH_TIMEOUT(coreChildren().size(), 1, 3000);
        test::drainEvents();
        // Only the winning start reports connected, and that is the last event.
        QCOMPARE(m_stream.count(QStringLiteral("connected")), 1);
        QCOMPARE(m_stream.errors(), QStringList());
        QCOMPARE(m_stream.events.last(), QStringLiteral("connected"));
        await(vpn->disconnect());
    }

    // A stop that waits for a core slow to die cleans up only what it took:
    // the session folder and the log of a start made meanwhile stay its own.
    void overtakenStopLeavesTheNewerSessionAlone() {
        VpnEngineTimings timings = fastTimings();
        // A long stop wait, so the first core, which ignores SIGTERM, outlives the disconnect and
        // the next connect.
        timings.stopWait = 6000ms;
        WindowsVpnEngine *vpn = engine(timings);
        {
            // The first core ignores SIGTERM and keeps writing to its log.
            ScopedEnvironment environment{{"STANDIN_IGNORE_SIGTERM", "1"},
                                          {"STANDIN_LOG_EVERY", "0.05"}};
            await(vpn->connect(profileDocument()));
        }
        const QList<qint64> first = coreChildren();
        QCOMPARE(first.size(), 1);

        // This start's stop of the first core waits the full stop time.
        auto overtaken = inBackground(vpn->connect(profileDocument()));
        // The background connect is still waiting on the first core's stop while this disconnect
        // and the next connect run.
        await(vpn->disconnect());
        await(vpn->connect(profileDocument()));
        // Still the case under test: the first core is not dead yet.
        QVERIFY(processAlive(first.first()));

        // The stop wait runs out and the first core is killed; the overtaken connect then ends
        // without an error.
        QTRY_VERIFY_WITH_TIMEOUT(overtaken->done, 20000);
        QVERIFY(!overtaken->error);
        QVERIFY(!processAlive(first.first()));
        const QStringList dirs = sessionDirs();
        // The one folder left, with its config, belongs to the newest start.
        QCOMPARE(dirs.size(), 1);
        const QDir session(QDir(m_data->path()).filePath(dirs.first()));
        QVERIFY(QFile::exists(session.filePath(QStringLiteral("config.json"))));
        QCOMPARE(coreChildren().size(), 1);
        settle();
        QCOMPARE(m_stream.errors(), QStringList());
        QCOMPARE(m_stream.events.last(), QStringLiteral("connected"));
        // The log is the newest start's alone.
        const QString log = logText();
        // Heartbeat lines come only from the first core; none of them, and no NUL characters, may
        // reach the newest log.
        QVERIFY2(!log.contains(QStringLiteral("heartbeat")), qPrintable(log));
        QVERIFY(!log.contains(QChar(0)));
        // Holds the newest core's own start line.
        QVERIFY(log.contains(QStringLiteral("simulated by the stand-in core")));

        await(vpn->disconnect());
        QCOMPARE(sessionDirs(), QStringList());
    }

    void statsFromTheCore() {
        // The core reports growing traffic totals, so both speeds become positive.
        ScopedEnvironment environment{{"STANDIN_TRAFFIC_RATE", "200000"}};
        WindowsVpnEngine *vpn = engine();
        QVERIFY(vpn->getStats().isEmpty());
        await(vpn->connect(profileDocument()));
        QTRY_VERIFY_WITH_TIMEOUT(vpn->getStats().value(u"download_speed") > 0, 3000);
        const VpnStats stats = vpn->getStats();
        QVERIFY(stats.value(u"download_bytes") > 0);
        QVERIFY(stats.value(u"upload_bytes") > 0);
        QVERIFY(stats.value(u"upload_speed") > 0);
        // duration_seconds grows while connected and reaches one within three seconds.
        QTRY_VERIFY_WITH_TIMEOUT(vpn->getStats().value(u"duration_seconds") >= 1, 3000);
        await(vpn->disconnect());
        QVERIFY(vpn->getStats().isEmpty());
    }

    // Worked examples of nextStatsSample: it returns the new totals and their growth per second
    // since the previous ones; elapsedMs is the time between the two samples, and the last
    // argument, 42, comes back as the sample's last value.
    void statsSample_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("previousUp");
        QTest::addColumn<qint64>("previousDown");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QList<qint64>>("expected");  // up, down, up speed, down speed
        // Upload grew by 1000 bytes and download by 3000 in one second, so the speeds are 1000 and
        // 3000.
        QTest::newRow("one second")
            << QByteArray("{\"uploadTotal\":1500,\"downloadTotal\":4000}") << qint64(500)
            << qint64(1000) << qint64(1000) << QList<qint64>{1500, 4000, 1000, 3000};
        // 100 and 300 bytes in 500 ms are 200 and 600 per second.
        QTest::newRow("half a second doubles")
            << QByteArray("{\"uploadTotal\":100,\"downloadTotal\":300}") << qint64(0) << qint64(0)
            << qint64(500) << QList<qint64>{100, 300, 200, 600};
        // Missing totals keep the previous ones, so nothing grew and both speeds are 0.
        QTest::newRow("missing totals keep the previous ones")
            << QByteArray("{\"connections\":[]}") << qint64(700) << qint64(900) << qint64(1000)
            << QList<qint64>{700, 900, 0, 0};
        QTest::newRow("missing upload only")
            << QByteArray("{\"downloadTotal\":1900}") << qint64(700) << qint64(900) << qint64(1000)
            << QList<qint64>{700, 1900, 0, 1000};
        // Only JSON numbers count; text or null totals are treated as missing.
        QTest::newRow("text totals count as missing")
            << QByteArray("{\"uploadTotal\":\"5\",\"downloadTotal\":null}") << qint64(7)
            << qint64(9) << qint64(1000) << QList<qint64>{7, 9, 0, 0};
        // Totals lower than before replace the previous ones, giving 10 and 20, but the speed
        // stays 0 instead of going negative.
        QTest::newRow("falling totals give no negative speed")
            << QByteArray("{\"uploadTotal\":10,\"downloadTotal\":20}") << qint64(5000)
            << qint64(9000) << qint64(1000) << QList<qint64>{10, 20, 0, 0};
        // 10.9 and 20.99 become 10 and 20 before any speed is worked out.
        QTest::newRow("fractional totals are truncated")
            << QByteArray("{\"uploadTotal\":10.9,\"downloadTotal\":20.99}") << qint64(0)
            << qint64(0) << qint64(1000) << QList<qint64>{10, 20, 10, 20};
        // 3 bytes in 2 s is 1.5 per second, rounded to 2; 1 byte is 0.5, rounded to 1.
        QTest::newRow("halves round away from zero")
            << QByteArray("{\"uploadTotal\":3,\"downloadTotal\":1}") << qint64(0) << qint64(0)
            << qint64(2000) << QList<qint64>{3, 1, 2, 1};
        // Over 3 s, 1000 bytes give 333.3, rounded to 333, and 1001 bytes give 333.7, rounded to
        // 334.
        QTest::newRow("below a half rounds down")
            << QByteArray("{\"uploadTotal\":1000,\"downloadTotal\":1001}") << qint64(0) << qint64(0)
            << qint64(3000) << QList<qint64>{1000, 1001, 333, 334};
        // An elapsed time of 0 is taken as 1 ms, so 5 bytes give 5000 per second instead of a
        // division by zero.
        QTest::newRow("no time passed counts as a millisecond")
            << QByteArray("{\"uploadTotal\":5,\"downloadTotal\":0}") << qint64(0) << qint64(0)
            << qint64(0) << QList<qint64>{5, 0, 5000, 0};
    }

    void statsSample() {
        QFETCH(QByteArray, reply);
        QFETCH(qint64, previousUp);
        QFETCH(qint64, previousDown);
        QFETCH(qint64, elapsedMs);
        QFETCH(QList<qint64>, expected);
        const auto [totals, sample] =
            nextStatsSample(StatsTotals{previousUp, previousDown},
                            QJsonDocument::fromJson(reply).object(), elapsedMs, 42);
        QCOMPARE(totals.upload, expected.at(0));
        QCOMPARE(totals.download, expected.at(1));
        QCOMPARE(sample, VpnStats::sample(expected.at(0), expected.at(1), expected.at(2),
                                          expected.at(3), 42));
    }

    void restartsWithBackOff() {
        // Every core dies 1.5 s after its start; three restarts, 1, 2 and 3
        // steps apart, then the stopped error.
        ScopedEnvironment environment{{"STANDIN_EXIT_AFTER", "1.5"}};
        WindowsVpnEngine *vpn = engine();
        await(vpn->connect(profileDocument()));
        QTRY_VERIFY_WITH_TIMEOUT(!m_stream.errors().isEmpty(), 20000);
        settle();
        // Each death adds two "connecting" texts: one when the core exits and one when its restart
        // begins. After the third restart's core dies, the error ends the stream.
        const QStringList expected = {
            "connecting",
            "connected",
            "connecting",
            "connecting",
            "connected",
            "connecting",
            "connecting",
            "connected",
            "connecting",
            "connecting",
            "connected",
            "error: Bad state: VPN остановился. Повторите подключение или "
            "выберите другую страну."};
        QCOMPARE(m_stream.events, expected);
        // The wait between the exit's "connecting" and the new start's.
        const QList<int> pairs = {2, 5, 8};
        for (int index = 0; index < pairs.size(); ++index) {
            // The required waits are 225, 450 and 675 ms, from 250 ms × the restart's number ×
            // 9/10.
            const qint64 waited =
                m_stream.times.at(pairs.at(index) + 1) - m_stream.times.at(pairs.at(index));
            // Coarse timers may fire up to 5 % early.
            QVERIFY2(
                waited >= 250 * (index + 1) * 9 / 10,
                qPrintable(QStringLiteral("restart %1 waited %2 ms").arg(index + 1).arg(waited)));
        }
        // The final stop left no session folder and no core.
        QCOMPARE(sessionDirs(), QStringList());
        QVERIFY(coreChildren().isEmpty());
    }

    void failedRestartIsReportedOnce_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("expected");
        // The restarted core fails its check, or in the next row its traffic probe; either way the
        // error must be sent once.
        QTest::newRow("check fails") << QByteArray("STANDIN_CHECK_FAIL")
                                     << "error: FormatException: Конфигурация VPN не подходит "
                                        "движку. Обновите приложение.";
        QTest::newRow("no traffic") << QByteArray("STANDIN_PROBE_FAIL")
                                    << "error: Bad state: Сервер не передаёт трафик. Проверьте "
                                       "сеть или выберите другую страну.";
    }

    void failedRestartIsReportedOnce() {
        QFETCH(QByteArray, variable);
        QFETCH(QString, expected);
        ScopedEnvironment environment{{"STANDIN_EXIT_AFTER", "1"}};
        WindowsVpnEngine *vpn = engine();
        await(vpn->connect(profileDocument()));
        // The restarted core inherits the switch and fails its start.
        environment.set(variable.constData(), "1");
        QTRY_VERIFY_WITH_TIMEOUT(!m_stream.errors().isEmpty(), 10000);
        // The error is the restart's last word: it comes after the restart
        // has stopped what it started. Whatever was queued with it has run.
        test::drainEvents();
        // One death, one failed restart, then the error with nothing after it.
        QCOMPARE(m_stream.events,
                 QStringList({"connecting", "connected", "connecting", "connecting", expected}));
        QCOMPARE(sessionDirs(), QStringList());
        QVERIFY(coreChildren().isEmpty());
    }

    void goodRunResetsTheRestarts() {
        // Every run lasts longer than a "good" run, so each death is the first.
        ScopedEnvironment environment{{"STANDIN_EXIT_AFTER", "1.5"}};
        VpnEngineTimings timings = fastTimings();
        // goodRun of 300 ms is shorter than the 1.5 s each core lives, so every run resets the
        // restart count.
        timings.goodRun = 300ms;
        timings.restartStep = 400ms;
        WindowsVpnEngine *vpn = engine(timings);
        await(vpn->connect(profileDocument()));
        // The fourth death would send the stopped error without the reset;
        // here it restarts like the first.
        QTRY_VERIFY_WITH_TIMEOUT(m_stream.count(QStringLiteral("connecting")) >= 8, 20000);
        QCOMPARE(m_stream.errors(), QStringList());
        // Each pair of adjacent "connecting" texts is a death followed by its restart, and the
        // wait between them is measured.
        for (int index = 0; index + 1 < m_stream.events.size(); ++index) {
            if (m_stream.events.at(index) == QLatin1String("connecting") &&
                m_stream.events.at(index + 1) == QLatin1String("connecting")) {
                const qint64 waited = m_stream.times.at(index + 1) - m_stream.times.at(index);
                // Always the first step again, never the second.
                QVERIFY2(waited < 720, qPrintable(QString::number(waited)));
            }
        }
        await(vpn->disconnect());
    }

    void logKeepsTheFirstLines() {
        // The core writes 400 warning lines; the log keeps only the first 300, each ended by a
        // newline.
        ScopedEnvironment environment{{"STANDIN_LOG_FLOOD", "400"}};
        WindowsVpnEngine *vpn = engine();
        await(vpn->connect(profileDocument()));
        await(vpn->disconnect());
        const QStringList lines = logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 300);
        QCOMPARE(logText().count(QLatin1Char('\n')), 300);
        // The first line ends with the link masked, so profile text is replaced before lines are
        // written.
        QVERIFY2(lines.first().endsWith(
                     QStringLiteral("WARN stand-in flood line 1 of 400 via [VPN profile hidden]")),
                 qPrintable(lines.first()));
        QVERIFY(lines.last().contains(QStringLiteral("flood line 300 of 400")));
        QVERIFY(!logText().contains(QStringLiteral("vless://")));
        // No escape characters: terminal colour codes are removed before lines are written.
        QVERIFY(!logText().contains(QStringLiteral("\x1b")));

        // A new start writes a new log.
        {
            // The flood switch is set to 0 for this start only.
            ScopedEnvironment quiet{{"STANDIN_LOG_FLOOD", "0"}};
            await(vpn->connect(profileDocument()));
            await(vpn->disconnect());
        }
        // The new start's log replaced the old one instead of being appended to it.
        QVERIFY(!logText().contains(QStringLiteral("flood")));
        QVERIFY(logText().contains(QStringLiteral("simulated by the stand-in core")));
    }

    void fatalAfterTheLoggedLinesStillCounts() {
        // 350 lines before the FATAL line push it past the 300 the log keeps, and the core keeps
        // running after it.
        ScopedEnvironment environment{{"STANDIN_LOG_FLOOD", "350"},
                                      {"STANDIN_FATAL", "start service: late failure"},
                                      {"STANDIN_FATAL_KEEP_RUNNING", "1"}};
        WindowsVpnEngine *vpn = engine();
        // The FATAL line still fails the start, although the log never got it.
        QCOMPARE(raisedText([&] { await(vpn->connect(profileDocument())); }),
                 QStringLiteral("Bad state: FATAL[0000] start service: late failure"));
        QVERIFY(!logText().contains(QStringLiteral("late failure")));
    }

    void forceKillsACoreThatIgnoresSigterm() {
        ScopedEnvironment environment{{"STANDIN_IGNORE_SIGTERM", "1"}};
        VpnEngineTimings timings = fastTimings();
        // The core ignores SIGTERM, so the disconnect waits the full 600 ms before killing it; the
        // 550 ms bound allows for early timers.
        timings.stopWait = 600ms;
        WindowsVpnEngine *vpn = engine(timings);
        await(vpn->connect(profileDocument()));
        const QList<qint64> cores = coreChildren();
        QCOMPARE(cores.size(), 1);
        QElapsedTimer clock;
        clock.start();
        await(vpn->disconnect());
        QVERIFY(clock.elapsed() >= 550);
        QVERIFY(!processAlive(cores.first()));
        settle();
        // Past connecting and connected, the stop reports only these two texts; the forced kill
        // adds no error.
        QCOMPARE(m_stream.events.mid(2), QStringList({"disconnecting", "disconnected"}));
    }

    void destroyingTheEngineEndsTheCore() {
        WindowsVpnEngine *vpn = engine();
        await(vpn->connect(profileDocument()));
        const QList<qint64> cores = coreChildren();
        QCOMPARE(cores.size(), 1);
        // Destroying the engine ends its core at once, with nothing awaited, and removes its
        // session folder.
        m_engine.reset();
        QVERIFY(!processAlive(cores.first()));
        QCOMPARE(sessionDirs(), QStringList());
    }

    void startsTheCoreThroughTheLauncher() {
        // The core path is not looked at: the launcher knows its own core.
        WindowsVpnEngine *vpn = engineWithLauncher(passingLauncher());
        await(vpn->connect(profileDocument()));
        settle();
        QCOMPARE(m_stream.events, QStringList({"connecting", "connected"}));
        // The launcher ran the core with the run command.
        QCOMPARE(coreChildren(QStringLiteral("run")).size(), 1);
        await(vpn->disconnect());
        QVERIFY(coreChildren().isEmpty());
    }

    void launcherRefusals_data() {
        // Each row's launcher script exits with a code the engine turns into its own message,
        // except exit 1, where the core's failure is reported as usual; a launcher that is not
        // executable gets the same message as exit 65.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("onStream");
        const QByteArray notInGroup =
            "Your account may not start the VPN core: add your account "
            "to the group corvane-vpn (sudo adduser $USER corvane-vpn), "
            "then sign in again.";
        QTest::newRow("not allowed to start it")
            << QByteArray("exit 0") << false << QString::fromUtf8(notInGroup) << false;
        QTest::newRow("refused: not in the group")
            << QByteArray("exit 65") << true << QString::fromUtf8(notInGroup) << false;
        // Exit 66 maps to the not-installed message; only its beginning is compared.
        QTest::newRow("no core")
            << QByteArray("echo 'corvane-core-launcher: no tunnel core' >&2; exit 66") << true
            << "The VPN core is not installed: download sing-box from its project's releases "
               "and put the program at /usr/lib/corvane-vpn/sing-box, owned by root and "
               "writable by root only."
            << false;
        QTest::newRow("core not root's") << QByteArray("exit 67") << true
                                         << "The VPN core is not safe to start with network "
                                            "rights: /usr/lib/corvane-vpn/sing-box and the "
                                            "folders above it"
                                         << false;
        QTest::newRow("bad settings file")
            << QByteArray("exit 70") << true
            << "The core launcher's settings file /etc/corvane-vpn/core-launcher.conf" << false;
        // The check needs no rights; a launcher that lost them refuses the
        // run, and the start fails with that instead of a generic stop.
        QTest::newRow("capabilities lost at the run")
            << QByteArray("[ \"$1\" = run ] && exit 68\nexec \"" +
                          QFile::encodeName(standInCorePath()) + "\" \"$@\"")
            << true
            << "The VPN core launcher has lost its network rights: reinstall the package (sudo "
               "apt-get install --reinstall corvane-vpn)."
            << true;
        // 69 is also what passingLauncher exits with when its parent variable does not match; the
        // message names the code.
        QTest::newRow("parent gone") << QByteArray("exit 69") << true
                                     << "The VPN core launcher could not start the core (code "
                                        "69)"
                                     << false;
        // A core that ran and failed keeps its own message.
        QTest::newRow("the core's own failure")
            << QByteArray("exit 1") << true
            << "FormatException: Конфигурация VPN не подходит движку. Обновите приложение."
            << false;
    }

    void launcherRefusals() {
        QFETCH(QByteArray, body);
        QFETCH(bool, executable);
        QFETCH(QString, expected);
        QFETCH(bool, onStream);
        // A new engine per row, using this row's script as its launcher.
        WindowsVpnEngine *vpn = engineWithLauncher(fakeLauncher(body, executable));
        const QString raised = raisedText([&] { await(vpn->connect(profileDocument())); });
        QVERIFY2(raised.startsWith(expected), qPrintable(raised));
        settle();
        QCOMPARE(m_stream.errors(),
                 onStream ? QStringList{QStringLiteral("error: ") + raised} : QStringList());
        QVERIFY(!m_stream.events.contains(QStringLiteral("connected")));
        QCOMPARE(sessionDirs(), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(coreChildren().isEmpty(), 3000);
    }

    void coreInfoForTheDoctor_data() {
        QTest::addColumn<int>("launcher");  // 0 none, 1 passing, 2 exit code, 3 not executable
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("coreThere");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");  // the version, or the start of the problem
        using State = CoreInfo::State;
        // With no launcher the core path is run directly and its version text returned.
        QTest::newRow("the core beside us")
            << 0 << 0 << true << int(State::Installed) << "1.13.2 (stand-in)";
        QTest::newRow("no core") << 0 << 0 << false << int(State::Missing) << "";
        // The core path does not exist, yet the launcher finds its own core.
        QTest::newRow("through the launcher")
            << 1 << 0 << false << int(State::Installed) << "1.13.2 (stand-in)";
        // The launcher's missing-core code maps to Missing, like a missing core path.
        QTest::newRow("launcher finds no core")
            << 2 << int(launcher::kCoreMissing) << false << int(State::Missing) << "";
        QTest::newRow("launcher refuses an unsafe core")
            << 2 << int(launcher::kCoreUntrusted) << false << int(State::Unavailable)
            << "The VPN core is not safe";
        QTest::newRow("launcher not ours to start")
            << 3 << 0 << false << int(State::Unavailable) << "Your account may not start";
        // A launcher that exits 0 without printing a version leaves the state Unavailable.
        QTest::newRow("a core that tells no version")
            << 2 << 0 << false << int(State::Unavailable) << "the core does not tell";
    }

    void coreInfoForTheDoctor() {
        QFETCH(int, launcher);
        QFETCH(int, exitCode);
        QFETCH(bool, coreThere);
        QFETCH(int, state);
        QFETCH(QString, text);
        // When coreThere is false, the path names a file that does not exist in the data folder.
        const QString core = coreThere ? standInCorePath() : m_data->filePath("no-core");
        // Stays empty when the row uses no launcher.
        QString launcherPath;
        if (launcher == 1) {
            launcherPath = passingLauncher();
        } else if (launcher == 2) {
            launcherPath = fakeLauncher("exit " + QByteArray::number(exitCode));
        } else if (launcher == 3) {
            launcherPath = fakeLauncher("exit 0", false);
        }
        const CoreInfo info = await(readCoreInfo(core, launcherPath));
        QCOMPARE(int(info.state), state);
        // A version is compared only for an installed core; otherwise the problem text is checked,
        // and for a missing core it must be empty.
        if (info.state == CoreInfo::State::Installed) {
            QCOMPARE(info.version, text);
        } else if (text.isEmpty()) {
            // A missing core is said by its state alone.
            QVERIFY2(info.problem.isEmpty(), qPrintable(info.problem));
        } else {
            QVERIFY2(info.problem.startsWith(text), qPrintable(info.problem));
        }
    }
};

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDesktopVpnEngine)
#include "tst_desktop_vpn_engine.moc"
