/*
 * Checks the sing-box document that the Windows config builders make from a VLESS link or a ready
 * outbound, compared as exact compact JSON text. initTestCase sets the two DoH host variables
 * before any build runs. The ad-blocker flag picks which host the dns-proxy server uses. The login
 * variant switches the DNS final server and adds empty rules. The outbound tests pin the key
 * order, that the caller's object is left unchanged, and that repeated builds give equal results.
 */
#include <QTest>

#include "core/errors/errors.h"
#include "core/json/ordered_json.h"
#include "features/vpn/services/vless_outbound.h"
#include "features/vpn/services/windows_config.h"

using namespace corvane;

namespace {
const QString kUri =
    "vless://"
    "0f8e3d1a-1111-2222-3333-444455556666@example.com:443?security=reality&pbk=K&sni=s.example";
// The outbound expected from kUri: the uTLS chrome fingerprint and the empty short_id are not in
// the link, so this string also pins those defaults.
const QString kOutbound =
    R"({"type":"vless","tag":"proxy","server":"example.com","server_port":443,"uuid":"0f8e3d1a-1111-2222-3333-444455556666","tls":{"enabled":true,"server_name":"s.example","utls":{"enabled":true,"fingerprint":"chrome"},"reality":{"enabled":true,"public_key":"K","short_id":""}},"domain_resolver":"dns-direct"})";

// The DoH host goes into %1, the outbound into %2 and the rest of the dns object after "servers"
// into %3; a single multi-argument arg() call fills them by number, not by the order of the
// arguments.
QString document(const QString &outbound, const QString &dohHost, const QString &dnsTail) {
    return QStringLiteral(
               R"({"log":{"level":"warn","timestamp":true},"dns":{"servers":[{"type":"https","tag":"dns-proxy","server":"%1","domain_resolver":"dns-direct","detour":"proxy"},{"type":"udp","tag":"dns-direct","server":"1.1.1.1"}],%3},"inbounds":[{"type":"tun","tag":"tun-in","interface_name":"CorvaneVPN","address":["172.19.0.1/30","fdfe:dcba:9876::1/126"],"mtu":1500,"auto_route":true,"strict_route":true,"stack":"mixed"}],"outbounds":[%2,{"type":"direct","tag":"direct"}],"route":{"rules":[{"action":"sniff"},{"protocol":"dns","action":"hijack-dns"},{"ip_is_private":true,"outbound":"direct"}],"final":"proxy","auto_detect_interface":true,"default_domain_resolver":"dns-direct"}})")
        .arg(dohHost, outbound, dnsTail);
}

const QString kNormalDns = R"("final":"dns-proxy","strategy":"ipv4_only","independent_cache":true)";
}  // namespace

class WindowsConfigTest : public QObject {
    Q_OBJECT

private slots:
    // These hosts must be in place before the first build, because each expected document names
    // them as the dns-proxy server.
    void initTestCase() {
        qputenv("CORVANE_DOH_ADBLOCK_HOST", "adblock.dns.test");
        qputenv("CORVANE_DOH_GENERAL_HOST", "general.dns.test");
    }

    void wholeDocumentWithAdBlocker() {
        QCOMPARE(QString::fromUtf8(buildWindowsConfig(kUri, true)),
                 document(kOutbound, "adblock.dns.test", kNormalDns));
    }

    void adBlockerOffChangesOnlyResolver() {
        QCOMPARE(QString::fromUtf8(buildWindowsConfig(kUri, false)),
                 document(kOutbound, "general.dns.test", kNormalDns));
    }

    // The login document points DNS final at dns-direct instead of dns-proxy and adds an empty
    // rules array; the tun inbound and route stay the same.
    void loginVariant() {
        const QString expectedDns =
            R"("final":"dns-direct","strategy":"ipv4_only","independent_cache":true,"rules":[])";
        QCOMPARE(QString::fromUtf8(buildWindowsLoginConfig(kUri)),
                 document(kOutbound, "general.dns.test", expectedDns));
    }

    // Both entry points must surface the parser's FormatError unchanged, message included, for an
    // identifier like "bad".
    void formatErrorPassesThrough() {
        for (const bool login : {false, true}) {
            try {
                login ? buildWindowsLoginConfig("vless://bad@h:1")
                      : buildWindowsConfig("vless://bad@h:1", true);
                QFAIL("no error raised");
            } catch (const FormatError &error) {
                QCOMPARE(error.message(),
                         QStringLiteral("Некорректный идентификатор в ключе VLESS."));
            }
        }
    }

    // Missing keys are appended after the caller's keys, tag before domain_resolver.
    void outboundWithoutTagGetsTagBeforeResolver() {
        const JsonObject outbound{{"type", "trojan"}, {"server", "h"}};
        const JsonObject config = buildWindowsConfigFromOutbound(outbound, true);
        const JsonObject &proxy = config.value("outbounds").toArray().at(0).toObject();
        QCOMPARE(
            toCompactJson(proxy),
            QByteArray(
                R"({"type":"trojan","server":"h","tag":"proxy","domain_resolver":"dns-direct"})"));
    }

    // Keys already present keep their position but get the builder's values: "mine" becomes
    // "proxy" and "other" becomes "dns-direct".
    void existingKeysKeepTheirPlace() {
        const JsonObject outbound{{"domain_resolver", "other"}, {"tag", "mine"}, {"type", "x"}};
        const JsonObject config = buildWindowsConfigFromOutbound(outbound, false);
        const JsonObject &proxy = config.value("outbounds").toArray().at(0).toObject();
        QCOMPARE(toCompactJson(proxy),
                 QByteArray(R"({"domain_resolver":"dns-direct","tag":"proxy","type":"x"})"));
    }

    void callerObjectUntouchedAndRepeatable() {
        const JsonObject outbound = buildVlessOutbound(kUri);
        const QByteArray before = toCompactJson(outbound);
        const JsonObject first = buildWindowsConfigFromOutbound(outbound, true);
        const JsonObject second = buildWindowsConfigFromOutbound(outbound, true);
        QCOMPARE(toCompactJson(outbound), before);
        QVERIFY(first == second);
        // A space anywhere means the output was not written in compact form.
        QVERIFY(!toCompactJson(first).contains(' '));
    }
};

QTEST_GUILESS_MAIN(WindowsConfigTest)
#include "tst_windows_config.moc"
