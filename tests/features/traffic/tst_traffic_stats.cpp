// The traffic statistics screen's figures and bars, and its periods: each
// fetched once, a failed one fetched again when chosen again.

#include <QtTest>

#include "app.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "features/traffic/models/traffic_stats_text.h"
#include "features/traffic/screens/traffic_stats_view_model.h"
#include "fixtures/service_fake_fixture.h"

using namespace corvane;

class TestTrafficStats : public QObject {
    Q_OBJECT

private slots:
    // Values under 1024 MB show whole megabytes rounded half up; from 1024 the value is divided by
    // 1024 and shown in GB, with two decimals on the card and one in the total and day forms.
    void formats_data() {
        QTest::addColumn<double>("mb");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("day");

        QTest::newRow("zero") << 0.0 << "0 MB"
                              << "0 MB"
                              << "0M";
        QTest::newRow("half up in MB") << 512.5 << "513 MB"
                                       << "513 MB"
                                       << "513M";
        QTest::newRow("below a half") << 512.4 << "512 MB"
                                      << "512 MB"
                                      << "512M";
        // The unit is chosen before rounding, so 1023.6 shows as "1024 MB" and not as "1.00 GB".
        QTest::newRow("stays MB, then rounds") << 1023.6 << "1024 MB"
                                               << "1024 MB"
                                               << "1024M";
        QTest::newRow("one GB") << 1024.0 << "1.00 GB"
                                << "1.0 GB"
                                << "1.0G";
        QTest::newRow("1.5 GB") << 1536.0 << "1.50 GB"
                                << "1.5 GB"
                                << "1.5G";
        // 1152 / 1024 = 1.125, shown as 1.13 on the card (half up) and as 1.1 in the one-decimal
        // forms.
        QTest::newRow("1.125 GB, half up") << 1152.0 << "1.13 GB"
                                           << "1.1 GB"
                                           << "1.1G";
        QTest::newRow("2 GB") << 2048.0 << "2.00 GB"
                              << "2.0 GB"
                              << "2.0G";
        QTest::newRow("99.6") << 99.6 << "100 MB"
                              << "100 MB"
                              << "100M";
    }

    void formats() {
        QFETCH(double, mb);
        QFETCH(QString, card);
        QFETCH(QString, total);
        QFETCH(QString, day);
        QCOMPARE(formatTrafficCard(mb), card);
        QCOMPARE(formatTrafficTotal(mb), total);
        QCOMPARE(formatTrafficDay(mb), day);
    }

    void emptyObjectReadsAsZero() {
        // An empty object is not an error: every figure reads 0 and there are no days.
        const TrafficSummary summary = summariseTraffic(JsonObject());
        QCOMPARE(summary.downloadMb, 0.0);
        QCOMPARE(summary.totalMb, 0.0);
        QVERIFY(summary.days.isEmpty());
    }

    void wrongTypesReadAsZero() {
        // A number given as text, a null and a non-list daily member all read as zero or empty
        // instead of failing.
        const JsonObject stats{{"total_mb", "12"}, {"total_upload_mb", nullptr}, {"daily", 5}};
        const TrafficSummary summary = summariseTraffic(stats);
        QCOMPARE(summary.totalMb, 0.0);
        QCOMPARE(summary.uploadMb, 0.0);
        QVERIFY(summary.days.isEmpty());
    }

    void smallDaysKeepTheScaleAtOne() {
        // Each bar's fraction is the day's total over the larger of the biggest day and 1; the
        // biggest day here is 0.5, so the fractions stay 0.2 and 0.5.
        const JsonObject stats{
            {"daily", JsonArray{JsonObject{{"date", "2025-03-01"}, {"total_mb", 0.2}},
                                JsonObject{{"date", "03-02"}, {"total_mb", 0.5}}}}};
        const TrafficSummary summary = summariseTraffic(stats);
        QCOMPARE(summary.days.size(), 2);
        // The full date 2025-03-01 is shortened to 03-01.
        QCOMPARE(summary.days[0].label, QStringLiteral("03-01"));
        QCOMPARE(summary.days[0].fraction, 0.2);
        QCOMPARE(summary.days[1].label, QStringLiteral("03-02"));  // 9 characters or fewer stay
        QCOMPARE(summary.days[1].fraction, 0.5);
    }

    void thirtyRowsButAllDaysScale() {
        JsonArray daily;
        // Forty days are given, with one 400 MB day at index 35 and 100 MB on every other day.
        for (int i = 0; i < 40; ++i) {
            daily.push_back(JsonObject{{"date", QStringLiteral("2025-03-%1").arg(i + 1)},
                                       {"total_mb", i == 35 ? 400 : 100}});
        }
        const TrafficSummary summary = summariseTraffic(JsonObject{{"daily", daily}});
        // Only 30 rows are kept, but the scale still takes the 400 MB day into account, so a 100
        // MB day fills 100 / 400 = 0.25 of the bar.
        QCOMPARE(summary.days.size(), 30);
        QCOMPARE(summary.days[0].fraction, 0.25);
        QCOMPARE(summary.days[0].value, QStringLiteral("100M"));
    }

    // 30 → 7 → 30: the second 30 comes from the cache; a failed 7 is asked
    // again when chosen again.
    void periodsAreCachedAndFailuresRetried() {
        // Its own fake and container, so the request counts below start from this test's first
        // load.
        test::ServiceFakeFixture fake;
        ProviderContainer container;
        auto box = std::make_shared<test::TokenBox>();
        box->token = fake.demoToken();
        container.overrideWithValue(
            httpClientProvider,
            std::make_shared<HttpClient>(test::fakeClientOptions(fake), test::tokenReaderFor(box)));
        CorvaneVpnApp app(&container);
        TrafficStatsViewModel model;
        model.setApp(&app);
        // Opening the screen loads the default 30-day period with exactly one request.
        QTRY_VERIFY(model.hasData());
        QCOMPARE(fake.service.requestsTo("/api/vpn/stats").size(), 1);

        // From here on the fake answers the stats path with a 500 carrying a detail.
        fake.service.script("/api/vpn/stats",
                            fake::FakeAnswer::json(500, JsonObject{{"detail", "down"}}));
        model.selectPeriod(7);
        QTRY_VERIFY(model.hasError());
        QVERIFY(model.errorText().startsWith(QStringLiteral("Error: ")));

        // Going back to 30 days shows data at once from the cache, with no new request.
        model.selectPeriod(30);
        QVERIFY(model.hasData());
        QCOMPARE(fake.service.requestsTo("/api/vpn/stats").size(), 2);

        // The failed 7-day period is asked for again when it is chosen again, and this request
        // carries days=7.
        model.selectPeriod(7);
        QTRY_VERIFY(model.hasData());
        const auto requests = fake.service.requestsTo("/api/vpn/stats");
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.last().queryValue("days"), QStringLiteral("7"));

        // Pulling reloads even a period that loaded.
        model.refresh();
        // Refreshing sends a fourth request even though the period is loaded, and the refreshing
        // flag clears once it returns.
        QTRY_COMPARE(fake.service.requestsTo("/api/vpn/stats").size(), 4);
        QTRY_VERIFY(!model.refreshing());
    }
};

QTEST_MAIN(TestTrafficStats)
#include "tst_traffic_stats.moc"
