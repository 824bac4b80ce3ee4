// Local date-times with microseconds: the lenient ISO reader and the writer.
#include <QDateTime>
#include <QTest>

#include "core/utils/local_date_time.h"

using namespace corvane;

class LocalDateTimeTest : public QObject {
    Q_OBJECT

private slots:
    // Texts without a zone are wall-clock times of this machine.
    void readsLocal_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("full") << "2025-03-01T14:05:09.123456"
                              << "2025-03-01T14:05:09.123456";
        QTest::newRow("date only") << "2025-03-01"
                                   << "2025-03-01T00:00:00.000000";
        QTest::newRow("blank separator") << "2025-03-01 14:05"
                                         << "2025-03-01T14:05:00.000000";
        QTest::newRow("hour only") << "2025-03-01T14"
                                   << "2025-03-01T14:00:00.000000";
        QTest::newRow("milliseconds") << "2025-03-01T14:05:09.5"
                                      << "2025-03-01T14:05:09.500000";
        QTest::newRow("comma fraction") << "2025-03-01T14:05:09,25"
                                        << "2025-03-01T14:05:09.250000";
        QTest::newRow("nanoseconds cut") << "2025-03-01T14:05:09.123456789"
                                         << "2025-03-01T14:05:09.123456";
        QTest::newRow("compact") << "20250301T140509"
                                 << "2025-03-01T14:05:09.000000";
        QTest::newRow("lower-case t") << "2025-03-01t14:05:09"
                                      << "2025-03-01T14:05:09.000000";
        QTest::newRow("leap day") << "2024-02-29T23:59:59.999999"
                                  << "2024-02-29T23:59:59.999999";
        QTest::newRow("signed year") << "+012025-03-01T00:00:00"
                                     << "+012025-03-01T00:00:00.000000";
    }

    void readsLocal() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const std::optional<LocalDateTime> value = LocalDateTime::parse(text);
        QVERIFY(value.has_value());
        QCOMPARE(value->toIsoString(), written);
        // Writing and reading again gives the same value.
        QCOMPARE(LocalDateTime::parse(value->toIsoString()), value);
    }

    // Texts with a zone name an instant, moved to local time.
    void readsZoned_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc");  // the same instant in UTC, to milliseconds
        QTest::addColumn<int>("micros");   // and the rest
        QTest::newRow("Z") << "2025-03-01T14:05:09.123456Z"
                           << "2025-03-01T14:05:09.123" << 456;
        QTest::newRow("lower z blank") << "2025-03-01T14:05:09 z"
                                       << "2025-03-01T14:05:09.000" << 0;
        QTest::newRow("plus hours") << "2025-03-01T14:05:09+03"
                                    << "2025-03-01T11:05:09.000" << 0;
        QTest::newRow("minus colon") << "2025-03-01T01:00:00-05:30"
                                     << "2025-03-01T06:30:00.000" << 0;
        QTest::newRow("compact offset") << "2025-03-01T00:30:00.000001+0100"
                                        << "2025-02-28T23:30:00.000" << 1;
    }

    void readsZoned() {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        QFETCH(int, micros);
        const std::optional<LocalDateTime> value = LocalDateTime::parse(text);
        QVERIFY(value.has_value());
        QDateTime expected = QDateTime::fromString(utc, Qt::ISODateWithMs);
        expected.setTimeSpec(Qt::UTC);
        QCOMPARE(value->toMicrosecondsSinceEpoch(), expected.toMSecsSinceEpoch() * 1000 + micros);
    }

    void rejects_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("word") << "yesterday";
        QTest::newRow("month 13") << "2025-13-01";
        QTest::newRow("february 30") << "2025-02-30";
        QTest::newRow("hour 24") << "2025-03-01T24:00:00";
        QTest::newRow("minute 60") << "2025-03-01T10:60";
        QTest::newRow("separator without time") << "2025-03-01T";
        QTest::newRow("colon without minutes") << "2025-03-01T10:";
        QTest::newRow("dot without digits") << "2025-03-01T10:00:00.";
        QTest::newRow("zone without time") << "2025-03-01Z";
        QTest::newRow("bad zone") << "2025-03-01T10:00+3";
        QTest::newRow("trailing text") << "2025-03-01T10:00:00 UTC";
        QTest::newRow("leading blank") << " 2025-03-01";
        QTest::newRow("short year") << "925-03-01";
        QTest::newRow("half dashed") << "2025-0301";
    }

    void rejects() {
        QFETCH(QString, text);
        QVERIFY(!LocalDateTime::parse(text).has_value());
    }

    void fromInstant() {
        const qint64 micros = 1'740'837'909'123'456LL;
        const LocalDateTime value = LocalDateTime::fromMicrosecondsSinceEpoch(micros);
        QCOMPARE(value.toMicrosecondsSinceEpoch(), micros);
        QCOMPARE(value.toIsoString().right(7), QStringLiteral(".123456"));
        // Before the epoch the rest is still counted forward.
        const LocalDateTime early = LocalDateTime::fromMicrosecondsSinceEpoch(-1);
        QCOMPARE(early.toMicrosecondsSinceEpoch(), -1);
        QCOMPARE(early.toIsoString().right(7), QStringLiteral(".999999"));
    }
};

QTEST_GUILESS_MAIN(LocalDateTimeTest)
#include "tst_local_date_time.moc"
