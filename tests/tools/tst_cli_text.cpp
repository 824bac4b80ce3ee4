// The corvane command's text sub-commands, run as a real process.
#include <QTest>

#include "core/config/app_version.h"
#include "fixtures/cli_process.h"
#include "fixtures/test_support.h"

using namespace corvane;

namespace {
const test::Environment kDnsHosts = {{"CORVANE_DOH_ADBLOCK_HOST", "adblock.dns.test"},
                                     {"CORVANE_DOH_GENERAL_HOST", "general.dns.test"}};

using Run = test::CliRun;

// The DNS hosts of the documents are fixed so that the output can be checked.
Run runCli(const QStringList &arguments, const QByteArray &input = QByteArray()) {
    // input is fed to the process's standard input, which redact reads; it is empty by default.
    return test::runCli(arguments, kDnsHosts, input);
}

// A VLESS link whose user part is UUID-shaped, which config accepts. The failure test swaps in
// "bad" to get a refusal.
const QString kUri = "vless://0f8e3d1a-1111-2222-3333-444455556666@example.com:443";
}  // namespace

class CliTextTest : public QObject {
    Q_OBJECT

private slots:
    void configPrintsDocument() {
        const Run run = runCli({"config", kUri});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.endsWith("}\n"));
        QVERIFY(run.out.contains(R"("server":"adblock.dns.test")"));
        // The document starts with the log block followed by dns, written compactly in that order,
        // so a change to key order or whitespace in the writer breaks this check.
        QVERIFY(run.out.startsWith(R"({"log":{"level":"warn","timestamp":true},"dns":)"));
    }

    void configOptions() {
        const Run off = runCli({"config", "--ad-blocker=off", kUri});
        QCOMPARE(off.exitCode, 0);
        QVERIFY(off.out.contains(R"("server":"general.dns.test")"));
        const Run login = runCli({"config", "--login", kUri});
        QCOMPARE(login.exitCode, 0);
        // With --login the DNS section must hold this exact compact run: final dns-direct, an
        // IPv4-only strategy, an independent cache and an empty rules list.
        QVERIFY(login.out.contains(
            R"("final":"dns-direct","strategy":"ipv4_only","independent_cache":true,"rules":[])"));
    }

    void configFailurePrintsDisplayText() {
        const Run run = runCli({"config", "vless://bad@example.com:443"});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        // The message is compared in full after UTF-8 decoding, so its Russian text must be
        // printed as UTF-8.
        QCOMPARE(QString::fromUtf8(run.err),
                 QStringLiteral("FormatException: Некорректный идентификатор в ключе VLESS.\n"));
    }

    // Every row is a usage error: no command, an unknown one, a missing or extra positional
    // argument, a bad, unknown or repeated switch, options with no command after them, redact
    // given an argument, and --ru given a value.
    void badArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"fly"};
        QTest::newRow("config without uri") << QStringList{"config"};
        QTest::newRow("config bad switch") << QStringList{"config", "--ad-blocker=maybe", kUri};
        QTest::newRow("config two uris") << QStringList{"config", kUri, kUri};
        QTest::newRow("advise without text") << QStringList{"advise"};
        QTest::newRow("redact with argument") << QStringList{"redact", "x"};
        QTest::newRow("unknown program option") << QStringList{"--fast"};
        QTest::newRow("program option without command") << QStringList{"--", "--help"};
        QTest::newRow("config unknown option") << QStringList{"config", "--fast", kUri};
        QTest::newRow("config option twice") << QStringList{"config", "--login", "--login", kUri};
        QTest::newRow("advise option without value") << QStringList{"advise", "--ru=yes", "401"};
    }

    void badArguments() {
        QFETCH(QStringList, arguments);
        const Run run = runCli(arguments);
        QCOMPARE(run.exitCode, 64);
        // Only the common prefix is checked, since some rows have no command for the usage line to
        // name.
        QVERIFY(run.err.startsWith("usage: corvane"));
        QVERIFY(run.out.isEmpty());
    }

    // Nothing at all is a usage error too: the usage, with every command,
    // goes to standard error.
    void missingCommand() {
        const Run run = runCli({});
        QCOMPARE(run.exitCode, 64);
        QVERIFY(run.out.isEmpty());
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.startsWith("usage: corvane COMMAND [ARGS]\n"), qPrintable(err));
        // The command list shows the connect line with every switch, indented by two spaces.
        QVERIFY(err.contains("\n  connect [--core PATH] [--login] [--ad-blocker=on|off] LINK\n"));
        QVERIFY(err.contains("a command is missing"));
    }

    void programHelp() {
        const Run run = runCli({"--help"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.isEmpty());
        const QString out = QString::fromUtf8(run.out);
        QVERIFY2(out.startsWith("usage: corvane COMMAND [ARGS]\n"), qPrintable(out));
        // Fragments the program help must contain: the config and up usage lines, the version
        // switch, and the hint that each command has its own --help.
        for (const char *line :
             {"  config [--ad-blocker=on|off] [--login] URI\n",
              "  up [--core PATH] [--region ID]\n", "-v, --version", "corvane COMMAND --help"}) {
            QVERIFY2(out.contains(QLatin1String(line)), line);
        }
    }

    void commandHelp_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("config") << QStringList{"config", "--help"}
                                << "usage: corvane config [--ad-blocker=on|off] [--login] URI"
                                << QStringList{"--ad-blocker <on|off>", "--login", "URI"};
        // -h placed after a positional argument still prints help, so help is recognised anywhere
        // in the argument list, not only first.
        QTest::newRow("connect, short, after an argument")
            << QStringList{"connect", kUri, "-h"}
            << "usage: corvane connect [--core PATH] [--login] [--ad-blocker=on|off] LINK"
            << QStringList{"--core <PATH>", "--login", "--ad-blocker <on|off>"};
        QTest::newRow("parse-key")
            << QStringList{"parse-key", "--help"} << "usage: corvane parse-key [--name NAME] LINK"
            << QStringList{"--name <NAME>"};
        QTest::newRow("login") << QStringList{"login", "--help"}
                               << "usage: corvane login --email ADDRESS | --telegram USER"
                               << QStringList{"--email <ADDRESS>", "--telegram <USER>"};
        QTest::newRow("up") << QStringList{"up", "--help"}
                            << "usage: corvane up [--core PATH] [--region ID]"
                            << QStringList{"--core <PATH>", "--region <ID>"};
        // whoami takes no arguments, so its help lists nothing but --help.
        QTest::newRow("whoami") << QStringList{"whoami", "--help"} << "usage: corvane whoami"
                                << QStringList{"--help"};
    }

    // Help goes to standard output and ends the command before it does
    // anything.
    void commandHelp() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, usage);
        QFETCH(QStringList, options);
        const Run run = runCli(arguments);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.isEmpty());
        const QString out = QString::fromUtf8(run.out);
        QVERIFY2(out.startsWith(usage + "\n"), qPrintable(out));
        for (const QString &option : options) {
            QVERIFY2(out.contains(option), qPrintable(option));
        }
    }

    void version() {
        const Run run = runCli({"--version"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.isEmpty());
        // The version output is the program name, a space, appVersion() and a newline; the next
        // check makes sure that version has at least one dot.
        QCOMPARE(QString::fromUtf8(run.out), QStringLiteral("corvane %1\n").arg(appVersion()));
        QVERIFY(appVersion().contains('.'));
    }

    void redactReadsAllInput() {
        // Two lines: a bearer token, and a VLESS link embedded mid-line. redact reads to the end
        // of input and keeps the text around each match.
        const QByteArray input = "line one Bearer abc\nvless://x@y:1 end\n";
        const Run run = runCli({"redact"}, input);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("line one Bearer [hidden]\n[VPN profile hidden] end\n"));
    }

    void advise() {
        // advise maps an error text to a hint: a TimeoutException gets the English timeout advice,
        // and --ru with "401" gets the Russian sign-in advice.
        const Run english = runCli({"advise", "TimeoutException: x"});
        QCOMPARE(english.exitCode, 0);
        QCOMPARE(english.out, QByteArray("The server did not respond in time. Check your internet "
                                         "or choose another region.\n"));
        const Run russian = runCli({"advise", "--ru", "401"});
        QCOMPARE(QString::fromUtf8(russian.out),
                 QStringLiteral("Войдите в аккаунт заново и повторите подключение.\n"));
    }
};

QTEST_GUILESS_MAIN(CliTextTest)
#include "tst_cli_text.moc"
