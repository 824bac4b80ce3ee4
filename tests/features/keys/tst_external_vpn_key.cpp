// The key record: its JSON object, reading it back, renaming.
#include <QTest>

#include "features/keys/key_test_support.h"
#include "features/keys/models/external_vpn_key.h"
#include "fixtures/test_support.h"

using namespace corvane;
using test::json;

namespace {

// Sets only id, name, protocol, server, port and rawUri. Every other member keeps its default, so
// toJson shows those defaults: null for the optional members, 'tcp' for transport and false for
// tls.
ExternalVpnKey requiredOnly() {
    ExternalVpnKey key;
    key.id = QStringLiteral("k_1");
    key.name = QStringLiteral("Only required");
    key.protocol = VpnKeyProtocol::Trojan;
    key.server = QStringLiteral("t.example");
    key.port = 443;
    key.rawUri = QStringLiteral("trojan://pw@t.example:443");
    return key;
}

// Gives every member a non-default value. The name holds embedded double quotes and a two-byte
// UTF-8 Cyrillic letter, so escaping and UTF-8 output are both exercised.
ExternalVpnKey everyField() {
    ExternalVpnKey key;
    key.id = QStringLiteral("k_full");
    key.name = QString::fromUtf8("Name \"quoted\" \xD0\x9A");
    key.protocol = VpnKeyProtocol::Vmess;
    key.server = QStringLiteral("vm.example");
    key.port = 8443;
    key.rawUri = QStringLiteral("vmess://e30");
    key.uuid = QStringLiteral("u");
    key.password = QStringLiteral("p");
    key.method = QStringLiteral("m");
    key.alterId = 4;
    key.security = QStringLiteral("auto");
    key.transport = QStringLiteral("ws");
    key.tls = true;
    key.sni = QStringLiteral("sni");
    key.fingerprint = QStringLiteral("fp");
    key.publicKey = QStringLiteral("pbk");
    key.shortId = QStringLiteral("sid");
    key.flow = QStringLiteral("flow");
    key.path = QStringLiteral("/p");
    key.host = QStringLiteral("h");
    key.serviceName = QStringLiteral("svc");
    key.note = QStringLiteral("kept");
    // Time of day in microseconds: (14*60+5)*60+9 = 50709 seconds, so 50,709,000,000 + 123456 =
    // 50,709,123,456. toJson writes it as 14:05:09.123456, with all six fractional digits.
    key.createdAt =
        LocalDateTime(QDate(2025, 3, 1), ((14LL * 60 + 5) * 60 + 9) * 1'000'000 + 123456);
    return key;
}

// This is a valid record with only the required members, and it has no closing brace. rejects_data
// either appends members and closes it (with), or closes it and removes one member (without).
const char *const kGood =
    "{'id':'k_a','name':'A','protocol':'vless','server':'s.example','port':443,"
    "'rawUri':'vless://u@s.example:443'";

}  // namespace

// Tests of ExternalVpnKey: exact JSON output, reading it back, renaming with copyWith, defaults
// for missing or null members, and the exact message for each malformed record.
class ExternalVpnKeyTest : public QObject {
    Q_OBJECT

private slots:
    // The comparison is on the compact text, byte for byte, so the member order toJson produces is
    // part of what is checked.
    void toJsonWritesEveryMember() {
        QCOMPARE(toCompactJson(requiredOnly().toJson()),
                 json("{'id':'k_1','name':'Only required','protocol':'trojan',"
                      "'server':'t.example','port':443,'rawUri':'trojan://pw@t.example:443',"
                      "'uuid':null,'password':null,'method':null,'alterId':null,"
                      "'security':null,'transport':'tcp','tls':false,'sni':null,"
                      "'fingerprint':null,'publicKey':null,'shortId':null,'flow':null,"
                      "'path':null,'host':null,'serviceName':null,'note':null,"
                      "'createdAt':null}"));
        // In the C literal, \\' becomes \" once json() swaps the quotes, which is the JSON escape
        // the writer must produce for the embedded double quotes.
        QCOMPARE(
            QString::fromUtf8(toCompactJson(everyField().toJson())),
            QString::fromUtf8(json(
                "{'id':'k_full','name':'Name \\'quoted\\' \xD0\x9A','protocol':'vmess',"
                "'server':'vm.example','port':8443,'rawUri':'vmess://e30','uuid':'u',"
                "'password':'p','method':'m','alterId':4,'security':'auto',"
                "'transport':'ws','tls':true,'sni':'sni','fingerprint':'fp',"
                "'publicKey':'pbk','shortId':'sid','flow':'flow','path':'/p','host':'h',"
                "'serviceName':'svc','note':'kept','createdAt':'2025-03-01T14:05:09.123456'}")));
    }

    // Encoding, parsing and decoding must give an equal key, and re-encoding must give the
    // identical text, for both the sparse and the full record.
    void roundTrip() {
        for (const ExternalVpnKey &key : {requiredOnly(), everyField()}) {
            const QByteArray text = toCompactJson(key.toJson());
            const ExternalVpnKey back = ExternalVpnKey::fromJson(parseJson(text).toObject());
            QVERIFY(back == key);
            QCOMPARE(toCompactJson(back.toJson()), text);
        }
        // A current timestamp usually has a non-zero microsecond part. Comparing microseconds
        // since the epoch shows that the text form keeps full precision, not just seconds.
        ExternalVpnKey now = requiredOnly();
        now.createdAt = LocalDateTime::now();
        const ExternalVpnKey back =
            ExternalVpnKey::fromJson(parseJson(toCompactJson(now.toJson())).toObject());
        QCOMPARE(back.createdAt->toMicrosecondsSinceEpoch(),
                 now.createdAt->toMicrosecondsSinceEpoch());
        QVERIFY(back == now);
    }

    // copyWith takes only the new name. The result must equal the original with just the name
    // changed, and the source key must stay untouched.
    void copyWithChangesOnlyTheName() {
        const ExternalVpnKey key = everyField();
        const ExternalVpnKey renamed = key.copyWith(QStringLiteral("New"));
        QCOMPARE(renamed.name, QStringLiteral("New"));
        ExternalVpnKey expected = key;
        expected.name = QStringLiteral("New");
        QVERIFY(renamed == expected);
        QCOMPARE(key.name, everyField().name);
    }

    // Members that are missing or null take their defaults.
    void readsDefaults() {
        // 'wireguard' is not accepted and reads as Vless. A createdAt that does not parse reads as
        // absent rather than failing, a null tls reads as false, and an empty name is allowed.
        const ExternalVpnKey key = ExternalVpnKey::fromJson(test::jsonObject(
            "{'id':'k_a','name':'','protocol':'wireguard','server':'s','port':1,'rawUri':'x',"
            "'tls':null,'createdAt':'last tuesday','alterId':null}"));
        QCOMPARE(int(key.protocol), int(VpnKeyProtocol::Vless));
        QCOMPARE(key.transport, QStringLiteral("tcp"));
        QCOMPARE(key.tls, false);
        QVERIFY(!key.createdAt);
        QVERIFY(!key.alterId);
        QVERIFY(!key.uuid);
        QVERIFY(key.name.isEmpty());
    }

    // Each row pairs a record with the exact message its exception must carry.
    void rejects_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("message");
        const QByteArray good(json(kGood));
        auto with = [&good](const char *members) { return good + "," + json(members) + "}"; };
        auto without = [](const char *member) {
            JsonObject object = parseJson(json(kGood) + "}").toObject();
            object.remove(QString::fromLatin1(member));
            return toCompactJson(object);
        };
        const QString f = QStringLiteral("FormatException: Key record: ");
        QTest::newRow("no id") << without("id") << f + "\"id\" must be a text";
        QTest::newRow("no name") << without("name") << f + "\"name\" must be a text";
        QTest::newRow("no protocol") << without("protocol") << f + "\"protocol\" must be a text";
        QTest::newRow("no server") << without("server") << f + "\"server\" must be a text";
        // A missing port is reported as "must be an integer", while a port of the wrong type is
        // reported as "must be an integer or null". These are two different messages.
        QTest::newRow("no port") << without("port") << f + "\"port\" must be an integer";
        QTest::newRow("no rawUri") << without("rawUri") << f + "\"rawUri\" must be a text";
        // A null required member is rejected just like a missing one.
        QTest::newRow("null id") << json(
                                        "{'id':null,'name':'A','protocol':'vless','server':'s',"
                                        "'port':1,'rawUri':'x'}")
                                 << f + "\"id\" must be a text";
        QTest::newRow("port as text")
            << json(
                   "{'id':'a','name':'A','protocol':'vless','server':'s','port':'443',"
                   "'rawUri':'x'}")
            << f + "\"port\" must be an integer or null";
        // A real number is rejected even when its value is integral.
        QTest::newRow("port real") << json(
                                          "{'id':'a','name':'A','protocol':'vless','server':'s',"
                                          "'port':443.0,'rawUri':'x'}")
                                   << f + "\"port\" must be an integer or null";
        // 4294967297 is 2^32 + 1, beyond the int range, so it must be rejected rather than
        // truncated.
        QTest::newRow("port beyond int")
            << json(
                   "{'id':'a','name':'A','protocol':'vless','server':'s','port':4294967297,"
                   "'rawUri':'x'}")
            << f + "\"port\" must be an integer or null";
        QTest::newRow("protocol number")
            << json("{'id':'a','name':'A','protocol':1,'server':'s','port':1,'rawUri':'x'}")
            << f + "\"protocol\" must be a text";
        QTest::newRow("tls as text")
            << with("'tls':'true'") << f + "\"tls\" must be true, false or null";
        QTest::newRow("alterId as text")
            << with("'alterId':'0'") << f + "\"alterId\" must be an integer or null";
        QTest::newRow("uuid as number")
            << with("'uuid':5") << f + "\"uuid\" must be a text or null";
        QTest::newRow("transport as list")
            << with("'transport':['ws']") << f + "\"transport\" must be a text or null";
        // A numeric createdAt is a type error. By contrast, text that does not parse as a date is
        // read as absent (see readsDefaults).
        QTest::newRow("createdAt as number")
            << with("'createdAt':1740837909") << f + "\"createdAt\" must be a text or null";
        QTest::newRow("note as object")
            << with("'note':{}") << f + "\"note\" must be a text or null";
    }

    // QVERIFY(isObject) makes sure the row's JSON itself is valid, so the failure being compared
    // comes from fromJson. The message must equal what test::raisedText reports for the call.
    void rejects() {
        QFETCH(QByteArray, record);
        QFETCH(QString, message);
        const JsonValue value = parseJson(record);
        QVERIFY(value.isObject());
        QCOMPARE(test::raisedText([&] { ExternalVpnKey::fromJson(value.toObject()); }), message);
    }
};

// Runs the test class without a GUI application.
QTEST_GUILESS_MAIN(ExternalVpnKeyTest)
#include "tst_external_vpn_key.moc"
