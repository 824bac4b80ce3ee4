// "corvane connect" with share links of other providers: VMess, Trojan and
// Shadowsocks links run through the stand-in core like a VLESS profile.
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "core/json/ordered_json.h"
#include "fixtures/cli_process.h"
#include "fixtures/core_fixture.h"
#include "fixtures/test_support.h"

#ifdef Q_OS_UNIX
#include <csignal>
#endif

using namespace corvane;
using namespace corvane::test;

namespace {

QString vmessLink() {
    // A VMess link carries its settings as JSON, encoded as base64url without padding after the
    // scheme.
    const QByteArray payload(
        "{\"v\":\"2\",\"ps\":\"VM\",\"add\":\"vm.example.com\",\"port\":443,\"id\":\"0b7d5a1e-"
        "3c1f-4e0a-9d55-2f3a4b5c6d7e\",\"aid\":\"0\",\"net\":\"ws\",\"path\":\"/ray\","
        "\"tls\":\"tls\",\"sni\":\"vm.example.com\"}");
    return QStringLiteral("vmess://") +
           QString::fromLatin1(
               payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace

class TestCliConnectKeys : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CliWorkspace> m_workspace;
    std::unique_ptr<CliSession> m_cli;

    void start(const QStringList &arguments) {
        m_cli = std::make_unique<CliSession>();
        QVERIFY(m_cli->start(arguments, m_workspace->environment()));
    }

    // The proxy outbound of the running session's configuration.
    JsonObject runningOutbound() const {
        // Looks for config.json in any subfolder of the data path and takes the first match found.
        // It returns an empty object when there is no file or it cannot be opened.
        QDirIterator it(m_workspace->dataPath(), {QStringLiteral("config.json")}, QDir::Files,
                        QDirIterator::Subdirectories);
        if (!it.hasNext()) {
            return {};
        }
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        // The proxy outbound is taken as the first entry of the outbounds array.
        return parseJson(file.readAll())
            .toObject()
            .value(QStringLiteral("outbounds"))
            .toArray()
            .at(0)
            .toObject();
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

    void connectsWithAnyLink_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("server");
        // Each row gives a link and the outbound type and server the generated configuration must
        // contain.
        QTest::newRow("vmess") << vmessLink() << "vmess"
                               << "vm.example.com";
        QTest::newRow("trojan") << "trojan://secret@tr.example.com:443?sni=tr.example.com#T"
                                << "trojan"
                                << "tr.example.com";
        QTest::newRow("shadowsocks") << "ss://YWVzLTI1Ni1nY206cGE6c3M@ss.example.com:8388#S"
                                     << "shadowsocks"
                                     << "ss.example.com";
    }

    void connectsWithAnyLink() {
        QFETCH(QString, link);
        QFETCH(QString, type);
        QFETCH(QString, server);
        start({QStringLiteral("connect"), QStringLiteral("--core"), standInCorePath(), link});
        // The wait is 15 s because each link type must be parsed and its configuration built
        // before the core starts.
        QTRY_VERIFY_WITH_TIMEOUT(m_cli->out().contains("connected\n"), 15000);
        QVERIFY2(m_cli->out().startsWith("connecting\nconnected\n"), m_cli->out().constData());
        // The configuration is read while the session runs, since its session folder is removed on
        // a clean stop.
        const JsonObject outbound = runningOutbound();
        QCOMPARE(outbound.value(QStringLiteral("type")).toString(), type);
        QCOMPARE(outbound.value(QStringLiteral("server")).toString(), server);

#ifdef Q_OS_UNIX
        ::kill(static_cast<pid_t>(m_cli->processId()), SIGTERM);
        // The stop is sent only on Unix systems. There it must end with code 0 and an empty
        // stderr.
        QVERIFY(m_cli->process().waitForFinished(10000));
        QCOMPARE(m_cli->process().exitCode(), 0);
        QCOMPARE(m_cli->err(), QByteArray());
#endif
    }

    void refusesBadLinks_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        // Each row expects exit code 2 and exactly one error line, of the parser's own exception
        // type and message.
        QTest::newRow("broken shadowsocks")
            << QStringList{"connect", "ss://"}
            << "error: VpnKeyParseException: SS: invalid format method:pass@host:port\n";
        // --login accepts only VLESS links, even when the other link would parse.
        QTest::newRow("sign-in tunnel needs vless")
            << QStringList{"connect", "--login", "trojan://secret@tr.example.com:443"}
            << "error: FormatException: The sign-in tunnel needs a VLESS link\n";
        QTest::newRow("vless keeps its own messages")
            << QStringList{"connect", "vless://not-a-uuid@example.com:443"}
            << QStringLiteral(
                   "error: FormatException: Некорректный идентификатор в ключе VLESS.\n");
    }

    void refusesBadLinks() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        start(arguments);
        QVERIFY(m_cli->process().waitForFinished(10000));
        QCOMPARE(m_cli->process().exitCode(), 2);
        QCOMPARE(QString::fromUtf8(m_cli->err()), expected);
        // A refused link prints nothing on stdout, not even the connecting line.
        QCOMPARE(m_cli->out(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestCliConnectKeys)
#include "tst_cli_connect_keys.moc"
