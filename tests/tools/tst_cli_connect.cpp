// "corvane connect" as a user runs it: a real command-line process with the
// stand-in core, stopped by signals, and killed outright.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "fixtures/cli_process.h"
#include "fixtures/core_fixture.h"
#include "fixtures/test_support.h"

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

using namespace corvane::test;

namespace {

// The profile that every connect run uses. badArguments puts it after a bad option, so only the
// option is at fault.
const QString kProfile = QStringLiteral(
    "vless://0b7d5a1e-3c1f-4e0a-9d55-2f3a4b5c6d7e@example.com:443?security=reality&"
    "pbk=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA&sid=ab&sni=example.com&fp=chrome&type=tcp#x");

}  // namespace

class TestCliConnect : public QObject {
    Q_OBJECT

private:
    // Both are made fresh for each test. cleanup resets the session before the workspace.
    std::unique_ptr<CliWorkspace> m_workspace;
    std::unique_ptr<CliSession> m_cli;

    void start(const QStringList &arguments, const Environment &extra = {},
               bool ownProcessGroup = false, const QString &workingDirectory = QString()) {
        // The workspace's variables come first, and the test's extra entries are appended after
        // them.
        Environment environment = m_workspace->environment();
        environment.append(extra);
        m_cli = std::make_unique<CliSession>();
        // An empty working directory leaves the child in the test's own current directory.
        m_cli->process().setWorkingDirectory(workingDirectory);
        // A failed QVERIFY here only returns from this helper. The calling test goes on and then
        // fails on m_cli's first use or check.
        QVERIFY(m_cli->start(arguments, environment, ownProcessGroup));
    }

    // The state lines printed so far, without the statistics lines.
    QByteArrayList stateLines() {
        QByteArrayList states;
        // Statistics lines start with upload_bytes=, and every other non-empty line is a state
        // line.
        for (const QByteArray &line : m_cli->out().split('\n')) {
            if (!line.isEmpty() && !line.startsWith("upload_bytes=")) {
                states.append(line);
            }
        }
        return states;
    }

    QStringList sessionDirs() const { return m_workspace->sessionDirs(); }

    QList<qint64> cores() const {
        // Only children of the command whose name matches the core executable are counted.
        return childProcesses(m_cli->processId(), QStringLiteral("sing-box"));
    }

private slots:
    void init() {
        m_workspace = std::make_unique<CliWorkspace>();
        QVERIFY(m_workspace->ready());
    }

    void cleanup() {
        m_cli.reset();
        m_workspace.reset();
    }

    void stopsCleanlyOnSignal_data() {
        QTest::addColumn<int>("signalNumber");
        // Sent to the whole process group, as Ctrl-C in a terminal is: the
        // core must not get it and die before the program stops it.
        QTest::addColumn<bool>("wholeGroup");
        // The first two rows signal the command alone. The third signals its whole process group.
        QTest::newRow("SIGINT") << int(SIGINT) << false;
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("Ctrl-C in a terminal") << int(SIGINT) << true;
    }

    void stopsCleanlyOnSignal() {
        QFETCH(int, signalNumber);
        QFETCH(bool, wholeGroup);
        start({QStringLiteral("connect"), QStringLiteral("--core"), standInCorePath(), kProfile},
              {{QStringLiteral("STANDIN_TRAFFIC_RATE"), QStringLiteral("100000")}}, wholeGroup);
        // download_speed must be at least 1, so a match proves traffic is flowing, not merely that
        // a statistics line was printed. The traffic rate variable set above is what makes the
        // core report it.
        static const QRegularExpression statsLine(QStringLiteral(
            "\nupload_bytes=\\d+ download_bytes=\\d+ upload_speed=\\d+ download_speed=[1-9]\\d* "
            "duration_seconds=\\d+\n"));
        QTRY_VERIFY_WITH_TIMEOUT(statsLine.match(QString::fromUtf8(m_cli->out())).hasMatch(),
                                 10000);
        // The first two state lines must come before any statistics.
        QVERIFY2(m_cli->out().startsWith("connecting\nconnected\n"), m_cli->out().constData());
        const QList<qint64> running = cores();
        QCOMPARE(running.size(), 1);
        // While connected there is exactly one core and one session folder. Both must be gone
        // after the stop.
        QCOMPARE(sessionDirs().size(), 1);

        const pid_t pid = static_cast<pid_t>(m_cli->processId());
        // Out of the program's process group, the core never gets the
        // terminal's Ctrl-C itself: the program stops it.
        QVERIFY(::getpgid(static_cast<pid_t>(running.first())) != ::getpgid(pid));
        ::kill(wholeGroup ? -pid : pid, signalNumber);
        QVERIFY(m_cli->process().waitForFinished(10000));
        // For every row, a normal exit with code 0 and an empty stderr count as a clean stop.
        QCOMPARE(m_cli->process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_cli->process().exitCode(), 0);
        // The command prints disconnecting and disconnected before it exits.
        QCOMPARE(stateLines(),
                 QByteArrayList({"connecting", "connected", "disconnecting", "disconnected"}));
        QCOMPARE(m_cli->err(), QByteArray());
        // The core must be gone and its session folder removed, whichever signal arrived.
        QVERIFY(!processAlive(running.first()));
        QCOMPARE(sessionDirs(), QStringList());
    }

    void failedStartExitsWithOne_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no traffic") << "STANDIN_PROBE_FAIL"
                                    << "error: Bad state: Сервер не передаёт трафик. Проверьте "
                                       "сеть или выберите другую страну.\n";
        QTest::newRow("check fails") << "STANDIN_CHECK_FAIL"
                                     << "error: FormatException: Конфигурация VPN не подходит "
                                        "движку. Обновите приложение.\n";
    }

    void failedStartExitsWithOne() {
        QFETCH(QString, variable);
        QFETCH(QString, expected);
        start({QStringLiteral("connect"), QStringLiteral("--core"), standInCorePath(), kProfile},
              {{variable, QStringLiteral("1")}});
        // The command exits on its own, with no signal, within 15 s.
        QVERIFY(m_cli->process().waitForFinished(15000));
        QCOMPARE(m_cli->process().exitCode(), 1);
        // Printed once, although the state stream and the start both carry it.
        QCOMPARE(QString::fromUtf8(m_cli->err()), expected);
        // A failed start leaves no session folder behind.
        QCOMPARE(sessionDirs(), QStringList());
    }

    void badArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // Usage errors exit with 64. A well-formed argument that is not a profile link exits with
        // 2.
        QTest::newRow("no link") << QStringList{"connect"} << 64;
        QTest::newRow("unknown option") << QStringList{"connect", "--fast", kProfile} << 64;
        QTest::newRow("bad ad-blocker")
            << QStringList{"connect", "--ad-blocker=maybe", kProfile} << 64;
        QTest::newRow("not a profile") << QStringList{"connect", "https://example.com"} << 2;
    }

    void badArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        start(arguments);
        QVERIFY(m_cli->process().waitForFinished(10000));
        QCOMPARE(m_cli->process().exitCode(), exitCode);
    }

    // The core runs in its session folder; a relative --core still names the
    // file as seen from where the command was started.
    void relativeCorePath() {
        // The command starts one folder above the core's own folder, so the relative path differs
        // from a bare file name and must be resolved against this folder.
        const QString workingDirectory = QFileInfo(standInCorePath()).absolutePath() + "/..";
        const QString relative = QDir(workingDirectory).relativeFilePath(standInCorePath());
        QVERIFY(QDir::isRelativePath(relative));
        start({QStringLiteral("connect"), QStringLiteral("--core"), relative, kProfile}, {}, false,
              workingDirectory);
        // The wait also stops when the process has exited, so a failed start reports its stderr at
        // once instead of running out the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(m_cli->out().contains("connected\n") ||
                                     m_cli->process().state() == QProcess::NotRunning,
                                 10000);
        // On failure the message shows stderr, which is where a wrong core path would be reported.
        QVERIFY2(m_cli->out().startsWith("connecting\nconnected\n"), m_cli->err().constData());
        // Exactly one core runs, found through the relative path.
        QCOMPARE(cores().size(), 1);
        ::kill(static_cast<pid_t>(m_cli->processId()), SIGTERM);
        QVERIFY(m_cli->process().waitForFinished(10000));
        QCOMPARE(m_cli->process().exitCode(), 0);
        QCOMPARE(m_cli->err(), QByteArray());
    }

    void coreDiesWithAKilledApplication() {
#ifndef Q_OS_LINUX
        QSKIP("The parent-death signal is Linux only");
#endif
#ifdef Q_OS_LINUX
        // Orphans of the killed command become our children, so the test can
        // reap the core instead of leaving a zombie behind.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
        // No own process group here, so only the command is killed and the core gets no signal
        // from the test.
        start({QStringLiteral("connect"), QStringLiteral("--core"), standInCorePath(), kProfile});
        QTRY_VERIFY_WITH_TIMEOUT(m_cli->out().contains("connected\n"), 10000);
        const QList<qint64> running = cores();
        // The core's process id is taken while the command still runs.
        QCOMPARE(running.size(), 1);

        m_cli->process().kill();  // SIGKILL: no handler of ours runs
        QVERIFY(m_cli->process().waitForFinished(5000));
        // waitpid with WNOHANG reaps the core if it has already exited, so it does not linger as a
        // zombie while processAlive checks it.
        const auto gone = [pid = static_cast<pid_t>(running.first())] {
            ::waitpid(pid, nullptr, WNOHANG);
            return !processAlive(pid);
        };
        // The core gets up to 2 s to exit after its parent is killed.
        QTRY_VERIFY_WITH_TIMEOUT(gone(), 2000);
    }
};

QTEST_GUILESS_MAIN(TestCliConnect)
#include "tst_cli_connect.moc"
