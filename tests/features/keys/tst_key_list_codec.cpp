// The stored form of the imported keys: decoding never fails, one bad record
// costs only itself, newest first; encoding keeps list order.
#include <QTest>

#include "features/keys/key_test_support.h"
#include "features/keys/services/key_list_codec.h"

using namespace corvane;
using test::json;

namespace {

ExternalVpnKey key(const QString &id, std::optional<LocalDateTime> createdAt = std::nullopt) {
    ExternalVpnKey k;
    k.id = id;
    k.name = QStringLiteral("Key ") + id;
    k.protocol = VpnKeyProtocol::Shadowsocks;
    k.server = QStringLiteral("h.example");
    k.port = 8388;
    k.rawUri = QStringLiteral("ss://YTpi@h.example:8388");
    k.method = QStringLiteral("a");
    k.password = QStringLiteral("b");
    k.createdAt = createdAt;
    return k;
}

LocalDateTime at(int day, qint64 micros = 0) {
    return LocalDateTime(QDate(2025, 3, day), 12LL * 3600 * 1'000'000 + micros);
}

QStringList ids(const QList<ExternalVpnKey> &keys) {
    QStringList result;
    for (const ExternalVpnKey &k : keys) {
        result.append(k.id);
    }
    return result;
}

QByteArray record(const char *id, const char *extraMembers = "") {
    QByteArray text = json("{'id':'") + id +
                      json(
                          "','name':'n','protocol':'vmess','server':'s','port':443,"
                          "'rawUri':'vmess://x'");
    if (qstrlen(extraMembers)) {
        text += "," + json(extraMembers);
    }
    return text + "}";
}

}  // namespace

class KeyListCodecTest : public QObject {
    Q_OBJECT

private slots:
    void unreadableGivesEmpty_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "";
        QTest::newRow("list") << "[]";
        QTest::newRow("empty object") << "{}";
        QTest::newRow("null") << "null";
        QTest::newRow("garbage") << "\x01not json at all";
        QTest::newRow("cut short") << QString::fromUtf8(record("k_a")).left(40);
        QTest::newRow("text") << "\"{}\"";
        QTest::newRow("list of records") << "[" + QString::fromUtf8(record("k_a")) + "]";
        QTest::newRow("members not records") << "{\"a\":5,\"b\":[1],\"c\":true,\"d\":null}";
        QTest::newRow("member text not json") << "{\"a\":\"nope\"}";
        QTest::newRow("member text is a list") << "{\"a\":\"[]\"}";
    }

    void unreadableGivesEmpty() {
        QFETCH(QString, stored);
        QVERIFY(decodeKeyList(stored).isEmpty());
    }

    void badRecordsAreDropped() {
        const QByteArray stored = "{\"k_good\":" + record("k_good") + ",\"k_noport\":" +
                                  json(
                                      "{'id':'k_noport','name':'n',"
                                      "'protocol':'vmess','server':'s',"
                                      "'rawUri':'x'}") +
                                  ",\"k_textport\":" +
                                  json(
                                      "{'id':'k_textport','name':'n',"
                                      "'protocol':'vmess','server':'s',"
                                      "'port':'443','rawUri':'x'}") +
                                  "}";
        const QList<ExternalVpnKey> keys = decodeKeyList(QString::fromUtf8(stored));
        QCOMPARE(ids(keys), QStringList{"k_good"});
        QCOMPARE(keys.first().port, 443);
        QCOMPARE(int(keys.first().protocol), int(VpnKeyProtocol::Vmess));
    }

    void readsDefaultsAndEncodedMembers() {
        // The member names are not read back: each record carries its id.
        const QByteArray encoded = toCompactJson(JsonValue(QString::fromUtf8(
            record("k_text", "'protocol':'wireguard','createdAt':'not a date'"))));
        const QByteArray stored = "{\"whatever\":" + encoded + "}";
        const QList<ExternalVpnKey> keys = decodeKeyList(QString::fromUtf8(stored));
        QCOMPARE(ids(keys), QStringList{"k_text"});
        QCOMPARE(int(keys.first().protocol), int(VpnKeyProtocol::Vless));
        QCOMPARE(keys.first().transport, QStringLiteral("tcp"));
        QCOMPARE(keys.first().tls, false);
        QVERIFY(!keys.first().createdAt);
    }

    void newestFirstUndatedLast() {
        const QList<ExternalVpnKey> stored = {
            key("old", at(1)), key("none1"), key("newest", at(3, 1)),
            key("mid", at(2)), key("none2"), key("new", at(3))};
        const QList<ExternalVpnKey> keys = decodeKeyList(QString::fromUtf8(encodeKeyList(stored)));
        const QStringList order = ids(keys);
        QCOMPARE(order.mid(0, 4), (QStringList{"newest", "new", "mid", "old"}));
        QCOMPARE(QSet<QString>(order.begin() + 4, order.end()), (QSet<QString>{"none1", "none2"}));
    }

    void encodeKeepsOrderAndReplacesDuplicates() {
        ExternalVpnKey replaced = key("a", at(1));
        replaced.name = QStringLiteral("second a");
        const QByteArray text = encodeKeyList({key("b"), key("a"), key("c"), replaced});
        const JsonObject object = parseJson(text).toObject();
        QCOMPARE(object.keys(), (QStringList{"b", "a", "c"}));
        QCOMPARE(object.value("a").toObject().value("name").toString(), QStringLiteral("second a"));
        QCOMPARE(object.value("b").toObject(), key("b").toJson());
    }

    void roundTripKeepsEveryField() {
        ExternalVpnKey full = key("full", at(5, 123456));
        full.note = QStringLiteral("note survives");
        full.alterId = 0;
        full.transport = QStringLiteral("WS");
        const QList<ExternalVpnKey> keys =
            decodeKeyList(QString::fromUtf8(encodeKeyList({key("plain"), full})));
        QCOMPARE(keys.size(), 2);
        QVERIFY(keys.at(0) == full);
        QVERIFY(keys.at(1) == key("plain"));
    }
};

QTEST_GUILESS_MAIN(KeyListCodecTest)
#include "tst_key_list_codec.moc"
