#include <QTest>

#include "core/errors/errors.h"
#include "core/json/ordered_json.h"
#include "features/vpn/services/vless_outbound.h"

using namespace corvane;

namespace {
const QString kUuid = "0f8e3d1a-1111-2222-3333-444455556666";
const QString kGeneral = "FormatException: Некорректный ключ VLESS. Скопируйте ключ целиком.";
const QString kId = "FormatException: Некорректный идентификатор в ключе VLESS.";
const QString kSecurity = "FormatException: Неизвестный тип защиты в ключе VLESS.";
const QString kPublicKey = "FormatException: В ключе REALITY отсутствует публичный ключ.";
const QString kFlow = "FormatException: Несовместимые параметры flow и транспорта.";

QString link(const QString &query = QString()) {
    return QStringLiteral("vless://%1@example.com:443%2").arg(kUuid, query);
}

QString base(const QString &server = "example.com", int port = 443, const QString &uuid = kUuid) {
    return QStringLiteral(
               R"("type":"vless","tag":"proxy","server":"%1","server_port":%2,"uuid":"%3")")
        .arg(server)
        .arg(port)
        .arg(uuid);
}
}  // namespace

class VlessOutboundTest : public QObject {
    Q_OBJECT

private slots:
    void builds_data() {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("expected");

        const QString b = base();
        QTest::newRow("no query") << link() << "{" + b + "}";
        QTest::newRow("path and fragment ignored")
            << QStringLiteral("vless://%1@example.com:443/some/path#My%20Server").arg(kUuid)
            << "{" + b + "}";
        QTest::newRow("white space and line break") << "  " + link() + "\r\n"
                                                    << "{" + b + "}";
        QTest::newRow("capital scheme and host")
            << QStringLiteral("VLESS://%1@EXAMPLE.Com:443").arg(kUuid) << "{" + b + "}";
        QTest::newRow("ipv6 host") << QStringLiteral("vless://%1@[2001:DB8::1]:8443").arg(kUuid)
                                   << "{" + base("2001:db8::1", 8443) + "}";
        QTest::newRow("uuid capitals kept")
            << QStringLiteral("vless://%1@example.com:443").arg(kUuid.toUpper())
            << "{" + base("example.com", 443, kUuid.toUpper()) + "}";
        QTest::newRow("uuid percent-decoded")
            << QStringLiteral("vless://0f8e3d1a%2D1111-2222-3333-444455556666@example.com:443")
            << "{" + b + "}";
        QTest::newRow("encryption ignored, security none")
            << link("?encryption=none&security=none&type=tcp") << "{" + b + "}";
        QTest::newRow("flow with tcp")
            << link("?flow=xtls-rprx-vision&security=tls&sni=s.example")
            << "{" + b +
                   R"(,"flow":"xtls-rprx-vision","tls":{"enabled":true,"server_name":"s.example","utls":{"enabled":true,"fingerprint":"chrome"}}})";
        QTest::newRow("empty flow dropped") << link("?flow=") << "{" + b + "}";
        QTest::newRow("ws defaults")
            << link("?type=WS") << "{" + b + R"(,"transport":{"type":"ws","path":"/"}})";
        QTest::newRow("ws empty path, host")
            << link("?type=ws&path=&host=cdn.example")
            << "{" + b +
                   R"(,"transport":{"type":"ws","path":"/","headers":{"Host":"cdn.example"}}})";
        QTest::newRow("ws path form-decoded")
            << link("?type=ws&path=%2Fa+b%3Fed%3D2048&host=")
            << "{" + b + R"(,"transport":{"type":"ws","path":"/a b?ed=2048"}})";
        QTest::newRow("ws tls default alpn")
            << link("?type=ws&security=tls")
            << "{" + b +
                   R"(,"transport":{"type":"ws","path":"/"},"tls":{"enabled":true,"server_name":"example.com","utls":{"enabled":true,"fingerprint":"chrome"},"alpn":["http/1.1"]}})";
        QTest::newRow("grpc without name")
            << link("?type=grpc") << "{" + b + R"(,"transport":{"type":"grpc","service_name":""}})";
        QTest::newRow("grpc serviceName wins")
            << link("?type=grpc&service-name=b&serviceName=a")
            << "{" + b + R"(,"transport":{"type":"grpc","service_name":"a"}})";
        QTest::newRow("grpc service-name")
            << link("?type=grpc&service-name=b")
            << "{" + b + R"(,"transport":{"type":"grpc","service_name":"b"}})";
        QTest::newRow("http without path")
            << link("?type=http") << "{" + b + R"(,"transport":{"type":"http","path":"/"}})";
        QTest::newRow("h2 empty path and host")
            << link("?type=h2&path=&host=h.example")
            << "{" + b + R"(,"transport":{"type":"http","path":"","host":["h.example"]}})";
        QTest::newRow("tls sni over peer")
            << link("?security=TLS&peer=p.example&sni=s.example&fp=firefox")
            << "{" + b +
                   R"(,"tls":{"enabled":true,"server_name":"s.example","utls":{"enabled":true,"fingerprint":"firefox"}}})";
        QTest::newRow("tls empty sni uses peer, empty fp kept")
            << link("?security=tls&sni=&peer=p.example&fp=")
            << "{" + b +
                   R"(,"tls":{"enabled":true,"server_name":"p.example","utls":{"enabled":true,"fingerprint":""}}})";
        QTest::newRow("alpn split without trimming")
            << link("?security=tls&alpn=h2,%20http/1.1,")
            << "{" + b +
                   R"(,"tls":{"enabled":true,"server_name":"example.com","utls":{"enabled":true,"fingerprint":"chrome"},"alpn":["h2"," http/1.1",""]}})";
        QTest::newRow("reality without sid")
            << link(
                   "?security=reality&pbk=PUBKEY&sni=www.example.org&fp=chrome&flow=xtls-rprx-"
                   "vision&type=tcp")
            << "{" + b +
                   R"(,"flow":"xtls-rprx-vision","tls":{"enabled":true,"server_name":"www.example.org","utls":{"enabled":true,"fingerprint":"chrome"},"reality":{"enabled":true,"public_key":"PUBKEY","short_id":""}}})";
        QTest::newRow("reality grpc alpn")
            << link("?security=reality&pbk=K&sid=ab12&type=grpc&serviceName=svc&alpn=h2")
            << "{" + b +
                   R"(,"transport":{"type":"grpc","service_name":"svc"},"tls":{"enabled":true,"server_name":"example.com","utls":{"enabled":true,"fingerprint":"chrome"},"reality":{"enabled":true,"public_key":"K","short_id":"ab12"},"alpn":["h2"]}})";
        QTest::newRow("repeated key: last wins")
            << link("?type=grpc&type=ws") << "{" + b + R"(,"transport":{"type":"ws","path":"/"}})";
        QTest::newRow("key names case-sensitive") << link("?TYPE=ws&Security=tls") << "{" + b + "}";
    }

    void builds() {
        QFETCH(QString, uri);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromUtf8(toCompactJson(buildVlessOutbound(uri))), expected);
    }

    void fails_data() {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("expected");

        QTest::newRow("not a link") << "hello world" << kGeneral;
        QTest::newRow("empty") << "" << kGeneral;
        QTest::newRow("other scheme")
            << QStringLiteral("vmess://%1@example.com:443").arg(kUuid) << kGeneral;
        QTest::newRow("no port") << QStringLiteral("vless://%1@example.com").arg(kUuid) << kGeneral;
        QTest::newRow("empty port")
            << QStringLiteral("vless://%1@example.com:").arg(kUuid) << kGeneral;
        QTest::newRow("port 0") << QStringLiteral("vless://%1@example.com:0").arg(kUuid)
                                << kGeneral;
        QTest::newRow("port 65536")
            << QStringLiteral("vless://%1@example.com:65536").arg(kUuid) << kGeneral;
        QTest::newRow("port not a number")
            << QStringLiteral("vless://%1@example.com:44a").arg(kUuid) << kGeneral;
        QTest::newRow("ipv6 without brackets")
            << QStringLiteral("vless://%1@2001:db8::1:443").arg(kUuid) << kGeneral;
        QTest::newRow("bad ipv6") << QStringLiteral("vless://%1@[zz::1]:443").arg(kUuid)
                                  << kGeneral;
        QTest::newRow("empty host") << QStringLiteral("vless://%1@:443").arg(kUuid) << kGeneral;
        QTest::newRow("no user-info") << "vless://example.com:443" << kGeneral;
        QTest::newRow("empty user-info") << "vless://@example.com:443" << kGeneral;
        QTest::newRow("no authority")
            << QStringLiteral("vless:%1@example.com:443").arg(kUuid) << kGeneral;
        QTest::newRow("bad uuid") << "vless://not-a-uuid@example.com:443" << kId;
        QTest::newRow("uuid with secret")
            << QStringLiteral("vless://%1:secret@example.com:443").arg(kUuid) << kId;
        QTest::newRow("uuid with line break")
            << QStringLiteral("vless://%1%0A@example.com:443").arg(kUuid) << kId;
        QTest::newRow("bad uuid before bad transport")
            << "vless://abc@example.com:443?type=quic" << kId;
        QTest::newRow("quic") << link("?type=quic")
                              << QStringLiteral(
                                     "FormatException: Транспорт quic пока не поддерживается.");
        QTest::newRow("empty type")
            << link("?type=")
            << QStringLiteral("FormatException: Транспорт  пока не поддерживается.");
        QTest::newRow("type lower-cased in message")
            << link("?type=XHTTP")
            << QStringLiteral("FormatException: Транспорт xhttp пока не поддерживается.");
        QTest::newRow("bad transport before bad security")
            << link("?type=kcp&security=xtls")
            << QStringLiteral("FormatException: Транспорт kcp пока не поддерживается.");
        QTest::newRow("unknown security") << link("?security=xtls") << kSecurity;
        QTest::newRow("reality without pbk") << link("?security=reality") << kPublicKey;
        QTest::newRow("reality empty pbk") << link("?security=reality&pbk=") << kPublicKey;
        QTest::newRow("flow with ws") << link("?type=ws&flow=xtls-rprx-vision") << kFlow;
        QTest::newRow("flow in capitals") << link("?flow=XTLS-RPRX-VISION") << kFlow;
        QTest::newRow("other flow") << link("?flow=xtls-rprx-direct") << kFlow;
    }

    void fails() {
        QFETCH(QString, uri);
        QFETCH(QString, expected);
        try {
            buildVlessOutbound(uri);
            QFAIL("no error raised");
        } catch (const FormatError &error) {
            QCOMPARE(error.displayText(), expected);
        }
    }
};

QTEST_GUILESS_MAIN(VlessOutboundTest)
#include "tst_vless_outbound.moc"
