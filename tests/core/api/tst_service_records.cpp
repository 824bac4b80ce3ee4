// Service records read from JSON: required keys, defaults, type checks,
// strict date-times and the derived getters.

#include <QTest>

#include "core/api/plan_model.h"
#include "core/api/region_model.h"
#include "core/api/subscription_model.h"
#include "core/api/telegram_bind_models.h"
#include "core/api/user_model.h"
#include "core/api/vpn_access_model.h"
#include "core/errors/errors.h"
#include "core/json/ordered_json.h"
#include "core/utils/date_time_text.h"
#include "fixtures/test_support.h"

using namespace corvane;

namespace {

JsonObject object(const QByteArray &text) {
    return parseJson(text).toObject();
}

// Runs parse on the text; the display text of the failure, or null.
template <typename Parse>
QString failureOf(const QByteArray &text, Parse parse) {
    return test::raisedText([&] { parse(object(text)); });
}

const QDateTime kNow(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

}  // namespace

class ServiceRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void userModel_data();
    void userModel();
    void userDefaults();
    void subscriptionParsing_data();
    void subscriptionParsing();
    void subscriptionActivity_data();
    void subscriptionActivity();
    void isoDateTimes_data();
    void isoDateTimes();
    void regionModel_data();
    void regionModel();
    void planModel_data();
    void planModel();
    void accessAndExport_data();
    void accessAndExport();
    void telegramBindStatus_data();
    void telegramBindStatus();
    void telegramBindStart_data();
    void telegramBindStart();
};

void ServiceRecordsTest::userModel_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("failure");  // part of the display text; empty: parses
    QTest::addColumn<QString>("displayName");

    QTest::newRow("first name") << QByteArray(
                                       "{\"id\":1,\"first_name\":\"Ann\",\"username\":\"ann\"}")
                                << QString() << QStringLiteral("Ann");
    QTest::newRow("first name kept as sent") << QByteArray("{\"id\":1,\"first_name\":\" Ann \"}")
                                             << QString() << QStringLiteral(" Ann ");
    QTest::newRow("blank first name, user name")
        << QByteArray("{\"id\":1,\"first_name\":\"  \",\"username\":\"neo\",\"email\":\"x@y.z\"}")
        << QString() << QStringLiteral("@neo");
    QTest::newRow("blank first name, e-mail only")
        << QByteArray("{\"id\":42,\"first_name\":\"   \",\"email\":\"a@b.c\"}") << QString()
        << QStringLiteral("a@b.c");
    QTest::newRow("empty user name skipped, empty e-mail shown")
        << QByteArray("{\"id\":1,\"username\":\"\",\"email\":\"\"}") << QString() << QString("");
    QTest::newRow("nothing but the id")
        << QByteArray("{\"id\":42,\"first_name\":\"  \"}") << QString() << QStringLiteral("ID 42");
    QTest::newRow("telegram id with a fraction is accepted")
        << QByteArray("{\"id\":7,\"telegram_id\":12.0,\"is_admin\":null}") << QString()
        << QStringLiteral("ID 7");
    QTest::newRow("missing id")
        << QByteArray("{\"first_name\":\"Ann\"}")
        << QStringLiteral("FormatException: UserModel: \"id\" must be an integer, got null")
        << QString();
    QTest::newRow("id as text") << QByteArray("{\"id\":\"42\"}")
                                << QStringLiteral("\"id\" must be an integer, got a string")
                                << QString();
    QTest::newRow("id with a fraction")
        << QByteArray("{\"id\":42.5}") << QStringLiteral("\"id\" must be an integer") << QString();
    QTest::newRow("first name as number") << QByteArray("{\"id\":1,\"first_name\":5}")
                                          << QStringLiteral("\"first_name\"") << QString();
    QTest::newRow("vip flag as text") << QByteArray("{\"id\":1,\"is_vip_secret\":\"true\"}")
                                      << QStringLiteral("\"is_vip_secret\"") << QString();
    QTest::newRow("type-tested is_admin")
        << QByteArray("{\"id\":1,\"is_admin\":1}") << QStringLiteral("\"is_admin\"") << QString();
    QTest::newRow("type-tested referral_code") << QByteArray("{\"id\":1,\"referral_code\":5}")
                                               << QStringLiteral("\"referral_code\"") << QString();
    QTest::newRow("type-tested telegram_id") << QByteArray("{\"id\":1,\"telegram_id\":\"5\"}")
                                             << QStringLiteral("\"telegram_id\"") << QString();
    QTest::newRow("type-tested has_password") << QByteArray("{\"id\":1,\"has_password\":\"no\"}")
                                              << QStringLiteral("\"has_password\"") << QString();
}

void ServiceRecordsTest::userModel() {
    QFETCH(QByteArray, json);
    QFETCH(QString, failure);
    QFETCH(QString, displayName);

    const QString raised = failureOf(json, &UserModel::fromJson);
    if (!failure.isEmpty()) {
        QVERIFY2(raised.contains(failure), qPrintable(raised));
        return;
    }
    QVERIFY2(raised.isNull(), qPrintable(raised));
    QCOMPARE(UserModel::fromJson(object(json)).displayName(), displayName);
}

void ServiceRecordsTest::userDefaults() {
    const UserModel bare = UserModel::fromJson(object("{\"id\":3}"));
    QCOMPARE(bare.firstName, QString(""));
    QVERIFY(!bare.username && !bare.email);
    QVERIFY(!bare.isVipSecret && !bare.emailVerified);

    const UserModel full = UserModel::fromJson(
        object("{\"id\":3,\"first_name\":\"A\",\"username\":\"u\",\"email\":\"e@x.y\","
               "\"is_vip_secret\":true,\"email_verified\":true}"));
    QCOMPARE(*full.username, QStringLiteral("u"));
    QCOMPARE(*full.email, QStringLiteral("e@x.y"));
    QVERIFY(full.isVipSecret && full.emailVerified);
}

void ServiceRecordsTest::subscriptionParsing_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("planName");  // null: none

    const QByteArray base =
        "\"id\":1,\"status\":\"trial\",\"starts_at\":\"2026-12-01T00:00:00Z\","
        "\"expires_at\":\"2026-12-20T00:00:00Z\"";
    QTest::newRow("with plan") << "{" + base + ",\"plan\":{\"name\":\"Trial\",\"duration_days\":7}}"
                               << QString() << QStringLiteral("Trial");
    QTest::newRow("plan null") << "{" + base + ",\"plan\":null}" << QString() << QString();
    QTest::newRow("no plan") << "{" + base + "}" << QString() << QString();
    QTest::newRow("plan without name") << "{" + base + ",\"plan\":{}}" << QString() << QString();
    QTest::newRow("plan as list") << "{" + base + ",\"plan\":[]}" << QStringLiteral("\"plan\"")
                                  << QString();
    QTest::newRow("plan days as text") << "{" + base + ",\"plan\":{\"duration_days\":\"7\"}}"
                                       << QStringLiteral("\"duration_days\"") << QString();
    QTest::newRow("no status") << QByteArray(
                                      "{\"id\":1,\"starts_at\":\"2026-12-01T00:00:00Z\","
                                      "\"expires_at\":\"2026-12-20T00:00:00Z\"}")
                               << QStringLiteral("\"status\" must be a string, got null")
                               << QString();
    QTest::newRow("expiry is not a date")
        << QByteArray(
               "{\"id\":1,\"status\":\"active\",\"starts_at\":\"2026-12-01T00:00:00Z\","
               "\"expires_at\":\"next week\"}")
        << QStringLiteral("\"expires_at\" is not an ISO 8601 date-time: next week") << QString();
    QTest::newRow("expiry on a day that does not exist")
        << QByteArray(
               "{\"id\":1,\"status\":\"active\",\"starts_at\":\"2026-12-01T00:00:00Z\","
               "\"expires_at\":\"2027-02-30T00:00:00Z\"}")
        << QStringLiteral("\"expires_at\"") << QString();
    QTest::newRow("type-tested id missing")
        << QByteArray(
               "{\"status\":\"active\",\"starts_at\":\"2026-12-01T00:00:00Z\","
               "\"expires_at\":\"2026-12-20T00:00:00Z\"}")
        << QStringLiteral("\"id\"") << QString();
    QTest::newRow("type-tested start unparsable")
        << QByteArray(
               "{\"id\":1,\"status\":\"active\",\"starts_at\":\"yesterday\","
               "\"expires_at\":\"2026-12-20T00:00:00Z\"}")
        << QStringLiteral("\"starts_at\"") << QString();
}

void ServiceRecordsTest::subscriptionParsing() {
    QFETCH(QByteArray, json);
    QFETCH(QString, failure);
    QFETCH(QString, planName);

    const QString raised = failureOf(json, &SubscriptionModel::fromJson);
    if (!failure.isEmpty()) {
        QVERIFY2(raised.contains(failure), qPrintable(raised));
        return;
    }
    QVERIFY2(raised.isNull(), qPrintable(raised));
    const SubscriptionModel subscription = SubscriptionModel::fromJson(object(json));
    QCOMPARE(subscription.planName.has_value(), !planName.isNull());
    if (!planName.isNull()) {
        QCOMPARE(*subscription.planName, planName);
    }
    QCOMPARE(subscription.expiresAt.toUTC(), QDateTime(QDate(2026, 12, 20), QTime(0, 0), Qt::UTC));
}

void ServiceRecordsTest::subscriptionActivity_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("expiresInMs");
    QTest::addColumn<bool>("active");
    QTest::addColumn<qint64>("daysLeft");

    constexpr qint64 hour = 3'600'000;
    constexpr qint64 day = 24 * hour;
    QTest::newRow("trial, eleven hours left") << "trial" << 11 * hour << true << qint64(0);
    QTest::newRow("trial, a day and an hour left") << "trial" << 25 * hour << true << qint64(1);
    QTest::newRow("active, a millisecond short of two days")
        << "active" << 2 * day - 1 << true << qint64(1);
    QTest::newRow("active, exactly two days") << "active" << 2 * day << true << qint64(2);
    QTest::newRow("active, expiring this very moment")
        << "active" << qint64(0) << false << qint64(0);
    QTest::newRow("active, expired an hour ago") << "active" << -hour << false << qint64(0);
    QTest::newRow("active, expired three days ago") << "active" << -3 * day << false << qint64(0);
    QTest::newRow("expired status with time left") << "expired" << 5 * day << false << qint64(5);
    QTest::newRow("status is case-sensitive") << "Active" << 5 * day << false << qint64(5);
}

void ServiceRecordsTest::subscriptionActivity() {
    QFETCH(QString, status);
    QFETCH(qint64, expiresInMs);
    QFETCH(bool, active);
    QFETCH(qint64, daysLeft);

    SubscriptionModel subscription;
    subscription.status = status;
    subscription.expiresAt = kNow.addMSecs(expiresInMs);
    QCOMPARE(subscription.isActive(kNow), active);
    QCOMPARE(subscription.daysLeft(kNow), daysLeft);

    // The same moment written with a zone offset compares the same way.
    subscription.expiresAt = subscription.expiresAt.toOffsetFromUtc(3 * 3600);
    QCOMPARE(subscription.isActive(kNow), active);
    QCOMPARE(subscription.daysLeft(kNow), daysLeft);
}

void ServiceRecordsTest::isoDateTimes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");  // invalid: must not parse

    const QDateTime utc10(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC);
    QTest::newRow("UTC") << "2026-12-16T10:00:00Z" << utc10;
    QTest::newRow("small z") << "2026-12-16T10:00:00z" << utc10;
    QTest::newRow("microseconds kept to the millisecond")
        << "2026-12-16T10:00:00.123456Z" << utc10.addMSecs(123);
    QTest::newRow("positive offset") << "2026-12-16T13:00:00+03:00" << utc10;
    QTest::newRow("negative offset without colon") << "2026-12-16T08:30:00-0130" << utc10;
    QTest::newRow("hour-only offset") << "2026-12-16T12:00:00+02" << utc10;
    QTest::newRow("space separator, no zone is local time")
        << "2026-12-16 10:00:00" << QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime);
    QTest::newRow("no seconds") << "2026-12-16T10:00Z" << utc10;
    QTest::newRow("date only") << "2026-12-16"
                               << QDateTime(QDate(2026, 12, 16), QTime(0, 0), Qt::LocalTime);
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("words") << "tomorrow" << QDateTime();
    QTest::newRow("day first") << "16.12.2026" << QDateTime();
    QTest::newRow("30 February") << "2027-02-30T00:00:00Z" << QDateTime();
    QTest::newRow("month 13") << "2026-13-01T00:00:00Z" << QDateTime();
    QTest::newRow("hour 24") << "2026-12-16T24:00:00Z" << QDateTime();
    QTest::newRow("minute 60") << "2026-12-16T10:60:00Z" << QDateTime();
    QTest::newRow("offset hour 25") << "2026-12-16T10:00:00+25:00" << QDateTime();
    QTest::newRow("trailing text") << "2026-12-16T10:00:00Z!" << QDateTime();
    QTest::newRow("blank before zone") << "2026-12-16T10:00:00 Z" << QDateTime();
}

void ServiceRecordsTest::isoDateTimes() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    const std::optional<QDateTime> parsed = parseIsoDateTime(text);
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed) {
        QCOMPARE(parsed->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }
}

void ServiceRecordsTest::regionModel_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<qint64>("sortOrder");

    const QByteArray base = "\"id\":5,\"code\":\"tr\",\"title\":\"Istanbul\",\"country\":\"TR\"";
    QTest::newRow("no sort order sorts as 0")
        << "{" + base + ",\"is_active\":false}" << QString() << qint64(0);
    QTest::newRow("sort order null")
        << "{" + base + ",\"is_active\":true,\"sort_order\":null}" << QString() << qint64(0);
    QTest::newRow("sort order") << "{" + base + ",\"is_active\":true,\"sort_order\":3}" << QString()
                                << qint64(3);
    QTest::newRow("activity missing")
        << "{" + base + "}" << QStringLiteral("\"is_active\"") << qint64(0);
    QTest::newRow("country null") << QByteArray(
                                         "{\"id\":5,\"code\":\"tr\",\"title\":\"I\","
                                         "\"country\":null,\"is_active\":true}")
                                  << QStringLiteral("\"country\" must be a string, got null")
                                  << qint64(0);
    QTest::newRow("sort order as text") << "{" + base + ",\"is_active\":true,\"sort_order\":\"1\"}"
                                        << QStringLiteral("\"sort_order\"") << qint64(0);
}

void ServiceRecordsTest::regionModel() {
    QFETCH(QByteArray, json);
    QFETCH(QString, failure);
    QFETCH(qint64, sortOrder);

    const QString raised = failureOf(json, &RegionModel::fromJson);
    if (!failure.isEmpty()) {
        QVERIFY2(raised.contains(failure), qPrintable(raised));
        return;
    }
    QVERIFY2(raised.isNull(), qPrintable(raised));
    const RegionModel region = RegionModel::fromJson(object(json));
    QCOMPARE(region.sortOrder, sortOrder);
    QCOMPARE(region.title, QStringLiteral("Istanbul"));
}

void ServiceRecordsTest::planModel_data() {
    QTest::addColumn<QByteArray>("price");
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<double>("expectedPrice");
    QTest::addColumn<qint64>("maxDevices");

    QTest::newRow("price as text")
        << QByteArray("\"199.00\"") << QByteArray() << QString() << 199.0 << qint64(1);
    QTest::newRow("price as integer")
        << QByteArray("149") << QByteArray(",\"max_devices\":5") << QString() << 149.0 << qint64(5);
    QTest::newRow("price with fraction")
        << QByteArray("12.5") << QByteArray(",\"max_devices\":null") << QString() << 12.5
        << qint64(1);
    QTest::newRow("price text with blanks")
        << QByteArray("\" 99.90 \"") << QByteArray() << QString() << 99.9 << qint64(1);
    QTest::newRow("price null") << QByteArray("null") << QByteArray()
                                << QStringLiteral("\"price\" is not a number: null") << 0.0
                                << qint64(1);
    QTest::newRow("price words") << QByteArray("\"free\"") << QByteArray()
                                 << QStringLiteral("\"price\" is not a number: free") << 0.0
                                 << qint64(1);
    QTest::newRow("price boolean")
        << QByteArray("true") << QByteArray() << QStringLiteral("\"price\"") << 0.0 << qint64(1);
    QTest::newRow("price infinity") << QByteArray("\"Infinity\"") << QByteArray()
                                    << QStringLiteral("\"price\"") << 0.0 << qint64(1);
    QTest::newRow("devices as text") << QByteArray("1") << QByteArray(",\"max_devices\":\"3\"")
                                     << QStringLiteral("\"max_devices\"") << 0.0 << qint64(1);
}

void ServiceRecordsTest::planModel() {
    QFETCH(QByteArray, price);
    QFETCH(QByteArray, extra);
    QFETCH(QString, failure);
    QFETCH(double, expectedPrice);
    QFETCH(qint64, maxDevices);

    const QByteArray json =
        "{\"id\":1,\"name\":\"Month\",\"duration_days\":30,\"price\":" + price + extra + "}";
    const QString raised = failureOf(json, &PlanModel::fromJson);
    if (!failure.isEmpty()) {
        QVERIFY2(raised.contains(failure), qPrintable(raised));
        return;
    }
    QVERIFY2(raised.isNull(), qPrintable(raised));
    const PlanModel plan = PlanModel::fromJson(object(json));
    QCOMPARE(plan.price, expectedPrice);
    QCOMPARE(plan.maxDevices, maxDevices);
    QCOMPARE(plan.durationDays, qint64(30));
}

void ServiceRecordsTest::accessAndExport_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("isExport");
    QTest::addColumn<QString>("failure");

    QTest::newRow("access, all keys")
        << QByteArray(
               "{\"id\":1,\"access_type\":\"vless\",\"access_value\":\"vless://x\","
               "\"expires_at\":\"2026-12-20T00:00:00Z\",\"region_id\":2}")
        << false << QString();
    QTest::newRow("access, expiry and region null")
        << QByteArray(
               "{\"id\":1,\"access_type\":\"vless\",\"access_value\":\"vless://x\","
               "\"expires_at\":null}")
        << false << QString();
    QTest::newRow("access without value") << QByteArray("{\"id\":1,\"access_type\":\"vless\"}")
                                          << false << QStringLiteral("\"access_value\"");
    QTest::newRow("access with a bad expiry")
        << QByteArray(
               "{\"id\":1,\"access_type\":\"vless\",\"access_value\":\"v\","
               "\"expires_at\":\"soon\"}")
        << false << QStringLiteral("\"expires_at\"");
    QTest::newRow("access region as text")
        << QByteArray(
               "{\"id\":1,\"access_type\":\"vless\",\"access_value\":\"v\","
               "\"region_id\":\"2\"}")
        << false << QStringLiteral("\"region_id\"");
    QTest::newRow("access without type-tested id")
        << QByteArray("{\"access_type\":\"vless\",\"access_value\":\"v\"}") << false
        << QStringLiteral("\"id\"");
    QTest::newRow("export, all forms")
        << QByteArray(
               "{\"uri\":\"vless://x\",\"v2rayn\":\"dmxlc3M=\",\"clash\":{\"proxies\":[]},"
               "\"hiddify\":\"hiddify://import/x\"}")
        << true << QString();
    QTest::newRow("export, uri only") << QByteArray("{\"uri\":\"vless://x\"}") << true << QString();
    QTest::newRow("export, clash as text")
        << QByteArray("{\"uri\":\"vless://x\",\"clash\":\"proxies: []\"}") << true
        << QStringLiteral("\"clash\"");
    QTest::newRow("export without uri")
        << QByteArray("{\"v2rayn\":\"x\"}") << true << QStringLiteral("\"uri\"");
}

void ServiceRecordsTest::accessAndExport() {
    QFETCH(QByteArray, json);
    QFETCH(bool, isExport);
    QFETCH(QString, failure);

    const QString raised = isExport ? failureOf(json, &VpnExportModel::fromJson)
                                    : failureOf(json, &VpnAccessModel::fromJson);
    if (!failure.isEmpty()) {
        QVERIFY2(raised.contains(failure), qPrintable(raised));
        return;
    }
    QVERIFY2(raised.isNull(), qPrintable(raised));
    const JsonObject source = object(json);
    if (isExport) {
        const VpnExportModel exported = VpnExportModel::fromJson(source);
        QCOMPARE(exported.uri, QStringLiteral("vless://x"));
        QCOMPARE(exported.clash.has_value(), source.contains(QStringLiteral("clash")));
        QCOMPARE(exported.v2rayn.has_value(), source.contains(QStringLiteral("v2rayn")));
    } else {
        const VpnAccessModel access = VpnAccessModel::fromJson(source);
        QCOMPARE(access.accessValue, QStringLiteral("vless://x"));
        QCOMPARE(access.regionId.has_value(), source.contains(QStringLiteral("region_id")));
        QCOMPARE(access.expiresAt.has_value(),
                 !source.value(QStringLiteral("expires_at")).isNull());
    }
}

void ServiceRecordsTest::telegramBindStatus_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("bound");
    QTest::addColumn<QString>("displayName");  // null: none

    QTest::newRow("inner object, empty user name, first name only")
        << QByteArray(
               "{\"bound\":true,\"telegram\":{\"username\":\"\",\"first_name\":\"Ann\","
               "\"last_name\":null}}")
        << QString() << true << QStringLiteral("Ann");
    QTest::newRow("user name wins")
        << QByteArray("{\"bound\":true,\"telegram\":{\"username\":\"ann\",\"first_name\":\"Ann\"}}")
        << QString() << true << QStringLiteral("@ann");
    QTest::newRow("first and last name")
        << QByteArray("{\"bound\":true,\"first_name\":\"Ann\",\"last_name\":\"Lee\"}") << QString()
        << true << QStringLiteral("Ann Lee");
    QTest::newRow("last name only") << QByteArray("{\"first_name\":\"\",\"last_name\":\"Lee\"}")
                                    << QString() << false << QStringLiteral("Lee");
    QTest::newRow("id only, as a fractional number")
        << QByteArray("{\"bound\":true,\"telegram\":{\"telegram_id\":5.0}}") << QString() << true
        << QStringLiteral("ID 5");
    QTest::newRow("telegram null reads the body")
        << QByteArray("{\"bound\":true,\"telegram\":null,\"username\":\"body\"}") << QString()
        << true << QStringLiteral("@body");
    QTest::newRow("nothing at all") << QByteArray("{}") << QString() << false << QString();
    QTest::newRow("bound read from the body, not the inner object")
        << QByteArray("{\"telegram\":{\"bound\":true}}") << QString() << false << QString();
    QTest::newRow("bad bound_at never fails")
        << QByteArray("{\"bound\":true,\"telegram\":{\"telegram_id\":1,\"bound_at\":\"later\"}}")
        << QString() << true << QStringLiteral("ID 1");
    QTest::newRow("bound as text")
        << QByteArray("{\"bound\":\"yes\"}") << QStringLiteral("\"bound\"") << false << QString();
    QTest::newRow("user name as number") << QByteArray("{\"telegram\":{\"username\":5}}")
                                         << QStringLiteral("\"username\"") << false << QString();
}

void ServiceRecordsTest::telegramBindStatus() {
    QFETCH(QByteArray, json);
    QFETCH(QString, failure);
    QFETCH(bool, bound);
    QFETCH(QString, displayName);

    const QString raised = failureOf(json, &TelegramBindStatus::fromJson);
    if (!failure.isEmpty()) {
        QVERIFY2(raised.contains(failure), qPrintable(raised));
        return;
    }
    QVERIFY2(raised.isNull(), qPrintable(raised));
    const TelegramBindStatus status = TelegramBindStatus::fromJson(object(json));
    QCOMPARE(status.bound, bound);
    QCOMPARE(status.displayName().has_value(), !displayName.isNull());
    if (!displayName.isNull()) {
        QCOMPARE(*status.displayName(), displayName);
    }
}

void ServiceRecordsTest::telegramBindStart_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("failure");

    const QByteArray base =
        "\"code\":\"123456\",\"deeplink\":\"https://t.me/bot?start=x\",\"bot_username\":\"bot\"";
    const QByteArray tested =
        ",\"session_id\":1,\"token\":\"t\",\"ttl_seconds\":600,\"expires_at\":\"2026-12-16T10:00:"
        "00Z\"";
    QTest::newRow("complete") << "{" + base + tested + "}" << QString();
    QTest::newRow("no deeplink") << QByteArray("{\"code\":\"1\",\"bot_username\":\"b\"" + tested +
                                               "}")
                                 << QStringLiteral("\"deeplink\"");
    QTest::newRow("no ttl")
        << "{" + base + ",\"session_id\":1,\"token\":\"t\",\"expires_at\":\"2026-12-16T10:00:00Z\"}"
        << QStringLiteral("\"ttl_seconds\" must be a number");
    QTest::newRow("expiry unparsable")
        << "{" + base + ",\"session_id\":1,\"token\":\"t\",\"ttl_seconds\":6,\"expires_at\":\"x\"}"
        << QStringLiteral("\"expires_at\"");
}

void ServiceRecordsTest::telegramBindStart() {
    QFETCH(QByteArray, json);
    QFETCH(QString, failure);

    const QString raised = failureOf(json, &TelegramBindStart::fromJson);
    if (!failure.isEmpty()) {
        QVERIFY2(raised.contains(failure), qPrintable(raised));
        return;
    }
    QVERIFY2(raised.isNull(), qPrintable(raised));
    const TelegramBindStart start = TelegramBindStart::fromJson(object(json));
    QCOMPARE(start.code, QStringLiteral("123456"));
    QCOMPARE(start.botUsername, QStringLiteral("bot"));
}

QTEST_GUILESS_MAIN(ServiceRecordsTest)
#include "tst_service_records.moc"
