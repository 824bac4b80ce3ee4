// corvane parse-key and key-config, run as a real process.
#include <QRegularExpression>
#include <QTest>

#include "core/json/ordered_json.h"
#include "fixtures/cli_process.h"
#include "fixtures/test_support.h"

using namespace corvane;

namespace {
const test::Environment kDnsHosts = {{"CORVANE_DOH_ADBLOCK_HOST", "adblock.dns.test"},
                                     {"CORVANE_DOH_GENERAL_HOST", "general.dns.test"}};

using Run = test::CliRun;

// The DNS hosts of the documents are fixed so that the output can be checked.
Run runCli(const QStringList &arguments) {
    return test::runCli(arguments, kDnsHosts);
}

// A trojan link with a websocket transport, a percent-escaped path and an SNI. Its fragment is
// percent-encoded, so the parsed name "Trojan One" shows that the fragment is decoded, while
// rawUri must keep the link exactly as given.
const QString kTrojan = "trojan://pw@t.example:443?type=ws&path=%2Fws&sni=s.example#Trojan%20One";
}  // namespace

class CliKeysTest : public QObject {
    Q_OBJECT

private slots:
    void parseKeyPrintsRecord() {
        // The link is padded with two spaces on each side, yet rawUri must still equal kTrojan, so
        // parse-key trims its argument before parsing and storing it.
        const Run run = runCli({"parse-key", "  " + kTrojan + "  "});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.isEmpty());
        QVERIFY(run.out.endsWith("}\n"));
        const JsonObject record = parseJson(run.out).toObject();
        // keys() is compared as an ordered list, which pins both the set of fields and the order
        // parse-key writes them in. Adding, removing or moving a field fails here.
        QCOMPARE(
            record.keys(),
            (QStringList{"id",   "name",     "protocol",    "server",    "port",     "rawUri",
                         "uuid", "password", "method",      "alterId",   "security", "transport",
                         "tls",  "sni",      "fingerprint", "publicKey", "shortId",  "flow",
                         "path", "host",     "serviceName", "note",      "createdAt"}));
        QCOMPARE(record.value("name").toString(), QStringLiteral("Trojan One"));
        QCOMPARE(record.value("rawUri").toString(), kTrojan);
        QCOMPARE(record.value("protocol").toString(), QStringLiteral("trojan"));
        QCOMPARE(record.value("port").toInteger(), 443);
        // A trojan record has no uuid, and the field is still written, as JSON null, rather than
        // left out.
        QVERIFY(record.value("uuid").isNull());
        // createdAt is a local time with exactly six fractional digits and no zone suffix or
        // offset after it.
        static const QRegularExpression localTime(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{6}$"));
        QVERIFY(localTime.match(record.value("createdAt").toString()).hasMatch());
    }

    void parseKeyName() {
        // Three spellings: a separate value before the link, a separate value after the link, and
        // the --name=VALUE form. Each must replace the name taken from the link's fragment.
        for (const QStringList &arguments : {QStringList{"parse-key", "--name", "Mine", kTrojan},
                                             QStringList{"parse-key", kTrojan, "--name", "Mine"},
                                             QStringList{"parse-key", "--name=Mine", kTrojan}}) {
            const Run run = runCli(arguments);
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(parseJson(run.out).toObject().value("name").toString(),
                     QStringLiteral("Mine"));
        }
    }

    // Each row pairs arguments with the whole standard-error text: the exception's type name, a
    // colon, its message and a single newline.
    void failuresPrintDisplayText_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("parse unknown scheme")
            << QStringList{"parse-key", "ftp://x"}
            << "VpnKeyParseException: Unknown protocol \"ftp\". Supported: vless://, vmess://, "
               "trojan://, ss://\n";
        QTest::newRow("parse reader error")
            << QStringList{"parse-key", "vless://u@h:x"} << "FormatException: Invalid port\n";
        QTest::newRow("config parse error") << QStringList{"key-config", "ss://"}
                                            << "VpnKeyParseException: SS: invalid format "
                                               "method:pass@host:port\n";
        // The link has a valid host and port but "u" as its user part; key-config refuses it with
        // a message in Russian.
        QTest::newRow("config strict vless")
            << QStringList{"key-config", "vless://u@h.example:443"}
            << QStringLiteral("FormatException: Некорректный идентификатор в ключе VLESS.\n");
    }

    void failuresPrintDisplayText() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const Run run = runCli(arguments);
        // Exit code 2 marks a key that could not be parsed or turned into a document, as opposed
        // to 64 for bad arguments, and nothing reaches standard output.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(QString::fromUtf8(run.err), expected);
    }

    void keyConfigPrintsDocument() {
        const Run on = runCli({"key-config", kTrojan});
        QCOMPARE(on.exitCode, 0);
        QVERIFY(on.out.endsWith("}\n"));
        const JsonObject document = parseJson(on.out).toObject();
        // Only the first outbound is compared, in compact form, so key order inside it matters.
        // The ws transport carries the decoded path "/ws", tls takes server_name from the sni
        // parameter, and domain_resolver names dns-direct.
        QCOMPARE(toCompactJson(document.value("outbounds").toArray().at(0)),
                 QByteArray("{\"type\":\"trojan\",\"tag\":\"proxy\",\"server\":\"t.example\","
                            "\"server_port\":443,\"password\":\"pw\",\"transport\":{\"type\":"
                            "\"ws\",\"path\":\"/ws\"},\"tls\":{\"enabled\":true,\"server_name\":"
                            "\"s.example\"},\"domain_resolver\":\"dns-direct\"}"));
        QVERIFY(on.out.contains("\"server\":\"adblock.dns.test\""));

        const Run off = runCli({"key-config", "--ad-blocker=off", kTrojan});
        QCOMPARE(off.exitCode, 0);
        QVERIFY(off.out.contains("\"server\":\"general.dns.test\""));
    }

    // Every row is a usage error: a missing link, --name without a value, a repeated link or
    // --name, an unknown switch, or an --ad-blocker value other than on or off.
    void badArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("parse without link") << QStringList{"parse-key"};
        QTest::newRow("parse name without value") << QStringList{"parse-key", kTrojan, "--name"};
        QTest::newRow("parse two links") << QStringList{"parse-key", kTrojan, kTrojan};
        QTest::newRow("parse two names")
            << QStringList{"parse-key", "--name", "a", "--name", "b", kTrojan};
        QTest::newRow("parse unknown switch") << QStringList{"parse-key", "--fast", kTrojan};
        QTest::newRow("config without link") << QStringList{"key-config", "--ad-blocker=on"};
        QTest::newRow("config bad switch")
            << QStringList{"key-config", "--ad-blocker=yes", kTrojan};
        QTest::newRow("config two links") << QStringList{"key-config", kTrojan, kTrojan};
    }

    void badArguments() {
        QFETCH(QStringList, arguments);
        const Run run = runCli(arguments);
        QCOMPARE(run.exitCode, 64);
        // The usage line must name the sub-command that was run, taken from the first argument.
        QVERIFY(run.err.startsWith("usage: corvane " + arguments.first().toUtf8()));
    }
};

QTEST_GUILESS_MAIN(CliKeysTest)
#include "tst_cli_keys.moc"
