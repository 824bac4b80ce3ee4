// The stored form of the imported keys: decoding never fails, one bad record
// costs only itself, newest first; encoding keeps list order.
#include <QSet>
#include <QTest>

#include "features/keys/key_test_support.h"
#include "features/keys/services/key_list_codec.h"

using namespace corvane;
using test::json;

namespace {

// Builds a Shadowsocks key with the given id and an optional creation time. The name is derived
// from the id, so the records differ.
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

// Noon on the given day of March 2025, shifted by micros. The shift may be negative: at(1, -1) is
// one microsecond before noon on the 1st.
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

// Builds the JSON text of a vmess record. Extra members, written with single quotes, are inserted
// before the closing brace.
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

// Lets these types be used as QTest data columns.
Q_DECLARE_METATYPE(ExternalVpnKey)
Q_DECLARE_METATYPE(std::optional<LocalDateTime>)

class KeyListCodecTest : public QObject {
    Q_OBJECT

private slots:
    // Each stored text must decode to an empty list without throwing. Rejected forms include
    // non-objects, a top-level array even if it holds a valid record, JSON cut after 40
    // characters, and members that are neither objects nor text holding a JSON object.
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

    // Decoding skips the records with no port or a text port and keeps the valid one, with its
    // port and protocol intact.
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

    // The record is stored as a JSON string containing its text, under an arbitrary member name.
    // The decoder parses that string, takes the id from inside it, and applies the same defaults
    // as fromJson.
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

    // Dated keys come first, newest to oldest; 'newest' is only one microsecond after 'new'. The
    // two undated keys follow, and their relative order is not checked.
    void newestFirstUndatedLast() {
        const QList<ExternalVpnKey> stored = {
            key("old", at(1)), key("none1"), key("newest", at(3, 1)),
            key("mid", at(2)), key("none2"), key("new", at(3))};
        const QList<ExternalVpnKey> keys = decodeKeyList(QString::fromUtf8(encodeKeyList(stored)));
        const QStringList order = ids(keys);
        QCOMPARE(order.mid(0, 4), (QStringList{"newest", "new", "mid", "old"}));
        QCOMPARE(QSet<QString>(order.begin() + 4, order.end()), (QSet<QString>{"none1", "none2"}));
    }

    // 'a' appears twice. It must keep the position of its first appearance but hold the later
    // record's contents.
    void encodeKeepsOrderAndReplacesDuplicates() {
        ExternalVpnKey replaced = key("a", at(1));
        replaced.name = QStringLiteral("second a");
        const QByteArray text = encodeKeyList({key("b"), key("a"), key("c"), replaced});
        const JsonObject object = parseJson(text).toObject();
        QCOMPARE(object.keys(), (QStringList{"b", "a", "c"}));
        QCOMPARE(object.value("a").toObject().value("name").toString(), QStringLiteral("second a"));
        // The encoder must write the same object that toJson produces.
        QCOMPARE(object.value("b").toObject(), key("b").toJson());
    }

    // The list's writer builds the text itself; it must be the generic
    // compact form of the records' objects, character for character.
    void encodeIsTheCompactFormOfTheRecords_data() {
        QTest::addColumn<ExternalVpnKey>("record");
        ExternalVpnKey full = key("full", at(5, 123456));
        full.protocol = VpnKeyProtocol::Vless;
        full.uuid = QStringLiteral("0f8e3d1a-1111-2222-3333-444455556666");
        // A negative alterId and port 65535, the top of the port range, check integer output at
        // the extremes.
        full.alterId = -7;
        full.security = QStringLiteral("reality");
        full.transport = QStringLiteral("grpc");
        full.tls = true;
        full.sni = QStringLiteral("sni.example");
        full.fingerprint = QStringLiteral("chrome");
        full.publicKey = QStringLiteral("pbk");
        full.shortId = QStringLiteral("6ba8");
        full.flow = QStringLiteral("xtls-rprx-vision");
        full.path = QStringLiteral("/p?q=1");
        full.host = QStringLiteral("host.example");
        full.serviceName = QStringLiteral("grpc");
        full.note = QStringLiteral("note");
        full.port = 65535;
        QTest::newRow("every member") << full;
        QTest::newRow("only the required ones") << key("plain");
        // The id contains a quote and a backslash and also serves as the member name. The name
        // mixes Cyrillic, an emoji (a surrogate pair), tab, 0x01, '</script>', U+2028 and a lone
        // high surrogate. The writer must escape all of these exactly as toCompactJson does.
        ExternalVpnKey awkward = key("a\"b\\c", at(1));
        awkward.name = QStringLiteral("Ключ 🔑 \t\x01 </script> \u2028") + QChar(0xD800);
        awkward.rawUri = QStringLiteral("ss://x#%20\"q\"");
        QTest::newRow("texts to escape") << awkward;
        QTest::newRow("first instant of a day")
            << key("midnight", LocalDateTime(QDate(2025, 1, 1), 0));
        // 86,400,000,000 - 1 microseconds is 23:59:59.999999, the last instant of the day.
        QTest::newRow("last instant of a day")
            << key("late", LocalDateTime(QDate(2025, 12, 31), 86'400'000'000 - 1));
        // Years 1, 12345 and -44 check date text outside the usual four-digit years.
        QTest::newRow("year 1") << key("early", LocalDateTime(QDate(1, 2, 3), 4));
        QTest::newRow("year past 9999") << key("far", LocalDateTime(QDate(12345, 6, 7), 8));
        QTest::newRow("year before 0") << key("before", LocalDateTime(QDate(-44, 3, 15), 9));
    }

    // The expected object is built with the record first and 'second' after, matching the list
    // order. encodeKeyList's hand-built text must then equal toCompactJson of that object,
    // character for character.
    void encodeIsTheCompactFormOfTheRecords() {
        QFETCH(ExternalVpnKey, record);
        JsonObject object;
        object.set(record.id, record.toJson());
        object.set(QStringLiteral("second"), key("second").toJson());
        ExternalVpnKey second = key("second");
        QCOMPARE(QString::fromUtf8(encodeKeyList({record, second})),
                 QString::fromUtf8(toCompactJson(object)));
    }

    // Records whose members come in another order than the writer's read
    // the same.
    void membersInAnyOrderRead() {
        // The members are re-added in reverse order, so reading must not depend on their position.
        ExternalVpnKey full = key("full", at(5, 123456));
        full.note = QStringLiteral("kept");
        full.sni = QStringLiteral("sni");
        const JsonObject written = full.toJson();
        JsonObject reversed;
        const QStringList names = written.keys();
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            reversed.set(*name, written.value(*name));
        }
        QVERIFY(ExternalVpnKey::fromJson(reversed) == full);
        JsonObject shorter = written;
        // Removing uuid and transport leaves uuid absent and transport at 'tcp', while the other
        // members still read correctly.
        shorter.remove(QStringLiteral("uuid"));
        shorter.remove(QStringLiteral("transport"));
        const ExternalVpnKey read = ExternalVpnKey::fromJson(shorter);
        QCOMPARE(read.transport, QStringLiteral("tcp"));
        QVERIFY(read.createdAt == full.createdAt);
        QCOMPARE(read.note, full.note);
    }

    // A key put into a sorted list lands where sorting the list with the key
    // first puts it.
    void insertAgreesWithTheSort_data() {
        QTest::addColumn<std::optional<LocalDateTime>>("createdAt");
        QTest::newRow("newest") << std::optional<LocalDateTime>(at(9));
        QTest::newRow("same time as one") << std::optional<LocalDateTime>(at(3));
        QTest::newRow("between") << std::optional<LocalDateTime>(at(2, 1));
        QTest::newRow("oldest") << std::optional<LocalDateTime>(at(1, -1));
        QTest::newRow("no date") << std::optional<LocalDateTime>();
    }

    // The expected list is the sort of the list with the new key placed at the front. For ties,
    // such as the same time as 'c', or for no date, insertNewestFirst must place the key exactly
    // where that sort does.
    void insertAgreesWithTheSort() {
        QFETCH(std::optional<LocalDateTime>, createdAt);
        QList<ExternalVpnKey> sorted = {key("c", at(3)), key("b", at(2)), key("b2", at(2)),
                                        key("a", at(1)), key("none")};
        sortNewestFirst(sorted);
        QList<ExternalVpnKey> expected = sorted;
        expected.prepend(key("new", createdAt));
        sortNewestFirst(expected);
        insertNewestFirst(sorted, key("new", createdAt));
        QCOMPARE(ids(sorted), ids(expected));
    }

    // Instants a minute, a second and a microsecond apart, across midnight
    // and a month end, sort as their times do.
    void sortFollowsTheInstants() {
        const QDate day(2025, 3, 31);
        // 86,340,000,000 microseconds is 23:59:00. So m1 is 23:59:59.999999, s1 is 23:59:01 and u1
        // is 23:59:00.000001. m2 falls on April 1, and d0 falls on March 1 at 23:59:00.000001.
        const qint64 lastMinute = 86'340'000'000;
        const QList<ExternalVpnKey> keys = {
            key("m0", LocalDateTime(day, lastMinute)),
            key("m2", LocalDateTime(day.addDays(1), 0)),
            key("m1", LocalDateTime(day, 86'400'000'000 - 1)),
            key("s1", LocalDateTime(day, lastMinute + 1'000'000)),
            key("u1", LocalDateTime(day, lastMinute + 1)),
            key("d0", LocalDateTime(day.addDays(-30), lastMinute + 1))};
        QList<ExternalVpnKey> sorted = keys;
        sortNewestFirst(sorted);
        // d0 has a later time of day than m0 but an earlier date, so it sorts last: the date
        // outranks the time.
        QCOMPARE(ids(sorted), (QStringList{"m2", "m1", "s1", "u1", "m0", "d0"}));
    }

    void roundTripKeepsEveryField() {
        ExternalVpnKey full = key("full", at(5, 123456));
        full.note = QStringLiteral("note survives");
        // alterId 0 must come back present as zero, not absent, and the uppercase transport 'WS'
        // must come back unchanged.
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
