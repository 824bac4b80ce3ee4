// corvane login / verify / whoami / logout against the service fake, with
// the application's real secure store (run inside a throw-away keyring).
#include <QTemporaryDir>
#include <QTest>

#include "fixtures/cli_process.h"
#include "fixtures/service_fake_fixture.h"
#include "fixtures/test_support.h"

using namespace corvane;
using fake::DemoWorld;

class CliAuthTest : public QObject {
    Q_OBJECT

    test::ServiceFakeFixture m_fixture;
    // The data folder is given to every run as XDG_DATA_HOME. A session stored by one run is seen
    // by the next, across all tests in this class.
    QTemporaryDir m_home;

    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // The fake answers from this process, whose event loop runs meanwhile;
    // the store is this test's own.
    Run cli(const QStringList &arguments, const QByteArray &input = {}) {
        // Each call starts a new process. The base URL points it at the fixture's server, whose
        // answers come from this process's event loop while the command runs.
        const test::CliRun run = test::runCli(arguments,
                                              {{"CORVANE_API_BASE_URL", m_fixture.apiBaseUrl()},
                                               {"XDG_DATA_HOME", m_home.filePath("data")}},
                                              input, 60000);
        // Output is decoded as UTF-8 so that the Russian error messages compare as text.
        return {run.exitCode, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
    }

private slots:
    void initTestCase() {
        QVERIFY(m_fixture.listening());
        QVERIFY(m_home.isValid());
        // The fixed code makes 123456 the code that verify must send. Any other code, such as
        // 000000, is refused.
        m_fixture.service.world().setFixedCode(QStringLiteral("123456"));
    }

    void emailSessionRoundTrip() {
        Run run = cli({"whoami"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("signed out\n"));

        // The password is read from standard input as one line. A wrong one exits with 1 and
        // prints the message on stderr.
        run = cli({"login", "--email", DemoWorld::demoEmail()}, "wrong-password\n");
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QStringLiteral("Неверный email или пароль.\n"));

        run = cli({"login", "--email", DemoWorld::demoEmail()},
                  DemoWorld::demoPassword().toUtf8() + "\n");
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("Signed in."), qPrintable(run.err));

        run = cli({"whoami"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out != QStringLiteral("signed out\n"));
        QVERIFY(run.out.contains("days left"));

        // Logging out restores the signed-out state that the next whoami checks, and leaves the
        // shared folder signed out for later tests.
        run = cli({"logout"});
        QCOMPARE(run.exitCode, 0);
        run = cli({"whoami"});
        QCOMPARE(run.out, QStringLiteral("signed out\n"));
    }

    void telegramSignIn() {
        Run run = cli({"login", "--telegram", DemoWorld::demoTelegram()});
        QCOMPARE(run.exitCode, 0);
        run = cli({"verify", "--telegram", DemoWorld::demoTelegram(), "000000"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QStringLiteral("Неверный код подтверждения.\n"));
        run = cli({"verify", "--telegram", DemoWorld::demoTelegram(), "123456"});
        QCOMPARE(run.exitCode, 0);
        run = cli({"whoami"});
        QVERIFY(run.out != QStringLiteral("signed out\n"));
        // The logout also leaves the shared store signed out after this test.
        QCOMPARE(cli({"logout"}).exitCode, 0);
    }

    void badArguments() {
        // Each usage error exits with 64: a missing method, an unknown method, a missing code and
        // an extra argument.
        QCOMPARE(cli({"login"}).exitCode, 64);
        QCOMPARE(cli({"login", "--sms", "x"}).exitCode, 64);
        QCOMPARE(cli({"verify", "--telegram", "x"}).exitCode, 64);
        QCOMPARE(cli({"whoami", "extra"}).exitCode, 64);
    }
};

QTEST_GUILESS_MAIN(CliAuthTest)
#include "tst_cli_auth.moc"
