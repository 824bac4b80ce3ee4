// The rules behind the home screen's cards and the announcements: the
// subscription line, what counts as the service refusing an expired
// account, and how announcement fields and dates read.
#include <QTest>
#include <QTimeZone>

#include "core/api/subscription_model.h"
#include "core/errors/errors.h"
#include "core/http/http_error.h"
#include "features/home/models/home_rules.h"
#include "features/news/models/announcement.h"

using namespace corvane;

namespace {

// A fixed UTC instant that every subscription case is measured against, so results do not depend
// on the clock.
const QDateTime kNow = QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());

// Builds a subscription with the given status that ends daysAhead days after kNow.
SubscriptionModel subscription(const QString &status, int daysAhead) {
    SubscriptionModel model;
    model.status = status;
    // The extra 60 seconds keep the end just past a whole number of days, so 6 days ahead reads "6
    // days left" and -3 lands safely in the past.
    model.expiresAt = kNow.addDays(daysAhead).addSecs(60);
    return model;
}

}  // namespace

class HomeRulesTest : public QObject {
    Q_OBJECT

private slots:
    void subscriptionLineCases_data();
    void subscriptionLineCases();
    void subscriptionRefusal_data();
    void subscriptionRefusal();
    void announcementFields();
    void newsDates_data();
    void newsDates();
};

void HomeRulesTest::subscriptionLineCases_data() {
    QTest::addColumn<bool>("vip");
    QTest::addColumn<bool>("settled");
    // An empty status means the test passes no subscription (nullopt) at all.
    QTest::addColumn<QString>("status");  // "" for no subscription
    QTest::addColumn<int>("daysAhead");
    // The kind is carried as an int so the column needs no registered enum type. It is cast back
    // for the comparison.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    using Kind = SubscriptionLine::Kind;
    // VIP is decided before anything else, so it shows even with settled false and no
    // subscription.
    QTest::newRow("vip wins, even while loading")
        << true << false << "" << 0 << int(Kind::Vip) << "VIP access";
    // Not VIP and not settled gives the Hidden kind with empty text, even with an active
    // subscription present.
    QTest::newRow("loading or failed: nothing")
        << false << false << "active" << 5 << int(Kind::Hidden) << "";
    QTest::newRow("no subscription")
        << false << true << "" << 0 << int(Kind::None) << "No active subscription";
    QTest::newRow("active") << false << true << "active" << 6 << int(Kind::Active)
                            << "Active · 6 days left";
    QTest::newRow("trial counts as active")
        << false << true << "trial" << 2 << int(Kind::Active) << "Active · 2 days left";
    // An "expired" status reads as no subscription whatever its end date.
    QTest::newRow("expired status")
        << false << true << "expired" << 6 << int(Kind::None) << "No active subscription";
    // An "active" status whose end is already past also reads as no subscription.
    QTest::newRow("active but past its end")
        << false << true << "active" << -3 << int(Kind::None) << "No active subscription";
}

void HomeRulesTest::subscriptionLineCases() {
    QFETCH(bool, vip);
    QFETCH(bool, settled);
    QFETCH(QString, status);
    QFETCH(int, daysAhead);
    QFETCH(int, kind);
    QFETCH(QString, text);
    std::optional<SubscriptionModel> value;
    if (!status.isEmpty()) {
        value = subscription(status, daysAhead);
    }
    const SubscriptionLine line = subscriptionLine(vip, settled, value, kNow);
    QCOMPARE(int(line.kind), kind);
    QCOMPARE(line.text, text);
}

void HomeRulesTest::subscriptionRefusal_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("refusal");
    // Only a 403 whose detail is the string "subscription_expired" counts as a refusal.
    QTest::newRow("403 with the marker") << 403 << R"({"detail":"subscription_expired"})" << true;
    // A 403 whose detail is an object, as for a device limit, is not a subscription refusal.
    QTest::newRow("403 device limit")
        << 403 << R"({"detail":{"message":"Too many devices","max_devices":3}})" << false;
    // The same marker on any other status, such as 402, is not a refusal either.
    QTest::newRow("402 with the marker") << 402 << R"({"detail":"subscription_expired"})" << false;
    QTest::newRow("403 without a body") << 403 << "" << false;
}

void HomeRulesTest::subscriptionRefusal() {
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(bool, refusal);
    // An empty body becomes a null JsonValue rather than being parsed, and such an error is not a
    // refusal.
    const JsonValue decoded = body.isEmpty() ? JsonValue() : parseJson(body.toUtf8());
    const HttpError error(HttpErrorKind::BadResponse, QStringLiteral("refused"), status, decoded);
    // isSubscriptionRefusal takes an exception_ptr, so the error is wrapped as it would be when
    // caught from a failed request.
    QCOMPARE(isSubscriptionRefusal(std::make_exception_ptr(error)), refusal);
}

void HomeRulesTest::announcementFields() {
    const JsonObject ad{{"id", "7"},
                        {"title", "Spring sale"},
                        {"body", nullptr},
                        {"cta_text", 42},
                        {"image_url", "https://corvane.example/a.png"}};
    QCOMPARE(announcementText(ad, "title"), QStringLiteral("Spring sale"));
    // A JSON null reads as an empty string, not as the text "null".
    QCOMPARE(announcementText(ad, "body"), QString());
    // A number is turned into its text, so 42 reads as "42".
    QCOMPARE(announcementText(ad, "cta_text"), QStringLiteral("42"));
    // A key the object does not have also reads as an empty string.
    QCOMPARE(announcementText(ad, "cta_url"), QString());
    // A text id sends no impression; an integer one does.
    QCOMPARE(announcementImpressionId(ad), std::nullopt);
    QCOMPARE(announcementImpressionId(JsonObject{{"id", 7}}), std::optional<qint64>(7));
    // A fractional id such as 7.5 gives no impression id, just like the text id "7".
    QCOMPARE(announcementImpressionId(JsonObject{{"id", 7.5}}), std::nullopt);
}

void HomeRulesTest::newsDates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("shown");
    // Dates are shown as day.month.year, in the zone given with each row.
    QTest::newRow("utc day") << "2025-03-05T10:00:00Z"
                             << "UTC"
                             << "05.03.2025";
    // Late on the 5th in UTC is already the 6th in Moscow.
    QTest::newRow("local calendar day") << "2025-03-05T22:30:00Z"
                                        << "Europe/Moscow"
                                        << "06.03.2025";
    // Fractional seconds and an explicit +00:00 offset are both accepted. The day is taken before
    // any rounding of the half second.
    QTest::newRow("with milliseconds and offset") << "2025-12-31T23:59:59.500+00:00"
                                                  << "UTC"
                                                  << "31.12.2025";
    // Text that does not parse as a date, and empty text, both show as an empty string.
    QTest::newRow("not a date") << "yesterday"
                                << "UTC"
                                << "";
    QTest::newRow("empty") << ""
                           << "UTC"
                           << "";
}

void HomeRulesTest::newsDates() {
    QFETCH(QString, text);
    QFETCH(QString, zone);
    QFETCH(QString, shown);
    // The zone is built from its IANA id, for example "Europe/Moscow".
    QCOMPARE(newsDateText(text, QTimeZone(zone.toUtf8())), shown);
}

QTEST_GUILESS_MAIN(HomeRulesTest)
#include "tst_home_rules.moc"
