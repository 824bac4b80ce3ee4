#include <QTest>
#include <limits>

#include "core/utils/traffic_text.h"

using namespace corvane;

class TrafficTextTest : public QObject {
    Q_OBJECT

private slots:
    void bytes_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");

        QTest::newRow("nothing") << qint64(0) << "0 B";
        QTest::newRow("negative reads as nothing") << qint64(-5) << "0 B";
        QTest::newRow("last byte count") << qint64(1023) << "1023 B";
        QTest::newRow("first kilobyte") << qint64(1024) << "1.0 KB";
        QTest::newRow("below a half") << qint64(1075) << "1.0 KB";          // 1.0498
        QTest::newRow("above a half") << qint64(1076) << "1.1 KB";          // 1.0508
        QTest::newRow("exact half rounds up") << qint64(1280) << "1.3 KB";  // 1.25
        QTest::newRow("just below exact half") << qint64(1279) << "1.2 KB";
        QTest::newRow("largest kilobyte count") << qint64(1048575) << "1024.0 KB";
        QTest::newRow("first megabyte") << qint64(1048576) << "1.0 MB";
        QTest::newRow("one and a half megabytes") << qint64(1572864) << "1.5 MB";
        QTest::newRow("gigabytes stay in megabytes") << qint64(5368709120) << "5120.0 MB";
        QTest::newRow("huge count does not overflow")
            << std::numeric_limits<qint64>::max() << "8796093022208.0 MB";
    }
    void bytes() {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(formatByteCount(bytes), expected);
    }

    void durations_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");

        QTest::newRow("start") << qint64(0) << "00:00";
        QTest::newRow("negative reads as start") << qint64(-3) << "00:00";
        QTest::newRow("one minute five") << qint64(65) << "01:05";
        QTest::newRow("last second below an hour") << qint64(3599) << "59:59";
        QTest::newRow("one hour") << qint64(3600) << "1:00:00";
        QTest::newRow("hour two minutes five") << qint64(3725) << "1:02:05";
        QTest::newRow("hours not padded") << qint64(36 * 3600 + 5) << "36:00:05";
    }
    void durations() {
        QFETCH(qint64, seconds);
        QFETCH(QString, expected);
        QCOMPARE(formatSessionDuration(seconds), expected);
    }
};

QTEST_GUILESS_MAIN(TrafficTextTest)
#include "tst_traffic_text.moc"
