// Choosing between the account's current access and a new one, against the
// service fake.
#include <QDateTime>
#include <QTest>
#include <QTimer>

#include "core/api/vpn_api_service.h"
#include "core/http/http_client.h"
#include "core/http/http_error.h"
#include "features/vpn/services/access_reuse.h"
#include "fixtures/async_support.h"
#include "fixtures/service_fake_fixture.h"

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;
using corvane::fake::FakeAnswer;

namespace {

// The three paths the lookup may call: the current-access read, access creation and the region
// list; the tests count requests to each to see which calls were made.
const QString kCurrentPath = QStringLiteral("/api/vpn/access/current");
const QString kCreatePath = QStringLiteral("/api/vpn/access/create");
const QString kRegionsPath = QStringLiteral("/api/regions");

// Builds a current-access record as the service answers it, with a fixed id and the expiry in ISO
// form with milliseconds; the tests vary only the value, the expiry and the region.
JsonObject accessJson(const QString &value, const QDateTime &expiresAt, qint64 regionId) {
    return JsonObject{{QStringLiteral("id"), 11},
                      {QStringLiteral("access_type"), "vless"},
                      {QStringLiteral("access_value"), value},
                      {QStringLiteral("expires_at"), expiresAt.toString(Qt::ISODateWithMs)},
                      {QStringLiteral("region_id"), regionId}};
}

// A region record whose code and title derive from its id, e.g. id 2 gives "r2" and "Region 2";
// is_active decides whether it may be chosen.
JsonObject regionJson(qint64 id, bool active) {
    return JsonObject{{QStringLiteral("id"), id},
                      {QStringLiteral("code"), QStringLiteral("r%1").arg(id)},
                      {QStringLiteral("title"), QStringLiteral("Region %1").arg(id)},
                      {QStringLiteral("country"), "DE"},
                      {QStringLiteral("is_active"), active}};
}

// One API client on the fixture's service, carrying the demo token, shared by all calls of a test.
struct Service {
    Service() {
        auto box = std::make_shared<TokenBox>();
        box->token = fixture.demoToken();
        api = std::make_shared<VpnApiService>(
            std::make_shared<HttpClient>(fakeClientOptions(fixture), tokenReaderFor(box)));
    }
    // The fixture world's demo account; setting or resetting its accessRegionId decides whether
    // the service reports a current access, and in which region.
    fake::DemoWorld::Account &account() { return fixture.service.world().demoAccount(); }
    // Collects region_id from the JSON body of each create request, in the order sent; an empty
    // list means nothing was created.
    QList<qint64> createdRegions() const {
        QList<qint64> regions;
        for (const auto &request : fixture.service.requestsTo(kCreatePath)) {
            regions.append(
                request.json().toObject().value(QStringLiteral("region_id")).toInteger());
        }
        return regions;
    }

    ServiceFakeFixture fixture;
    std::shared_ptr<VpnApiService> api;
};

// A lookup-is-current callback that never cancels, for the tests that are not about cancellation.
const LookupIsCurrent kAlways = [] { return true; };

}  // namespace

class TestAccessReuse : public QObject {
    Q_OBJECT

private slots:
    void reuseOrCreate_data();
    void reuseOrCreate();
    void firstActiveRegionInTheServiceOrder();
    void noActiveRegionCreatesNothing();
    void lookupCancelledWhileRegionsLoadCreatesNothing();
    void cancellationWinsOverAFailure();
    void serviceErrorsPassThrough();
    void currentAccessRead();
};

// Column codes: currentRegion 0 means the account has no access, which the service answers with
// 404; askedRegion 0 means the caller asked for no region; createdRegion 0 means the current
// access was reused.
void TestAccessReuse::reuseOrCreate_data() {
    QTest::addColumn<qint64>("currentRegion");  // 0: no access (404)
    QTest::addColumn<int>("current");           // 0 valid, 1 expired, 2 blank value
    QTest::addColumn<qint64>("askedRegion");    // 0: none asked
    QTest::addColumn<qint64>("createdRegion");  // 0: reused, nothing created
    QTest::addColumn<qint64>("resultRegion");

    // A valid access in region 3 with region 3 asked: it is reused and nothing is created.
    QTest::newRow("same region is reused") << qint64(3) << 0 << qint64(3) << qint64(0) << qint64(3);
    // Asking for region 4 while holding region 3 creates a new access in region 4.
    QTest::newRow("another region gets a new access")
        << qint64(3) << 0 << qint64(4) << qint64(4) << qint64(4);
    QTest::newRow("no region asked reuses any")
        << qint64(3) << 0 << qint64(0) << qint64(0) << qint64(3);
    // An expired access is replaced, even in the asked region.
    QTest::newRow("expired, region asked") << qint64(3) << 1 << qint64(3) << qint64(3) << qint64(3);
    // Expired with no region asked: the region list is read and the access is created in region 1,
    // the first active region the fixture lists.
    QTest::newRow("expired, none asked: first active region")
        << qint64(3) << 1 << qint64(0) << qint64(1) << qint64(1);
    // A value of blanks counts as no access, though it expires only in three days.
    QTest::newRow("blank value is replaced")
        << qint64(2) << 2 << qint64(2) << qint64(2) << qint64(2);
    QTest::newRow("no access, region asked")
        << qint64(0) << 0 << qint64(4) << qint64(4) << qint64(4);
}

void TestAccessReuse::reuseOrCreate() {
    QFETCH(qint64, currentRegion);
    QFETCH(int, current);
    QFETCH(qint64, askedRegion);
    QFETCH(qint64, createdRegion);
    QFETCH(qint64, resultRegion);

    Service s;
    // Three setups: no access at all; the account's own valid access in currentRegion; or a
    // scripted current-access answer that overrides the world with an expired or blank record.
    if (currentRegion == 0) {
        s.account().accessRegionId.reset();
    } else if (current == 0) {
        s.account().accessRegionId = currentRegion;
    } else {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString value =
            current == 2 ? QStringLiteral("   ") : QStringLiteral("vless://u@old.example:443#old");
        // Code 1 expired five seconds ago; code 2 gets a future expiry, so only its blank value
        // can make it unusable.
        const QDateTime expires = current == 1 ? now.addSecs(-5) : now.addDays(3);
        s.fixture.service.script(kCurrentPath,
                                 FakeAnswer::json(200, accessJson(value, expires, currentRegion)));
    }

    // askedRegion 0 becomes no region at all.
    const std::optional<qint64> asked =
        askedRegion ? std::optional<qint64>(askedRegion) : std::nullopt;
    const auto outcome = awaitOutcome(accessForConnection(s.api, kAlways, asked));
    QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
    QCOMPARE(outcome.value->regionId, std::optional<qint64>(resultRegion));
    // Reused or created, the result must carry a vless link.
    QVERIFY(outcome.value->accessValue.startsWith(QStringLiteral("vless://")));
    QCOMPARE(s.createdRegions(), createdRegion ? QList<qint64>{createdRegion} : QList<qint64>{});
    // The region list is read only when no region was asked and one must be created.
    QCOMPARE(s.fixture.service.requestsTo(kRegionsPath).size(),
             qsizetype(!askedRegion && createdRegion ? 1 : 0));
}

// Region 1 is inactive, so of 2 and 3 the first active one in the service's order, 2, gets the
// access.
void TestAccessReuse::firstActiveRegionInTheServiceOrder() {
    Service s;
    s.account().accessRegionId.reset();
    s.fixture.service.script(
        kRegionsPath, FakeAnswer::json(200, JsonArray{regionJson(1, false), regionJson(2, true),
                                                      regionJson(3, true)}));
    const auto outcome = awaitOutcome(accessForConnection(s.api, kAlways, std::nullopt));
    QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
    QCOMPARE(s.createdRegions(), QList<qint64>{2});
    QCOMPARE(outcome.value->regionId, std::optional<qint64>(2));
}

// With no active region the lookup fails with a Bad state error before any create request.
void TestAccessReuse::noActiveRegionCreatesNothing() {
    Service s;
    s.account().accessRegionId.reset();
    s.fixture.service.script(
        kRegionsPath, FakeAnswer::json(200, JsonArray{regionJson(1, false), regionJson(5, false)}));
    const auto outcome = awaitOutcome(accessForConnection(s.api, kAlways, std::nullopt));
    QCOMPARE(outcome.errorText(), QStringLiteral("Bad state: No available VPN regions"));
    QVERIFY(s.createdRegions().isEmpty());
}

// The regions arrive after 300 ms, but at 100 ms the callback starts answering false; once the
// list arrives the lookup sees it is no longer current and ends with ProfileLookupCancelled.
void TestAccessReuse::lookupCancelledWhileRegionsLoadCreatesNothing() {
    Service s;
    s.account().accessRegionId.reset();
    s.fixture.service.script(kRegionsPath, FakeAnswer::worldAfter(300ms));
    auto current = std::make_shared<bool>(true);
    // A newer lookup starts while the region list is on its way.
    QTimer::singleShot(100ms, [current] { *current = false; });
    const auto outcome = awaitOutcome(accessForConnection(
        s.api, [current] { return *current; }, std::nullopt));
    QVERIFY(outcome.errorAs<ProfileLookupCancelled>().has_value());
    // The regions request itself was sent; only the creation that would follow is skipped.
    QCOMPARE(s.fixture.service.requestsTo(kRegionsPath).size(), qsizetype(1));
    // Gives any late work 50 ms to run before checking that no create request was sent.
    spinFor(50ms);
    QVERIFY(s.createdRegions().isEmpty());
}

// The current-access read fails with 500 only after 200 ms, while the lookup stops being current
// at 50 ms; the cancellation, not the HttpError, reaches the caller.
void TestAccessReuse::cancellationWinsOverAFailure() {
    Service s;
    FakeAnswer failing = FakeAnswer::json(500, JsonObject{{QStringLiteral("detail"), "down"}});
    failing.delay = 200ms;
    s.fixture.service.script(kCurrentPath, failing);
    auto current = std::make_shared<bool>(true);
    QTimer::singleShot(50ms, [current] { *current = false; });
    const auto outcome = awaitOutcome(accessForConnection(
        s.api, [current] { return *current; }, 3));
    QVERIFY(outcome.errorAs<ProfileLookupCancelled>().has_value());

    // Not current from the start: nothing is asked at all.
    s.fixture.service.clearRequests();
    // A callback that is false before the read starts cancels without sending any request.
    const auto never = awaitOutcome(readCurrentAccessForConnection(s.api, [] { return false; }));
    QVERIFY(never.errorAs<ProfileLookupCancelled>().has_value());
    QVERIFY(s.fixture.service.requests().isEmpty());
}

void TestAccessReuse::serviceErrorsPassThrough() {
    Service s;
    // With no current access and region 2 asked, the lookup goes straight to creation without
    // reading the regions.
    s.account().accessRegionId.reset();
    // The creation request is not retried; its error reaches the caller unchanged.
    s.fixture.service.script(kCreatePath,
                             FakeAnswer::json(503, JsonObject{{QStringLiteral("detail"), "busy"}}));
    const auto outcome = awaitOutcome(accessForConnection(s.api, kAlways, 2));
    const auto error = outcome.errorAs<HttpError>();
    QVERIFY(error.has_value());
    // The 503 status survives unchanged inside the HttpError.
    QCOMPARE(error->statusCode(), std::optional<int>(503));
    QCOMPARE(s.fixture.service.requestsTo(kCreatePath).size(), qsizetype(1));

    // A transient failure of the read is retried once.
    s.fixture.service.clearRequests();
    // The account now holds region 2, so once the retried read succeeds the access is reused.
    s.account().accessRegionId = 2;
    s.fixture.service.script(kCurrentPath,
                             FakeAnswer::json(502, JsonObject{{QStringLiteral("detail"), "gw"}}));
    // The 502 answers the first read; the retry, the second request to the path, gets the
    // account's access.
    const auto retried = awaitOutcome(accessForConnection(s.api, kAlways, 2));
    QVERIFY2(retried.succeeded(), qPrintable(retried.errorText()));
    QCOMPARE(s.fixture.service.requestsTo(kCurrentPath).size(), qsizetype(2));
    QVERIFY(s.createdRegions().isEmpty());
}

void TestAccessReuse::currentAccessRead() {
    Service s;
    s.account().accessRegionId.reset();
    // A missing access is a successful empty result, not an error; the outcome's value is itself
    // an optional.
    const auto none = awaitOutcome(readCurrentAccessForConnection(s.api, kAlways));
    QVERIFY2(none.succeeded(), qPrintable(none.errorText()));
    QVERIFY(!none.value->has_value());

    s.account().accessRegionId = 3;
    const auto some = awaitOutcome(readCurrentAccessForConnection(s.api, kAlways));
    QVERIFY(some.succeeded());
    QCOMPARE((*some.value)->regionId, std::optional<qint64>(3));
}

QTEST_GUILESS_MAIN(TestAccessReuse)
#include "tst_access_reuse.moc"
