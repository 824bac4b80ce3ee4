// corvane regions and corvane up as a user runs them: signed in with the
// application's own store (in a throw-away keyring), against the service
// fake, with the stand-in core.
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "fixtures/cli_process.h"
#include "fixtures/core_fixture.h"
#include "fixtures/service_fake_fixture.h"
#include "fixtures/test_support.h"

#ifdef Q_OS_UNIX
#include <csignal>
#endif

using namespace corvane;
using namespace corvane::test;
using fake::DemoWorld;

class CliUpTest : public QObject {
    Q_OBJECT

    ServiceFakeFixture m_fixture;
    // Supplies the base environment for every run and the folder whose session directories
    // sessionDirs lists.
    CliWorkspace m_workspace;

    // The workspace's environment plus CORVANE_API_BASE_URL, which points the CLI at the fake
    // service's address.
    Environment environment() const {
        Environment environment = m_workspace.environment();
        environment.append({QStringLiteral("CORVANE_API_BASE_URL"), m_fixture.apiBaseUrl()});
        return environment;
    }

    CliRun cli(const QStringList &arguments, const QByteArray &input = {}) const {
        return runCli(arguments, environment(), input, 60000);
    }

    void signIn() {
        // The password goes to standard input followed by a newline, as it would be typed at a
        // prompt. A failed sign-in shows the CLI's standard error as the failure text.
        const CliRun run =
            cli({QStringLiteral("login"), QStringLiteral("--email"), DemoWorld::demoEmail()},
                DemoWorld::demoPassword().toUtf8() + "\n");
        QVERIFY2(run.exitCode == 0, run.err.constData());
    }

    QStringList sessionDirs() const { return m_workspace.sessionDirs(); }

private slots:
    void initTestCase() {
        QVERIFY(m_fixture.listening());
        QVERIFY(m_workspace.ready());
    }

    // init signs in before every test and cleanup logs out after each one, so every test starts
    // signed in; signedOutUpFails logs out again on its own.
    void init() { signIn(); }

    void cleanup() { cli({QStringLiteral("logout")}); }

    // Active regions only, one per line: id, title and country.
    void regionsListsTheActiveOnes() {
        const CliRun run = cli({QStringLiteral("regions")});
        QCOMPARE(run.exitCode, 0);
        // Exactly four regions, in id order, with tab-separated fields, and nothing on standard
        // error.
        QCOMPARE(run.out, QByteArray("1\tFrankfurt\tDE\n2\tAmsterdam\tNL\n3\tHelsinki\tFI\n"
                                     "4\tNew York\tUS\n"));
        QCOMPARE(run.err, QByteArray());
    }

    void upConnectsTheRegionAndStopsOnSignal() {
        CliSession up;
        QVERIFY(up.start({QStringLiteral("up"), QStringLiteral("--core"), standInCorePath(),
                          QStringLiteral("--region"), QStringLiteral("3")},
                         environment()));
        // Waiting up to 20000 ms for a statistics line shows that the session is up and reporting
        // traffic. Standard error is shown if the wait fails.
        static const QRegularExpression statsLine(
            QStringLiteral("\nupload_bytes=\\d+ download_bytes=\\d+ .*duration_seconds=\\d+\n"));
        QTRY_VERIFY2_WITH_TIMEOUT(statsLine.match(QString::fromUtf8(up.out())).hasMatch(),
                                  up.err().constData(), 20000);
        QVERIFY2(up.out().contains("region: 3\n"), up.out().constData());
        QVERIFY2(up.out().contains("\nconnected\n"), up.out().constData());
        // The fake service now records region 3 as the demo account's access region, so up asked
        // the service for that region.
        QCOMPARE(m_fixture.service.world().demoAccount().accessRegionId, std::optional<qint64>(3));
        // Exactly one sing-box child process runs under the CLI.
        const QList<qint64> cores = childProcesses(up.processId(), QStringLiteral("sing-box"));
        QCOMPARE(cores.size(), 1);

        ::kill(static_cast<pid_t>(up.processId()), SIGINT);
        QVERIFY(up.process().waitForFinished(15000));
        QCOMPARE(up.process().exitCode(), 0);
        QVERIFY2(up.out().endsWith("disconnecting\ndisconnected\n"), up.out().constData());
        QCOMPARE(up.err(), QByteArray());
        QVERIFY(!processAlive(cores.first()));
        QCOMPARE(sessionDirs(), QStringList());
    }

    void badArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // Region 0 and a non-numeric region are refused values with exit 2, while an unknown
        // option or an argument to regions is a usage error with exit 64.
        QTest::newRow("region zero") << QStringList{"up", "--region", "0"} << 2;
        QTest::newRow("region not a number") << QStringList{"up", "--region=two"} << 2;
        QTest::newRow("unknown option") << QStringList{"up", "--fast"} << 64;
        QTest::newRow("regions takes nothing") << QStringList{"regions", "all"} << 64;
    }

    void badArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const CliRun run = cli(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, QByteArray());
        QVERIFY(!run.err.isEmpty());
    }

    // After logout, up fails with exit 1 and an "error: " message, and it leaves no session
    // folder.
    void signedOutUpFails() {
        QCOMPARE(cli({QStringLiteral("logout")}).exitCode, 0);
        const CliRun run = cli({QStringLiteral("up"), QStringLiteral("--core"), standInCorePath()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("error: "), run.err.constData());
        QCOMPARE(sessionDirs(), QStringList());
    }
};

QTEST_GUILESS_MAIN(CliUpTest)
#include "tst_cli_up.moc"
