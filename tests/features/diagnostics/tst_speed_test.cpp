// The speed test: its arithmetic, and a run against the service fake's
// speed-test endpoints (size limit, time limits, a download of nothing).

#include <QElapsedTimer>
#include <QtTest>

#include "core/errors/errors.h"
#include "core/http/http_client.h"
#include "core/http/http_error.h"
#include "features/diagnostics/models/speed_test_math.h"
#include "features/diagnostics/services/speed_test.h"
#include "fixtures/await_task.h"
#include "fixtures/service_fake_fixture.h"

using namespace corvane;
using namespace std::chrono_literals;

// Each data-driven slot runs once per row of its _data slot. init runs before every slot, so every
// test, the pure arithmetic ones included, gets a fresh service fake.
class TestSpeedTest : public QObject {
    Q_OBJECT

private slots:
    void speeds_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("ms");
        // A negative speed marks a row where downloadSpeedMbps must give no value at all. whole
        // and fraction are then ignored.
        QTest::addColumn<double>("mbps");  // < 0: no measurement
        QTest::addColumn<QString>("whole");
        QTest::addColumn<double>("fraction");

        // 10485760 bytes is 80 × 1048576 bits, and over 2 s that is 40. So a megabit here counts
        // 1048576 bits. 40 / 200 = 0.2 on the dial, so the dial is full at 200.
        QTest::newRow("10 MiB in 2 s") << qint64(10485760) << qint64(2000) << 40.0 << "40" << 0.2;
        // 80 Mbit over 0.32 s is 250. That is past 200, so the gauge fraction is clamped to 1.0.
        QTest::newRow("fills the dial past 200")
            << qint64(10485760) << qint64(320) << 250.0 << "250" << 1.0;
        // 8 Mbit over 3 s is 2.666…, which rounds to 2.7 at one decimal. The whole text rounds 2.7
        // to "3", and the fraction is 2.7 / 200 = 0.0135.
        QTest::newRow("one decimal, half up")
            << qint64(1048576) << qint64(3000) << 2.7 << "3" << 0.0135;
        // Zero bytes or zero milliseconds give no measurement rather than a speed of zero or a
        // division by zero.
        QTest::newRow("no bytes") << qint64(0) << qint64(2000) << -1.0 << "" << 0.0;
        QTest::newRow("no time") << qint64(10485760) << qint64(0) << -1.0 << "" << 0.0;
    }

    void speeds() {
        QFETCH(qint64, bytes);
        QFETCH(qint64, ms);
        QFETCH(double, mbps);
        QFETCH(QString, whole);
        QFETCH(double, fraction);
        const std::optional<double> speed = downloadSpeedMbps(bytes, ms);
        // Rows with a negative expected speed only check that nothing was measured, and stop
        // there.
        if (mbps < 0) {
            QVERIFY(!speed);
            return;
        }
        QVERIFY(speed);
        // QCOMPARE on doubles compares fuzzily, so 2.7 matches the rounded result.
        QCOMPARE(*speed, mbps);
        QCOMPARE(wholeSpeedText(*speed), whole);
        // The fraction is checked against a 1e-9 tolerance, because values such as 0.0135 are not
        // exact in binary.
        QVERIFY(qAbs(speedGaugeFraction(*speed) - fraction) < 1e-9);
    }

    void gaugeClamps() {
        // Negative speeds clamp to 0, and anything from 200 up clamps to 1.
        QCOMPARE(speedGaugeFraction(-5), 0.0);
        QCOMPARE(speedGaugeFraction(200), 1.0);
        QCOMPARE(speedGaugeFraction(1000), 1.0);
        // 39.5 sits exactly between 39 and 40 and rounds up to "40".
        QCOMPARE(wholeSpeedText(39.5), QStringLiteral("40"));
        QCOMPARE(wholeSpeedText(0), QStringLiteral("0"));
    }

    void comparisons_data() {
        QTest::addColumn<double>("without");
        QTest::addColumn<double>("with");
        QTest::addColumn<qint64>("pingWithout");
        QTest::addColumn<qint64>("pingWith");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<bool>("slow");
        QTest::addColumn<QString>("ping");

        // 38 against 50 is a 24% drop, past one fifth, so the row is slow. Ping goes from 40 to
        // 55, so the delta is "+15".
        QTest::newRow("slow") << 50.0 << 38.0 << qint64(40) << qint64(55) << "-24%" << true
                              << "+15";
        QTest::newRow("normal") << 50.0 << 45.0 << qint64(120) << qint64(80) << "-10%" << false
                                << "-40";
        // With no speed measured without the tunnel, the change reads "+0%" instead of dividing by
        // zero.
        QTest::newRow("no speed without")
            << 0.0 << 30.0 << qint64(10) << qint64(10) << "+0%" << false << "+0";
        // 40 against 50 is exactly -20%, which does not count as slow. Only a larger drop does.
        QTest::newRow("exactly a fifth slower is still normal")
            << 50.0 << 40.0 << qint64(0) << qint64(0) << "-20%" << false << "+0";
        // 39.8 against 40 is -0.5%, rounded away from zero to "-1%".
        QTest::newRow("half away from zero")
            << 40.0 << 39.8 << qint64(0) << qint64(0) << "-1%" << false << "+0";
        QTest::newRow("faster") << 20.0 << 30.0 << qint64(0) << qint64(1) << "+50%" << false
                                << "+1";
    }

    void comparisons() {
        QFETCH(double, without);
        QFETCH(double, with);
        QFETCH(qint64, pingWithout);
        QFETCH(qint64, pingWith);
        QFETCH(QString, speed);
        QFETCH(bool, slow);
        QFETCH(QString, ping);
        // The first result is the run without the tunnel and the second the run with it, as the
        // third constructor argument says.
        const SpeedComparison figures = compareSpeeds(SpeedTestResult(without, pingWithout, false),
                                                      SpeedTestResult(with, pingWith, true));
        QCOMPARE(figures.speedChangeText(), speed);
        QCOMPARE(figures.slow(), slow);
        QCOMPARE(figures.pingDeltaNumber(), ping);
    }

    void init() {
        // Reassigning the pointer destroys the previous test's fake. A failed QVERIFY here fails
        // the test that was about to run.
        m_fake = std::make_unique<test::ServiceFakeFixture>();
        QVERIFY(m_fake->listening());
    }

    void measuresTheFakesDownload() {
        SpeedTestOptions options;
        options.siteRoot = m_fake->service.rootUrl();
        options.sizeMb = 2;
        options.withVpn = true;
        // test::await blocks until the task finishes and passes its exception on. The failure
        // tests below rely on that.
        const SpeedTestResult result = test::await(runSpeedTest(options));
        QVERIFY(result.speedMbps > 0);
        QVERIFY(result.pingMs >= 0);
        QVERIFY(result.withVpn);
        const auto downloads =
            m_fake->service.requestsTo(QStringLiteral("/tools/speedtest/download"));
        // One run makes exactly one download request, carrying the requested size as the size_mb
        // query value.
        QCOMPARE(downloads.size(), 1);
        QCOMPARE(downloads.first().queryValue(QStringLiteral("size_mb")), QStringLiteral("2"));
        // The speed-test download is sent without the account's Authorization header.
        QVERIFY(!downloads.first().hasHeader("Authorization"));
    }

    // A server that sends more than asked for is not read past the size.
    void stopsAtTheRequestedSize() {
        fake::FakeAnswer big;
        big.contentType = "application/octet-stream";
        // The fake offers 8 MiB while only 1 MiB is asked for below.
        big.generatedBytes = qint64(8) * 1024 * 1024;
        m_fake->service.script(QStringLiteral("/tools/speedtest/download"), big);
        SpeedTestOptions options;
        // The root here carries a trailing slash, unlike the other cases.
        options.siteRoot = m_fake->service.rootUrl() + QLatin1Char('/');
        options.sizeMb = 1;
        const SpeedTestResult result = test::await(runSpeedTest(options));
        // 1 MiB counted, not 8: with the elapsed time that gives the speed.
        QVERIFY(result.speedMbps > 0);
        // The bounds are loose on purpose: only a finite, positive speed is required, not a
        // particular figure.
        QVERIFY(result.speedMbps < 1e6);
    }

    void silentDownloadEndsWithinItsLimit() {
        m_fake->service.script(QStringLiteral("/tools/speedtest/download"),
                               fake::FakeAnswer::noAnswer());
        SpeedTestOptions options;
        options.siteRoot = m_fake->service.rootUrl();
        // The idle limit is far above the 500 ms overall limit. Only the overall limit can end the
        // silent download inside the 4 s checked below.
        options.idleLimit = 10'000ms;
        options.overallLimit = 500ms;
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(TimeoutError, test::await(runSpeedTest(options)));
        QVERIFY(clock.elapsed() < 4'000);
    }

    void emptyDownloadIsAFailure() {
        m_fake->service.script(QStringLiteral("/tools/speedtest/download"),
                               fake::FakeAnswer::text(200, QByteArray()));
        SpeedTestOptions options;
        options.siteRoot = m_fake->service.rootUrl();
        QVERIFY_THROWS_EXCEPTION(StateError, test::await(runSpeedTest(options)));
    }

    void refusedPingIsAFailure() {
        // A 503 from the ping endpoint fails the whole run, and the HttpError reaches the caller.
        m_fake->service.script(QStringLiteral("/tools/speedtest/ping"),
                               fake::FakeAnswer::json(503, JsonObject{{"detail", "busy"}}));
        SpeedTestOptions options;
        options.siteRoot = m_fake->service.rootUrl();
        QVERIFY_THROWS_EXCEPTION(HttpError, test::await(runSpeedTest(options)));
    }

private:
    std::unique_ptr<test::ServiceFakeFixture> m_fake;
};

QTEST_GUILESS_MAIN(TestSpeedTest)
#include "tst_speed_test.moc"
