/*
 * Exercises the ordered JSON types: JsonObject keeps its members in insertion order, and JsonValue
 * holds scalars, JsonArray and JsonObject. toCompactJson writes a value and parseJson reads one.
 * Most slots build or parse a value, write it compactly and compare the exact bytes, which pins
 * down whitespace, member order and the escape form of each character. Data-driven slots pair a
 * *_data table with a slot that QFETCHes each row. Malformed input is expected to raise
 * FormatError instead of yielding a value.
 */
#include <QTest>

#include "core/errors/errors.h"
#include "core/json/ordered_json.h"

using namespace corvane;

// Registers JsonValue with the meta-type system so QTest::addColumn<JsonValue> and QFETCH can
// carry it through the data tables.
Q_DECLARE_METATYPE(corvane::JsonValue)

class OrderedJsonTest : public QObject {
    Q_OBJECT

private slots:
    void keepsInsertionOrder() {
        JsonObject object;
        object.set("zeta", 1).set("alpha", 2).set("mid", 3);
        // Compact output has no spaces, and members come out in the order they were set, zeta then
        // alpha then mid, not sorted by key.
        QCOMPARE(toCompactJson(object), QByteArray(R"({"zeta":1,"alpha":2,"mid":3})"));
    }

    void setReplacesInPlace() {
        JsonObject object{{"a", 1}, {"b", 2}, {"c", 3}};
        // Replacing "b" keeps it in second place instead of moving it to the end, and the value
        // may change type from integer to string.
        object.set("b", "x");
        QCOMPARE(toCompactJson(object), QByteArray(R"({"a":1,"b":"x","c":3})"));
        QVERIFY(object.remove("a"));
        // The second remove of the same key returns false, so the result tells whether a member
        // was actually there.
        QVERIFY(!object.remove("a"));
        QCOMPARE(object.keys(), QStringList({"b", "c"}));
    }

    void writesScalars_data() {
        QTest::addColumn<JsonValue>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("null") << JsonValue() << QByteArray("null");
        QTest::newRow("true") << JsonValue(true) << QByteArray("true");
        QTest::newRow("false") << JsonValue(false) << QByteArray("false");
        QTest::newRow("integer") << JsonValue(1500) << QByteArray("1500");
        QTest::newRow("negative") << JsonValue(qint64(-42)) << QByteArray("-42");
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so getting it back
        // unchanged shows qint64 values are written as integers.
        QTest::newRow("large") << JsonValue(qint64(9007199254740993LL))
                               << QByteArray("9007199254740993");
        QTest::newRow("double") << JsonValue(1.5) << QByteArray("1.5");
        // A whole double keeps its ".0", so after a round trip it still reads as a double and
        // stays distinct from the integer 2.
        QTest::newRow("whole double") << JsonValue(2.0) << QByteArray("2.0");
        // The slash is written raw, not as "\/".
        QTest::newRow("slash kept") << JsonValue("h2,http/1.1") << QByteArray(R"("h2,http/1.1")");
        QTest::newRow("quote and backslash")
            << JsonValue("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
        QTest::newRow("short escapes")
            << JsonValue("\b\f\n\r\t") << QByteArray("\"\\b\\f\\n\\r\\t\"");
        QTest::newRow("other controls")
            << JsonValue(QString(QChar(0x1b)) + QChar(0x01)) << QByteArray("\"\\u001b\\u0001\"");
        QTest::newRow("non-ASCII as UTF-8") << JsonValue(QStringLiteral("Транспорт ✓"))
                                            << QStringLiteral("\"Транспорт ✓\"").toUtf8();
        // 0x7f lies outside the escaped control range 0x00 to 0x1f, so it passes through as a raw
        // byte.
        QTest::newRow("DEL kept") << JsonValue(QString(QChar(0x7f))) << QByteArray("\"\x7f\"");
    }

    void writesScalars() {
        QFETCH(JsonValue, value);
        QFETCH(QByteArray, expected);
        QCOMPARE(toCompactJson(value), expected);
    }

    void writesNested() {
        JsonObject object{{"list", JsonArray{1, "two", JsonObject{{"three", true}}}},
                          {"empty", JsonObject{}},
                          {"none", JsonArray{}}};
        QCOMPARE(toCompactJson(object),
                 QByteArray(R"({"list":[1,"two",{"three":true}],"empty":{},"none":[]})"));
    }

    void copiesAreDeep() {
        JsonObject original{{"inner", JsonObject{{"a", 1}}}};
        JsonObject copy = original;
        // Changing the nested object through the copy must leave the original's nested "a" at 1,
        // so a copy duplicates nested objects instead of sharing them.
        copy.find("inner")->object().set("a", 2);
        QCOMPARE(original.value("inner").toObject().value("a").toInteger(), 1);
        QCOMPARE(copy.value("inner").toObject().value("a").toInteger(), 2);
    }

    void parseKeepsOrderAndRoundTrips_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("object") << QByteArray(
            R"({"z":1,"a":[true,false,null],"m":{"y":"x","b":-3}})");
        QTest::newRow("escapes") << QByteArray("[\"a\\\"b\",\"\\\\\",\"\\u001b\",\"\\n\"]");
        QTest::newRow("unicode") << QStringLiteral(R"({"name":"Ключ 🔑"})").toUtf8();
        QTest::newRow("numbers") << QByteArray(R"([0,-1,1.5,1e3,9223372036854775807])");
    }

    void parseKeepsOrderAndRoundTrips() {
        QFETCH(QByteArray, text);
        const JsonValue value = parseJson(text);
        // Writes the parsed value and parses the result again; both trees must compare equal.
        const JsonValue again = parseJson(toCompactJson(value));
        QVERIFY(value == again);
        // "1e3" need not be written back in that exponent form, so that row checks only value
        // equality; every other row must reproduce its input byte for byte.
        if (!text.contains("1e3")) {
            QCOMPARE(toCompactJson(value), text);
        }
    }

    void parseReadsEscapedText() {
        const JsonValue value = parseJson("\" \\u00e9\\/\\ud83d\\udd11 \"");
        QCOMPARE(value.toString(), QStringLiteral(" é/🔑 "));
    }

    void parseAcceptsWhiteSpace() {
        const JsonValue value = parseJson(" {\n \"a\" : [ 1 , 2 ] ,\t\"b\":{}\r\n} ");
        QCOMPARE(toCompactJson(value), QByteArray(R"({"a":[1,2],"b":{}})"));
    }

    void parseDuplicateKeyLastWinsInFirstPlace() {
        const JsonValue value = parseJson(R"({"a":1,"b":2,"a":3})");
        // The repeated key replaces the earlier value but keeps the place of its first occurrence,
        // so "a" stays before "b" and holds 3.
        QCOMPARE(toCompactJson(value), QByteArray(R"({"a":3,"b":2})"));
    }

    void parseRejectsMalformed_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("garbage") << QByteArray("garbage");
        QTest::newRow("trailing") << QByteArray("{} x");
        QTest::newRow("unterminated string") << QByteArray("{\"a\":\"b");
        QTest::newRow("unterminated object") << QByteArray(R"({"a":1)");
        QTest::newRow("trailing comma") << QByteArray(R"([1,])");
        QTest::newRow("single quotes") << QByteArray("{'a':1}");
        QTest::newRow("bad escape") << QByteArray("\"\\x\"");
        QTest::newRow("raw control") << QByteArray("\"a\nb\"");
        // A number with a leading zero and a minus sign without digits are both refused.
        QTest::newRow("leading zero") << QByteArray("01");
        QTest::newRow("bare minus") << QByteArray("-");
        // 100000 opening brackets with nothing else; the row expects nesting this deep to end in a
        // FormatError.
        QTest::newRow("deep nesting") << QByteArray(100000, '[');
    }

    void parseRejectsMalformed() {
        QFETCH(QByteArray, text);
        try {
            parseJson(text);
            // Reached only if parseJson returns normally; an exception of another type escapes the
            // catch and fails the slot as well.
            QFAIL("no error raised");
        } catch (const FormatError &error) {
            // The display text of every format error carries the fixed "FormatException: " prefix.
            QVERIFY(error.displayText().startsWith("FormatException: "));
        }
    }

    void typedReadsFallBack() {
        const JsonValue value = parseJson(R"({"port":"443","n":7,"d":1.5})");
        const JsonObject &object = value.toObject();
        // The string "443" is not converted: toInteger returns the supplied fallback -1. Likewise
        // toString on an integer returns its fallback "x", and a missing key yields a null value.
        QCOMPARE(object.value("port").toInteger(-1), -1);
        QCOMPARE(object.value("port").toString(), QStringLiteral("443"));
        QCOMPARE(object.value("n").toInteger(), 7);
        QVERIFY(object.value("d").isDouble());
        QCOMPARE(object.value("missing").isNull(), true);
        QCOMPARE(object.value("n").toString("x"), QStringLiteral("x"));
    }

    // Past a few dozen members the object looks keys up through an index;
    // order, replacement in place and removal behave as for small ones.
    void largeObjectKeepsOrderAndFindsMembers() {
        JsonObject object;
        for (int i = 0; i < 100; ++i) {
            object.set(QStringLiteral("k%1").arg(i), i);
        }
        // Replacing k5 once the object has 100 members still keeps it in position 5.
        object.set(QStringLiteral("k5"), QStringLiteral("five"));
        QCOMPARE(object.size(), 100);
        QCOMPARE(object.keys().at(5), QStringLiteral("k5"));
        QCOMPARE(object.value(QStringLiteral("k5")).toString(), QStringLiteral("five"));
        // Removing the first member shifts every later one; the lookup of k99 afterwards shows
        // keys still map to the right members.
        QVERIFY(object.remove(QStringLiteral("k0")));
        QVERIFY(!object.contains(QStringLiteral("k0")));
        QCOMPARE(object.value(QStringLiteral("k99")).toInteger(), 99);
        QCOMPARE(object.keys().first(), QStringLiteral("k1"));
        object.set(QStringLiteral("new"), true);
        QCOMPARE(object.keys().last(), QStringLiteral("new"));
        QVERIFY(object.contains(QStringLiteral("new")));
        // A parsed document with a repeated key keeps the first place.
        const JsonValue parsed =
            parseJson(toCompactJson(object).replace("{\"k1\":1,", "{\"k1\":1,\"k2\":7,"));
        // The edited text inserts "k2":7 after k1, so k2 appears twice; the size stays 99 plus
        // "new" and k2 takes its first place, index 1.
        QCOMPARE(parsed.toObject().size(), object.size());
        QCOMPARE(parsed.toObject().keys().at(1), QStringLiteral("k2"));
        const JsonObject copy = object;
        // The copy compares equal and still finds k42, so lookups work on a copied large object.
        QVERIFY(copy == object);
        QCOMPARE(copy.value(QStringLiteral("k42")).toInteger(), 42);
    }
};

QTEST_GUILESS_MAIN(OrderedJsonTest)
#include "tst_ordered_json.moc"
