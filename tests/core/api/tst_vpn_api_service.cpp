// VpnApiService against the service fake: what each operation sends, what it
// makes of the answer, and the per-operation status rules.

#include <QTest>
#include <memory>

#include "core/api/vpn_api_service.h"
#include "core/http/http_client.h"
#include "core/http/http_error.h"
#include "fixtures/async_support.h"
#include "fixtures/service_fake_fixture.h"

using namespace corvane;
using namespace corvane::test;
using fake::FakeAnswer;

namespace {

// Each test builds its own fake, token box and service. The client reads the token out of the
// shared box per request, so changing box->token changes the header on the next call.
struct Setup {
    ServiceFakeFixture fixture;
    std::shared_ptr<TokenBox> box = std::make_shared<TokenBox>();
    std::shared_ptr<VpnApiService> api;

    Setup() {
        box->token = fixture.demoToken();
        api = std::make_shared<VpnApiService>(
            std::make_shared<HttpClient>(fakeClientOptions(fixture), tokenReaderFor(box)));
    }
    // lastRequest is the last request to any path. Each row's operation must therefore be the
    // final call it makes, with any setup calls before it.
    fake::RecordedRequest lastRequest() const { return fixture.service.requests().last(); }
};

// json parses a literal into a JsonValue for scripted bodies. Its text is plain JSON written in
// this file.
JsonValue json(const char *text) {
    return parseJson(QByteArray(text));
}

}  // namespace

class VpnApiServiceTest : public QObject {
    Q_OBJECT

private slots:
    void requestsOnTheWire_data();
    void requestsOnTheWire();
    void readsTheDemoWorld();
    void notFoundGivesNone_data();
    void notFoundGivesNone();
    void partnerDefaults_data();
    void partnerDefaults();
    void adsNeverFailOnHttp_data();
    void adsNeverFailOnHttp();
    void adBodiesOfTheWrongShapeStillFail();
    void impressionsNeverFail_data();
    void impressionsNeverFail();
    void unlinkResult_data();
    void unlinkResult();
    void recordThatFailsToParseFailsTheRead();
    void unauthorisedReadFails();
    void baseUrl_data();
    void baseUrl();
};

// Which operation a row runs; each row checks method, path, query and body.
enum class Op {
    Regions,
    Me,
    CreateAccess,
    QrData,
    Balance,
    BindStatus,
    BindStart,
    Unlink,
    EmailRequest,
    EmailConfirm,
    Plans,
    ValidatePromo,
    RedeemWithFingerprint,
    RedeemWithEmptyFingerprint,
    Referrals,
    CurrentAdWithUser,
    CurrentAdWithoutUser,
    ListAds,
    Impression,
    AppVersion,
    LeakTest,
    TrafficStats,
};
Q_DECLARE_METATYPE(Op)

void VpnApiServiceTest::requestsOnTheWire_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");  // "k=v&k=v" in order, decoded
    QTest::addColumn<QByteArray>("body");

    // row turns C strings into the column types. An empty body string means no body was sent at
    // all, as distinct from "{}".
    const auto row = [](const char *name, Op op, const char *method, const char *path,
                        const char *query, const char *body) {
        QTest::newRow(name) << op << QByteArray(method) << QString::fromLatin1(path)
                            << QString::fromLatin1(query) << QByteArray(body);
    };
    row("getRegions", Op::Regions, "GET", "/api/regions", "", "");
    row("getMe", Op::Me, "GET", "/api/me", "", "");
    row("createVpnAccess", Op::CreateAccess, "POST", "/api/vpn/access/create", "",
        "{\"region_id\":2}");
    row("getQrData", Op::QrData, "GET", "/api/vpn/access/qr", "", "");
    row("getBalance", Op::Balance, "GET", "/api/me/balance", "", "");
    row("telegramBindStatus", Op::BindStatus, "GET", "/api/me/telegram/bind/status", "", "");
    // Bind start and unlink are both POSTs. The first must send an empty JSON object and the
    // second nothing, and these two rows tell the cases apart.
    row("telegramBindStart sends an empty object", Op::BindStart, "POST",
        "/api/me/telegram/bind/start", "", "{}");
    row("telegramUnlink sends no body", Op::Unlink, "POST", "/api/me/telegram/unlink", "", "");
    row("requestEmailBinding", Op::EmailRequest, "POST", "/api/me/email/bind/request", "",
        "{\"email\":\"new@corvane.test\"}");
    row("confirmEmailBinding", Op::EmailConfirm, "POST", "/api/me/email/bind/confirm", "",
        "{\"email\":\"new@corvane.test\",\"code\":\"000000\"}");
    row("getPlans", Op::Plans, "GET", "/api/plans", "", "");
    row("validatePromo", Op::ValidatePromo, "POST", "/api/promo/validate", "",
        "{\"code\":\"SALE20\"}");
    row("redeemPromo with fingerprint", Op::RedeemWithFingerprint, "POST", "/api/promo/redeem", "",
        "{\"code\":\"WELCOME7\",\"device_fingerprint\":\"fp-1\"}");
    // An empty fingerprint leaves the device_fingerprint key out of the body instead of sending an
    // empty string.
    row("redeemPromo with empty fingerprint", Op::RedeemWithEmptyFingerprint, "POST",
        "/api/promo/redeem", "", "{\"code\":\"WELCOME7\"}");
    row("getReferralStats", Op::Referrals, "GET", "/api/referrals", "", "");
    // user_id is added to the query only when a user is given; without one only platform remains.
    row("getCurrentAd with user", Op::CurrentAdWithUser, "GET", "/api/ads/current",
        "platform=windows&user_id=42", "");
    row("getCurrentAd without user", Op::CurrentAdWithoutUser, "GET", "/api/ads/current",
        "platform=windows", "");
    // listActiveAds takes no arguments yet always asks for platform android with a limit of 50.
    row("listActiveAds", Op::ListAds, "GET", "/api/ads/list", "platform=android&limit=50", "");
    row("recordAdImpression", Op::Impression, "POST", "/api/ads/3/impression", "",
        "{\"platform\":\"android\",\"user_id\":42}");
    // The query column is compared decoded, so "1.3.4+43" checks that the plus in the version
    // reaches the service as a plus.
    row("getAppVersion", Op::AppVersion, "GET", "/api/app/version",
        "platform=windows&current=1.3.4+43", "");
    row("runLeakTest", Op::LeakTest, "GET", "/api/tools/leak-test", "", "");
    row("getTrafficStats", Op::TrafficStats, "GET", "/api/vpn/stats", "days=7", "");
}

void VpnApiServiceTest::requestsOnTheWire() {
    QFETCH(Op, op);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(QByteArray, body);

    Setup s;
    // The binding confirmation needs a code the fake has sent.
    s.fixture.service.world().setFixedCode(QStringLiteral("000000"));
    // The binding request goes out before the operation under test, so lastRequest is still the
    // confirmation.
    if (op == Op::EmailConfirm) {
        QVERIFY(awaitOutcome(s.api->requestEmailBinding(QStringLiteral("new@corvane.test")))
                    .succeeded());
    }
    QString error;
    const auto check = [&error](const auto &outcome) {
        if (!outcome.succeeded()) {
            error = outcome.errorText();
        }
    };
    VpnApiService &api = *s.api;
    switch (op) {
        case Op::Regions:
            check(awaitOutcome(api.getRegions()));
            break;
        case Op::Me:
            check(awaitOutcome(api.getMe()));
            break;
        case Op::CreateAccess:
            check(awaitOutcome(api.createVpnAccess(2)));
            break;
        case Op::QrData:
            // QR data needs an existing access; creating it first keeps the QR read as the last
            // request.
            QVERIFY(awaitOutcome(api.createVpnAccess(1)).succeeded());
            check(awaitOutcome(api.getQrData()));
            break;
        case Op::Balance:
            check(awaitOutcome(api.getBalance()));
            break;
        case Op::BindStatus:
            check(awaitOutcome(api.telegramBindStatus()));
            break;
        case Op::BindStart:
            check(awaitOutcome(api.telegramBindStart()));
            break;
        case Op::Unlink:
            check(awaitOutcome(api.telegramUnlink()));
            break;
        case Op::EmailRequest:
            check(awaitOutcome(api.requestEmailBinding(QStringLiteral("new@corvane.test"))));
            break;
        case Op::EmailConfirm:
            check(awaitOutcome(api.confirmEmailBinding(QStringLiteral("new@corvane.test"),
                                                       QStringLiteral("000000"))));
            break;
        case Op::Plans:
            check(awaitOutcome(api.getPlans()));
            break;
        case Op::ValidatePromo:
            check(awaitOutcome(api.validatePromo(QStringLiteral("SALE20"))));
            break;
        case Op::RedeemWithFingerprint:
            check(
                awaitOutcome(api.redeemPromo(QStringLiteral("WELCOME7"), QStringLiteral("fp-1"))));
            break;
        case Op::RedeemWithEmptyFingerprint:
            check(awaitOutcome(api.redeemPromo(QStringLiteral("WELCOME7"), QString())));
            break;
        case Op::Referrals:
            check(awaitOutcome(api.getReferralStats()));
            break;
        case Op::CurrentAdWithUser:
            check(awaitOutcome(api.getCurrentAd(QStringLiteral("windows"), 42)));
            break;
        case Op::CurrentAdWithoutUser:
            check(awaitOutcome(api.getCurrentAd(QStringLiteral("windows"), std::nullopt)));
            break;
        case Op::ListAds:
            check(awaitOutcome(api.listActiveAds()));
            break;
        case Op::Impression:
            check(awaitOutcome(api.recordAdImpression(3, 42)));
            // Besides what was sent, the fake must have counted one impression for ad 3.
            QCOMPARE(s.fixture.service.world().adImpressions(3), 1);
            break;
        case Op::AppVersion:
            check(awaitOutcome(
                api.getAppVersion(QStringLiteral("1.3.4+43"), QStringLiteral("windows"))));
            break;
        case Op::LeakTest:
            check(awaitOutcome(api.runLeakTest()));
            break;
        case Op::TrafficStats:
            check(awaitOutcome(api.getTrafficStats(7)));
            break;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const fake::RecordedRequest request = s.lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, path);
    QStringList pairs;
    // Pairs are joined in the order they arrived, so the same parameters in another order fail the
    // comparison.
    for (const auto &[key, value] : request.query) {
        pairs << key + QLatin1Char('=') + value;
    }
    QCOMPARE(pairs.join(QLatin1Char('&')), query);
    QCOMPARE(request.body, body);
    // Every operation sends the bearer token while the box holds one, including the public reads.
    QCOMPARE(request.header("Authorization"), "Bearer " + s.box->token->toUtf8());
}

void VpnApiServiceTest::readsTheDemoWorld() {
    Setup s;
    const auto regions = awaitOutcome(s.api->getRegions());
    QVERIFY2(regions.succeeded(), qPrintable(regions.errorText()));
    // The demo world has five regions. The fifth is inactive and its sortOrder is 0.
    QCOMPARE(regions.value->size(), 5);
    QCOMPARE(regions.value->at(4).isActive, false);
    QCOMPARE(regions.value->at(4).sortOrder, qint64(0));

    const auto me = awaitOutcome(s.api->getMe());
    QVERIFY2(me.succeeded(), qPrintable(me.errorText()));
    QCOMPARE(me.value->displayName(), QStringLiteral("Demo"));

    const auto subscription = awaitOutcome(s.api->getCurrentSubscription());
    QVERIFY2(subscription.succeeded(), qPrintable(subscription.errorText()));
    QVERIFY(subscription.value->has_value());
    QVERIFY((*subscription.value)->isActive());
    QCOMPARE((*subscription.value)->planName, QStringLiteral("Trial"));

    // No access until one is created; then it is the current one.
    const auto before = awaitOutcome(s.api->getCurrentVpnAccess());
    QVERIFY(before.succeeded() && !before.value->has_value());
    const auto created = awaitOutcome(s.api->createVpnAccess(3));
    QVERIFY2(created.succeeded(), qPrintable(created.errorText()));
    QCOMPARE(created.value->regionId, qint64(3));
    QVERIFY(created.value->accessValue.startsWith(QStringLiteral("vless://")));
    const auto after = awaitOutcome(s.api->getCurrentVpnAccess());
    QCOMPARE((*after.value)->accessValue, created.value->accessValue);
    const auto exported = awaitOutcome(s.api->getVpnExport());
    QCOMPARE((*exported.value)->uri, created.value->accessValue);

    const auto plans = awaitOutcome(s.api->getPlans());
    QVERIFY2(plans.succeeded(), qPrintable(plans.errorText()));
    // The first plan costs 199.0 and the last allows one device.
    QCOMPARE(plans.value->first().price, 199.0);
    QCOMPARE(plans.value->last().maxDevices, qint64(1));

    const auto status = awaitOutcome(s.api->telegramBindStatus());
    QVERIFY(status.succeeded() && status.value->bound);
    QCOMPARE(*status.value->displayName(), QStringLiteral("@corvane_demo"));
    const auto start = awaitOutcome(s.api->telegramBindStart());
    QVERIFY2(start.succeeded(), qPrintable(start.errorText()));
    QVERIFY(start.value->deeplink.startsWith(QStringLiteral("https://t.me/")));

    // An inactive region is refused by the service; the failure reaches us.
    const auto refused = awaitOutcome(s.api->createVpnAccess(5));
    QCOMPARE(refused.errorAs<HttpError>()->statusCode(), 400);
}

void VpnApiServiceTest::notFoundGivesNone_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("none");  // false: the failure reaches the caller

    // Each of the four reads gets three rows: 404 must give none, while 500 and 403 must fail with
    // that status.
    for (const char *path : {"/api/subscriptions/current", "/api/vpn/access/current",
                             "/api/vpn/access/export", "/api/app/version"}) {
        QTest::addRow("%s 404", path) << QString::fromLatin1(path) << 404 << true;
        QTest::addRow("%s 500", path) << QString::fromLatin1(path) << 500 << false;
        QTest::addRow("%s 403", path) << QString::fromLatin1(path) << 403 << false;
    }
}

// The path suffix picks the read to run. Each branch records the HttpError and whether it
// succeeded with no value.
void VpnApiServiceTest::notFoundGivesNone() {
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(bool, none);

    Setup s;
    s.fixture.service.script(path, FakeAnswer::json(status, json("{\"detail\":\"x\"}")));
    std::optional<HttpError> error;
    bool empty = false;
    if (path.endsWith(QLatin1String("subscriptions/current"))) {
        const auto outcome = awaitOutcome(s.api->getCurrentSubscription());
        error = outcome.errorAs<HttpError>();
        empty = outcome.succeeded() && !outcome.value->has_value();
    } else if (path.endsWith(QLatin1String("access/current"))) {
        const auto outcome = awaitOutcome(s.api->getCurrentVpnAccess());
        error = outcome.errorAs<HttpError>();
        empty = outcome.succeeded() && !outcome.value->has_value();
    } else if (path.endsWith(QLatin1String("export"))) {
        const auto outcome = awaitOutcome(s.api->getVpnExport());
        error = outcome.errorAs<HttpError>();
        empty = outcome.succeeded() && !outcome.value->has_value();
    } else {
        const auto outcome =
            awaitOutcome(s.api->getAppVersion(QStringLiteral("1.0"), QStringLiteral("windows")));
        error = outcome.errorAs<HttpError>();
        empty = outcome.succeeded() && !outcome.value->has_value();
    }
    QCOMPARE(empty, none);
    // For a 404 only the empty result is checked; the failing statuses must arrive unchanged as
    // HttpError.
    if (!none) {
        QVERIFY(error);
        QCOMPARE(error->statusCode(), status);
    }
}

// Partner rows: 404 and 401 both give the non-partner default, while 403 and 500 fail with their
// own status.
void VpnApiServiceTest::partnerDefaults_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("defaults");
    QTest::newRow("404") << 404 << true;
    QTest::newRow("401") << 401 << true;
    QTest::newRow("403 fails") << 403 << false;
    QTest::newRow("500 fails") << 500 << false;
}

void VpnApiServiceTest::partnerDefaults() {
    QFETCH(int, status);
    QFETCH(bool, defaults);

    Setup s;
    s.fixture.service.script(QStringLiteral("/api/partner/me"), FakeAnswer::json(status, {}));
    const auto outcome = awaitOutcome(s.api->getPartnerMe());
    if (defaults) {
        QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
        // The default is compared as compact JSON, which pins both keys and their order:
        // is_partner false, then partner_status "none".
        QCOMPARE(toCompactJson(*outcome.value),
                 QByteArray("{\"is_partner\":false,\"partner_status\":\"none\"}"));
    } else {
        QCOMPARE(outcome.errorAs<HttpError>()->statusCode(), status);
    }

    // A partner's answer is passed on as it is.
    s.fixture.service.script(
        QStringLiteral("/api/partner/me"),
        FakeAnswer::json(200, json("{\"is_partner\":true,\"partner_pct\":30}")));
    const auto partner = awaitOutcome(s.api->getPartnerMe());
    QCOMPARE(partner.value->value(QStringLiteral("partner_pct")).toInteger(), 30);
}

void VpnApiServiceTest::adsNeverFailOnHttp_data() {
    QTest::addColumn<FakeAnswer>("answer");
    QTest::newRow("503") << FakeAnswer::json(503, {});
    QTest::newRow("401") << FakeAnswer::json(401, json("{\"detail\":\"no\"}"));
    QTest::newRow("dropped connection") << FakeAnswer::dropConnection();
    QTest::newRow("broken JSON") << FakeAnswer::malformed(200);
}

// scriptAlways makes every request to these paths get the same answer. Whether it is an error
// status, a dropped connection or unparseable JSON, the current ad is none and the list is empty.
void VpnApiServiceTest::adsNeverFailOnHttp() {
    QFETCH(FakeAnswer, answer);

    Setup s;
    s.fixture.service.scriptAlways(QStringLiteral("/api/ads/current"), answer);
    s.fixture.service.scriptAlways(QStringLiteral("/api/ads/list"), answer);
    const auto current = awaitOutcome(s.api->getCurrentAd(QStringLiteral("windows"), 42));
    QVERIFY2(current.succeeded(), qPrintable(current.errorText()));
    QVERIFY(!current.value->has_value());
    const auto list = awaitOutcome(s.api->listActiveAds());
    QVERIFY2(list.succeeded(), qPrintable(list.errorText()));
    QVERIFY(list.value->isEmpty());
}

// Transport and HTTP failures are absorbed, but a 200 whose parsed body has the wrong shape still
// fails with FormatError. An empty 200 body is the one exception, read as "no ad".
void VpnApiServiceTest::adBodiesOfTheWrongShapeStillFail() {
    Setup s;
    // No body at all is "no ad", not a failure.
    s.fixture.service.script(QStringLiteral("/api/ads/current"), FakeAnswer::empty(200));
    const auto empty = awaitOutcome(s.api->getCurrentAd(QStringLiteral("windows"), std::nullopt));
    QVERIFY(empty.succeeded() && !empty.value->has_value());

    s.fixture.service.script(QStringLiteral("/api/ads/current"),
                             FakeAnswer::json(200, json("[1]")));
    // An array where an object is expected fails the current-ad read.
    QVERIFY(awaitOutcome(s.api->getCurrentAd(QStringLiteral("windows"), std::nullopt))
                .errorAs<FormatError>());
    s.fixture.service.script(QStringLiteral("/api/ads/list"),
                             FakeAnswer::json(200, json("{\"items\":[]}")));
    // The list must be a bare array. An object wrapping it fails, as does an array holding a
    // non-object element.
    QVERIFY(awaitOutcome(s.api->listActiveAds()).errorAs<FormatError>());
    s.fixture.service.script(QStringLiteral("/api/ads/list"),
                             FakeAnswer::json(200, json("[{\"title\":\"a\"},\"b\"]")));
    QVERIFY(awaitOutcome(s.api->listActiveAds()).errorAs<FormatError>());

    // Each listed ad is its own map, in the service's order.
    const auto ads = awaitOutcome(s.api->listActiveAds());
    QVERIFY2(ads.succeeded(), qPrintable(ads.errorText()));
    QCOMPARE(ads.value->size(), 2);
    QCOMPARE(ads.value->first().value(QStringLiteral("title")).toString(),
             QStringLiteral("Invite a friend"));
}

void VpnApiServiceTest::impressionsNeverFail_data() {
    QTest::addColumn<FakeAnswer>("answer");
    QTest::newRow("500") << FakeAnswer::json(500, {});
    QTest::newRow("404") << FakeAnswer::json(404, {});
    QTest::newRow("dropped connection") << FakeAnswer::dropConnection();
    QTest::newRow("broken JSON") << FakeAnswer::malformed(200);
}

// Impressions succeed whatever comes back. With no user the body carries only the platform, and
// user_id is left out rather than sent as null.
void VpnApiServiceTest::impressionsNeverFail() {
    QFETCH(FakeAnswer, answer);
    Setup s;
    s.fixture.service.scriptAlways(QStringLiteral("/api/ads/9/impression"), answer);
    const auto outcome = awaitOutcome(s.api->recordAdImpression(9, std::nullopt));
    QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
    QCOMPARE(s.lastRequest().body, QByteArray("{\"platform\":\"android\"}"));
}

void VpnApiServiceTest::unlinkResult_data() {
    QTest::addColumn<FakeAnswer>("answer");
    QTest::addColumn<bool>("wasBound");
    QTest::newRow("was bound") << FakeAnswer::json(200, json("{\"was_bound\":true}")) << true;
    QTest::newRow("was not bound") << FakeAnswer::json(200, json("{\"was_bound\":false}")) << false;
    QTest::newRow("key missing") << FakeAnswer::json(200, json("{\"ok\":true}")) << false;
    QTest::newRow("empty answer") << FakeAnswer::empty(200) << false;
}

// telegramUnlink returns was_bound as it came. A missing key or an empty 200 body counts as false,
// not as a failure.
void VpnApiServiceTest::unlinkResult() {
    QFETCH(FakeAnswer, answer);
    QFETCH(bool, wasBound);
    Setup s;
    s.fixture.service.script(QStringLiteral("/api/me/telegram/unlink"), answer);
    const auto outcome = awaitOutcome(s.api->telegramUnlink());
    QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
    QCOMPARE(*outcome.value, wasBound);
}

// A record that cannot be parsed fails the whole read with a FormatError naming the model and
// field. A missing id gives that exact text, and a plan without duration_days names that key.
void VpnApiServiceTest::recordThatFailsToParseFailsTheRead() {
    Setup s;
    s.fixture.service.script(QStringLiteral("/api/me"),
                             FakeAnswer::json(200, json("{\"first_name\":\"x\"}")));
    const auto me = awaitOutcome(s.api->getMe());
    QCOMPARE(me.errorText(),
             QStringLiteral("FormatException: UserModel: \"id\" must be an integer, got null"));

    // Regions must be a bare array; an object holding the array is rejected.
    s.fixture.service.script(QStringLiteral("/api/regions"),
                             FakeAnswer::json(200, json("{\"regions\":[]}")));
    QVERIFY(awaitOutcome(s.api->getRegions()).errorAs<FormatError>());

    s.fixture.service.script(QStringLiteral("/api/plans"),
                             FakeAnswer::json(200, json("[{\"id\":1,\"name\":\"M\"}]")));
    QVERIFY(awaitOutcome(s.api->getPlans()).errorText().contains(QStringLiteral("duration_days")));
}

void VpnApiServiceTest::unauthorisedReadFails() {
    Setup s;
    // With the box emptied no Authorization header goes out, and the fake refuses /api/me with
    // 401.
    s.box->token.reset();
    const auto me = awaitOutcome(s.api->getMe());
    const auto error = me.errorAs<HttpError>();
    QVERIFY(error);
    QCOMPARE(error->statusCode(), 401);
    // Public reads work without a token.
    QVERIFY(awaitOutcome(s.api->getRegions()).succeeded());
}

// baseUrl strips one trailing "/api" from the client's base. "/api/api" loses only the last one,
// and a base ending in "/api/" is kept whole because it does not end in "/api".
void VpnApiServiceTest::baseUrl_data() {
    QTest::addColumn<QString>("clientBase");
    QTest::addColumn<QString>("siteRoot");
    QTest::newRow("ends in /api") << "https://api.corvane.example/api"
                                  << "https://api.corvane.example";
    QTest::newRow("no /api") << "https://api.corvane.example/v2"
                             << "https://api.corvane.example/v2";
    QTest::newRow("only one /api removed") << "https://x.example/api/api"
                                           << "https://x.example/api";
    QTest::newRow("/api with a slash kept") << "https://x.example/api/"
                                            << "https://x.example/api/";
}

void VpnApiServiceTest::baseUrl() {
    QFETCH(QString, clientBase);
    QFETCH(QString, siteRoot);
    HttpClientOptions options;
    options.baseUrl = clientBase;
    // The client here has only options and no token reader; baseUrl is derived from those options
    // without sending a request.
    const VpnApiService api(std::make_shared<HttpClient>(options));
    QCOMPARE(api.baseUrl(), siteRoot);
}

QTEST_GUILESS_MAIN(VpnApiServiceTest)
#include "tst_vpn_api_service.moc"
