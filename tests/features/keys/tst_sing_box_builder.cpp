// Outbounds for imported keys: member order and defaults per protocol, the
// transport and TLS objects, VLESS through its strict builder.
#include <QTest>

#include "features/keys/key_test_support.h"
#include "features/keys/models/external_vpn_key.h"
#include "features/keys/services/sing_box_builder.h"
#include "features/keys/services/vpn_key_parser.h"
#include "features/vpn/services/vless_outbound.h"
#include "features/vpn/services/windows_config.h"
#include "fixtures/test_support.h"

using namespace corvane;
using test::json;

namespace {

// A record from its JSON members; the required ones not given get fillers.
ExternalVpnKey record(const char *protocol, const char *members) {
    // The base supplies the required id, name, server, port and rawUri, so each row lists only the
    // members it tests; protocol comes from the argument.
    JsonObject object = test::jsonObject(
        "{'id':'k_t','name':'T','server':'srv.example',"
        "'port':443,'rawUri':'x'}");
    object.set(QStringLiteral("protocol"), QString::fromLatin1(protocol));
    // Row members are set over the base, so a row that names a base member, such as port, replaces
    // its filler.
    for (const JsonMember &member : test::jsonObject(members)) {
        object.set(member.key, member.value);
    }
    // Loading through fromJson gives the builder a record as a stored key would load, not one with
    // fields set by hand.
    return ExternalVpnKey::fromJson(object);
}

// Only the first entry of the outbounds array is returned, in compact form, so rows compare just
// the proxy outbound and not the rest of the generated document.
QByteArray proxyOutbound(const QByteArray &document) {
    const JsonValue value = parseJson(document);
    return toCompactJson(value.toObject().value("outbounds").toArray().at(0));
}

}  // namespace

// Expected outbounds are compared as whole strings, so member order is checked as well as values.
class SingBoxBuilderTest : public QObject {
    Q_OBJECT

private slots:
    void outbounds_data() {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QByteArray>("expected");

        // Every expected outbound starts with this head, with %1 taking the type. expect appends
        // the row's members and closes with domain_resolver, so each row also checks that
        // domain_resolver comes last. For example, expect("trojan", ",'password':'pw'") yields
        // type trojan, tag, server, server_port 443, password pw, then domain_resolver dns-direct.
        const QByteArray head =
            "{'type':'%1','tag':'proxy','server':'srv.example','server_port':443";
        auto expect = [&head](const char *type, const char *rest) {
            return json((QString::fromLatin1(head).arg(QLatin1String(type)).toLatin1() + rest +
                         ",'domain_resolver':'dns-direct'}")
                            .constData());
        };

        // With no members given, shadowsocks still writes method aes-128-gcm and an empty
        // password.
        QTest::newRow("ss defaults")
            << "shadowsocks" << json("{}")
            << expect("shadowsocks", ",'method':'aes-128-gcm','password':''");
        // Transport, TLS and uuid members on a shadowsocks record never reach its outbound.
        QTest::newRow("ss never transport or tls")
            << "shadowsocks"
            << json(
                   "{'method':'chacha20-ietf-poly1305','password':'pw','transport':'ws',"
                   "'path':'/p','tls':true,'sni':'s','uuid':'u'}")
            << expect("shadowsocks", ",'method':'chacha20-ietf-poly1305','password':'pw'");
        // Security none with tls false leaves out the tls object entirely.
        QTest::newRow("trojan plain")
            << "trojan" << json("{'password':'pw','security':'none','tls':false}")
            << expect("trojan", ",'password':'pw'");
        QTest::newRow("trojan no password")
            << "trojan" << json("{}") << expect("trojan", ",'password':''");
        // A fingerprint adds utls inside tls; the grpc serviceName becomes service_name inside
        // transport.
        QTest::newRow("trojan tls full")
            << "trojan"
            << json(
                   "{'password':'pw','security':'tls','tls':true,'sni':'sni.example',"
                   "'fingerprint':'firefox','transport':'grpc','serviceName':'svc'}")
            << expect("trojan",
                      ",'password':'pw','transport':{'type':'grpc','service_name':'svc'},"
                      "'tls':{'enabled':true,'server_name':'sni.example',"
                      "'utls':{'enabled':true,'fingerprint':'firefox'}}");
        // Without publicKey a reality record gets plain TLS with no reality object; a shortId
        // alone does not add one.
        QTest::newRow("trojan reality without public key")
            << "trojan" << json("{'password':'pw','security':'reality','tls':true,'shortId':'ab'}")
            << expect("trojan", ",'password':'pw','tls':{'enabled':true}");
        QTest::newRow("trojan reality")
            << "trojan"
            << json(
                   "{'password':'pw','security':'reality','tls':true,'publicKey':'PK',"
                   "'shortId':'ab','fingerprint':'chrome','sni':'s'}")
            << expect("trojan",
                      ",'password':'pw','tls':{'enabled':true,'server_name':'s','reality':{"
                      "'enabled':true,'public_key':'PK','short_id':'ab'},'utls':{'enabled':true,"
                      "'fingerprint':'chrome'}}");
        // An empty shortId leaves short_id out of reality; with no sni, server_name is left out
        // too.
        QTest::newRow("reality without short id")
            << "trojan"
            << json(
                   "{'password':'pw','security':'reality','tls':true,'publicKey':'PK',"
                   "'shortId':''}")
            << expect("trojan",
                      ",'password':'pw','tls':{'enabled':true,'reality':{'enabled':true,"
                      "'public_key':'PK'}}");
        // Uppercase REALITY does not count as reality, unlike the transport name, which the WS row
        // shows matching in capitals.
        QTest::newRow("reality needs the exact word")
            << "trojan"
            << json("{'password':'pw','security':'REALITY','tls':true,'publicKey':'PK'}")
            << expect("trojan", ",'password':'pw','tls':{'enabled':true}");
        // alter_id is always written, as 0 when absent, while an absent security is left out.
        QTest::newRow("vmess defaults")
            << "vmess" << json("{}") << expect("vmess", ",'uuid':'','alter_id':0");
        QTest::newRow("vmess auto")
            << "vmess" << json("{'uuid':'u','alterId':2,'security':'auto'}")
            << expect("vmess", ",'uuid':'u','alter_id':2,'security':'auto'");
        // An empty security string is treated like a missing one and left out.
        QTest::newRow("vmess empty security") << "vmess" << json("{'uuid':'u','security':''}")
                                              << expect("vmess", ",'uuid':'u','alter_id':0");
        // The ws host goes into headers as Host, and sni becomes the tls server_name.
        QTest::newRow("vmess ws full")
            << "vmess"
            << json(
                   "{'uuid':'u','security':'auto','transport':'ws','path':'/ws','host':'h',"
                   "'tls':true,'sni':'s'}")
            << expect("vmess",
                      ",'uuid':'u','alter_id':0,'security':'auto','transport':{'type':'ws',"
                      "'path':'/ws','headers':{'Host':'h'}},'tls':{'enabled':true,"
                      "'server_name':'s'}");
        // Empty path and host are dropped, leaving a transport with only its type.
        QTest::newRow("ws in capitals, nothing else")
            << "vmess" << json("{'uuid':'u','transport':'WS','path':'','host':''}")
            << expect("vmess", ",'uuid':'u','alter_id':0,'transport':{'type':'ws'}");
        // h2 is written as http, with the host as a one-element array rather than a header.
        QTest::newRow("h2 is http")
            << "vmess" << json("{'uuid':'u','transport':'h2','path':'/h','host':'h.example'}")
            << expect("vmess",
                      ",'uuid':'u','alter_id':0,'transport':{'type':'http','path':'/h',"
                      "'host':['h.example']}");
        QTest::newRow("http without path")
            << "trojan" << json("{'password':'p','transport':'http'}")
            << expect("trojan", ",'password':'p','transport':{'type':'http'}");
        QTest::newRow("grpc without service name")
            << "vmess" << json("{'uuid':'u','transport':'grpc','serviceName':''}")
            << expect("vmess", ",'uuid':'u','alter_id':0,'transport':{'type':'grpc'}");
        // quic gives no transport object at all.
        QTest::newRow("quic has no transport") << "vmess" << json("{'uuid':'u','transport':'quic'}")
                                               << expect("vmess", ",'uuid':'u','alter_id':0");
    }

    // The second argument is the ad-blocker setting; comparing as QString makes a failure print
    // readable JSON.
    void outbounds() {
        QFETCH(QString, protocol);
        QFETCH(QByteArray, members);
        QFETCH(QByteArray, expected);
        const ExternalVpnKey key = record(protocol.toLatin1().constData(), members.constData());
        QCOMPARE(QString::fromUtf8(proxyOutbound(buildSingBoxConfigForExternalKey(key, true))),
                 QString::fromUtf8(expected));
    }

    // The core looks a bracketed server up as a host name; the outbound gets
    // the bare address while the record keeps what the link wrote.
    void ipv6ServerLosesBrackets() {
        // The test checks that the record keeps the brackets from the link while the outbound
        // carries the bare address and port 8388.
        const ExternalVpnKey key =
            VpnKeyParser::parse(QStringLiteral("ss://YWVzLTEyOC1nY206cHc@[2001:db8::1]:8388"));
        QCOMPARE(key.server, QStringLiteral("[2001:db8::1]"));
        QVERIFY(proxyOutbound(buildSingBoxConfigForExternalKey(key, false))
                    .contains("\"server\":\"2001:db8::1\",\"server_port\":8388"));
    }

    // For a non-VLESS key the whole output equals the shared Windows config built around the same
    // outbound, for both ad-blocker settings. This outbound has no domain_resolver, so the shared
    // builder is what adds it in the rows above.
    void wholeDocument() {
        const ExternalVpnKey key = record("trojan", "{'password':'pw'}");
        for (const bool adBlocker : {true, false}) {
            JsonObject outbound = test::jsonObject(
                "{'type':'trojan','tag':'proxy','server':'srv.example','server_port':443,"
                "'password':'pw'}");
            QCOMPARE(buildSingBoxConfigForExternalKey(key, adBlocker),
                     toCompactJson(buildWindowsConfigFromOutbound(outbound, adBlocker)));
        }
    }

    // A VLESS key is built again from its link; the other fields are ignored.
    void vlessUsesTheLink() {
        const QString link = QStringLiteral(
            "vless://0f8e3d1a-1111-2222-3333-444455556666@v.example:443?security=reality&pbk=PK"
            "&sid=ab&type=grpc&serviceName=s#Name");
        ExternalVpnKey key = VpnKeyParser::parse(link);
        // These fields are changed after parsing; the output still has to equal a build from the
        // link alone.
        key.server = QStringLiteral("ignored.example");
        key.transport = QStringLiteral("ws");
        key.tls = false;
        QCOMPARE(buildSingBoxConfigForExternalKey(key, true), buildWindowsConfig(link, true));
    }

    void vlessFormatErrorsPassThrough() {
        // The parser is lenient and takes any user id; the builder is strict.
        const ExternalVpnKey key =
            VpnKeyParser::parse(QStringLiteral("vless://not-a-uuid@v.example:443"));
        // The builder's FormatException text reaches the caller unchanged.
        QCOMPARE(test::raisedText([&] { buildSingBoxConfigForExternalKey(key, true); }),
                 QStringLiteral("FormatException: Некорректный идентификатор в ключе VLESS."));
    }

    // A parsed VMess link has no fingerprint, so its TLS never gets uTLS.
    void parsedVmessHasNoUtls() {
        // The payload gives fp chrome, yet the expected outbound has no utls; security auto
        // appears although the payload names none.
        const QByteArray payload =
            json("{'add':'vm.example','port':443,'id':'u','tls':'tls','fp':'chrome','sni':'s'}");
        const ExternalVpnKey key = VpnKeyParser::parse(test::vmessLink(payload));
        QCOMPARE(QString::fromUtf8(proxyOutbound(buildSingBoxConfigForExternalKey(key, true))),
                 QString::fromUtf8(json("{'type':'vmess','tag':'proxy','server':'vm.example',"
                                        "'server_port':443,'uuid':'u','alter_id':0,"
                                        "'security':'auto','tls':{'enabled':true,"
                                        "'server_name':'s'},'domain_resolver':'dns-direct'}")));
    }
};

// Runs the tests under a QCoreApplication, since no widgets are needed.
QTEST_GUILESS_MAIN(SingBoxBuilderTest)
#include "tst_sing_box_builder.moc"
