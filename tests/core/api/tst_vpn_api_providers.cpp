// The service providers in a real container, over the service fake: the
// request hook reading the secure store, the account reads with their single
// retry and its cancellation, and the providers of the other screens.

#include <QTest>
#include <memory>

#include "core/api/vpn_api_providers.h"
#include "core/constants/storage.h"
#include "core/http/http_client_provider.h"
#include "core/http/http_error.h"
#include "core/storage/in_memory_secure_store.h"
#include "core/utils/retry_api_read.h"
#include "features/news/providers/news_providers.h"
#include "features/qr/providers/qr_providers.h"
#include "features/referral/providers/referral_providers.h"
#include "features/traffic/providers/traffic_providers.h"
#include "fixtures/async_support.h"
#include "fixtures/service_fake_fixture.h"

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;
using fake::FakeAnswer;

namespace {

// A container wired to the fake through the real httpClientProvider: the
// base URL comes from the environment as in the demo, the token from an
// in-memory secure store.
struct World {
    ServiceFakeFixture fixture;
    std::shared_ptr<InMemorySecureStore> store;
    ProviderContainer container;

    // The environment variable is set before anything reads the container, so the real
    // httpClientProvider, built on its first read, already points at the fake. With signedIn false
    // the store starts empty and requests go out with no Authorization header.
    explicit World(bool signedIn = true) {
        qputenv("CORVANE_API_BASE_URL", fixture.apiBaseUrl().toUtf8());
        QHash<QString, QString> values;
        if (signedIn) {
            values.insert(QString(StorageKeys::accessToken), fixture.demoToken());
        }
        // The World keeps the concrete in-memory store so tests can write, remove and inspect
        // tokens. The same object is what the container hands out as the SecureStore.
        store = std::make_shared<InMemorySecureStore>(values);
        // The override makes every provider that reads secureStorageProvider share this store, so
        // a write here is seen by the client on its next request.
        container.overrideWithValue(secureStorageProvider, std::shared_ptr<SecureStore>(store));
    }
    // Unsetting keeps one test's fake address from leaking into whatever runs after it in the
    // process.
    ~World() { qunsetenv("CORVANE_API_BASE_URL"); }

    // Requests come back in arrival order; the tests index them and compare their receivedAtMs
    // stamps.
    QList<fake::RecordedRequest> requestsTo(const char *path) const {
        return fixture.service.requestsTo(QString::fromLatin1(path));
    }
};

}  // namespace

class VpnApiProvidersTest : public QObject {
    Q_OBJECT

private slots:
    void clientReadsTheStoredTokenForEveryRequest();
    void unauthorisedReadKeepsTheToken();
    void serviceFollowsTheClient();
    void accountReadRetriesAGatewayErrorOnce();
    void accountReadDoesNotRetryAServerError();
    void identityChangeDuringThePauseSuppressesTheRetry();
    void invalidationDuringThePauseSuppressesTheRetry();
    void cancelAccountReadRetriesCounts();
    void providersLoadFromTheService_data();
    void providersLoadFromTheService();
    void trafficStatsAreCachedPerPeriod();
    void qrDataIsLoadedAfreshEachTime();
    void currentAdFailuresGiveNone();
};

// The client keeps fixed timeouts of 15 s connect, 30 s receive and none for send. It reads the
// token from the store on every request rather than once when it is built.
void VpnApiProvidersTest::clientReadsTheStoredTokenForEveryRequest() {
    World world;
    const auto client = world.container.read(httpClientProvider);
    QCOMPARE(client->options().connectTimeout, std::chrono::milliseconds(15'000));
    QCOMPARE(client->options().receiveTimeout, std::chrono::milliseconds(30'000));
    QCOMPARE(client->options().sendTimeout, std::chrono::milliseconds(0));

    const auto first = awaitOutcome(world.container.future(meProvider));
    QVERIFY2(first.succeeded(), qPrintable(first.errorText()));
    QCOMPARE(first.value->id, fake::DemoWorld::demoUserId());

    // A sign-in writes a new token: the next request carries it, same client.
    const QString fresh = world.fixture.demoToken();
    QVERIFY(awaitOutcome(world.store->write(QString(StorageKeys::accessToken), fresh)).succeeded());
    // meProvider keeps its value, so without invalidation the next future would resolve from cache
    // with no second request to /api/me.
    world.container.invalidate(meProvider);
    QVERIFY(awaitOutcome(world.container.future(meProvider)).succeeded());
    // The same client pointer after a token change shows the new header did not come from
    // rebuilding the client.
    QCOMPARE(world.container.read(httpClientProvider), client);

    // A logout removes it: no header at all.
    QVERIFY(awaitOutcome(world.store->remove(QString(StorageKeys::accessToken))).succeeded());
    // Regions is read after the logout because it needs no token. Reading /api/me here would fail
    // the awaited outcome.
    QVERIFY(awaitOutcome(world.container.future(regionsApiProvider)).succeeded());

    const auto me = world.requestsTo("/api/me");
    // The two requests are the first load and the one after invalidation.
    QCOMPARE(me.size(), 2);
    QCOMPARE(me[1].header("Authorization"), "Bearer " + fresh.toUtf8());
    QVERIFY(me[0].header("Authorization") != me[1].header("Authorization"));
    const auto regions = world.requestsTo("/api/regions");
    QCOMPARE(regions.size(), 1);
    QVERIFY(!regions[0].hasHeader("Authorization"));
    // With the token gone the header is left out entirely rather than sent empty, while the JSON
    // content type stays.
    QCOMPARE(regions[0].header("Content-Type"), QByteArray("application/json"));
}

// A 401 on an account read fails that read and nothing more: the token stays in the store and the
// provider stays in its error state.
void VpnApiProvidersTest::unauthorisedReadKeepsTheToken() {
    World world;
    world.fixture.service.script(
        QStringLiteral("/api/me"),
        FakeAnswer::json(401, JsonObject{{QStringLiteral("detail"), "x"}}));
    const auto me = awaitOutcome(world.container.future(meProvider));
    QCOMPARE(me.errorAs<HttpError>()->statusCode(), 401);
    QVERIFY(world.store->values().contains(QString(StorageKeys::accessToken)));
    QVERIFY(world.container.read(meProvider).hasError());
}

// vpnApiServiceProvider caches one service per client. A repeated read returns the same pointer,
// and invalidating the client rebuilds the service on its next read.
void VpnApiProvidersTest::serviceFollowsTheClient() {
    World world;
    const auto service = world.container.read(vpnApiServiceProvider);
    QCOMPARE(world.container.read(vpnApiServiceProvider), service);
    QCOMPARE(service->client(), world.container.read(httpClientProvider));
    QCOMPARE(service->baseUrl(), world.fixture.service.rootUrl());

    world.container.invalidate(httpClientProvider);
    const auto rebuilt = world.container.read(vpnApiServiceProvider);
    QVERIFY(rebuilt != service);
    QCOMPARE(rebuilt->client(), world.container.read(httpClientProvider));
}

// A scripted answer is used once and later requests get the demo world's answer. A 503 or 504 on
// the first try is therefore followed by exactly one retry that succeeds.
void VpnApiProvidersTest::accountReadRetriesAGatewayErrorOnce() {
    World world;
    world.fixture.service.script(QStringLiteral("/api/me"), FakeAnswer::json(503, {}));
    world.fixture.service.script(QStringLiteral("/api/subscriptions/current"),
                                 FakeAnswer::json(504, {}));
    const auto me = awaitOutcome(world.container.future(meProvider));
    QVERIFY2(me.succeeded(), qPrintable(me.errorText()));
    QCOMPARE(me.value->displayName(), QStringLiteral("Demo"));
    const auto subscription = awaitOutcome(world.container.future(currentSubscriptionProvider));
    QVERIFY2(subscription.succeeded(), qPrintable(subscription.errorText()));
    QVERIFY(subscription.value->has_value());

    const auto requests = world.requestsTo("/api/me");
    QCOMPARE(requests.size(), 2);
    // The retry waits at least 240 ms after the first request, so the two stamps differ by 240 or
    // more.
    QVERIFY(requests[1].receivedAtMs - requests[0].receivedAtMs >= 240);
    QCOMPARE(world.requestsTo("/api/subscriptions/current").size(), 2);
}

// A plain 500 is not retried. Spinning 400 ms, longer than the 240 ms pause, gives a retry the
// time to show up if one were scheduled.
void VpnApiProvidersTest::accountReadDoesNotRetryAServerError() {
    World world;
    world.fixture.service.script(QStringLiteral("/api/me"), FakeAnswer::json(500, {}));
    const auto me = awaitOutcome(world.container.future(meProvider));
    QCOMPARE(me.errorAs<HttpError>()->statusCode(), 500);
    spinFor(400ms);
    QCOMPARE(world.requestsTo("/api/me").size(), 1);
}

void VpnApiProvidersTest::identityChangeDuringThePauseSuppressesTheRetry() {
    World world;
    world.fixture.service.script(QStringLiteral("/api/me"), FakeAnswer::json(503, {}));
    // The empty listener keeps meProvider alive while the loop spins. The qr test shows that a
    // provider with no listener is removed.
    Subscription watching = world.container.listenChanges(meProvider, [] {});
    // Once the first answer is in, a sign-in or logout moves the epoch on.
    QTimer::singleShot(120ms, [&world] { cancelAccountReadRetries(world.container); });
    spinFor(600ms);

    // Only the first request is made: the epoch moved on, so the pending retry does not fire.
    QCOMPARE(world.requestsTo("/api/me").size(), 1);
    const AsyncValue<UserModel> me = world.container.read(meProvider);
    // The provider settles on the first attempt's 503 instead of being left loading.
    QVERIFY(!me.isLoading());
    QVERIFY(me.hasError());
    QVERIFY(me.errorText().contains(QStringLiteral("503")));
}

// Invalidation during the pause drops the old read's retry. The fresh load sends one request and,
// with the one-time 503 used up, gets the demo user. That makes two requests in all, not three.
void VpnApiProvidersTest::invalidationDuringThePauseSuppressesTheRetry() {
    World world;
    world.fixture.service.script(QStringLiteral("/api/me"), FakeAnswer::json(503, {}));
    Subscription watching = world.container.listenChanges(meProvider, [] {});
    // The profile's refresh: the old read may not retry; the new load asks once.
    QTimer::singleShot(120ms, [&world] { world.container.invalidate(meProvider); });
    spinFor(600ms);

    QCOMPARE(world.requestsTo("/api/me").size(), 2);
    const AsyncValue<UserModel> me = world.container.read(meProvider);
    QVERIFY2(me.hasValue() && !me.hasError(), qPrintable(me.errorText()));
}

// cancelAccountReadRetries moves accountReadEpochProvider on by one and returns the epoch it
// replaced. From 0, the first call returns 0 and the second returns 1, leaving the epoch at 2.
void VpnApiProvidersTest::cancelAccountReadRetriesCounts() {
    World world;
    QCOMPARE(cancelAccountReadRetries(world.container), qint64(0));
    QCOMPARE(cancelAccountReadRetries(world.container), qint64(1));
    QCOMPARE(world.container.read(accountReadEpochProvider)->value, qint64(2));
}

// Each value selects one provider in providersLoadFromTheService; each data row pairs it with the
// path that must see exactly one request.
enum class Which {
    Regions,
    Subscription,
    NoSubscription,
    Access,
    Export,
    Balance,
    BindStatus,
    Plans,
    News,
    Referrals,
    Partner,
};
Q_DECLARE_METATYPE(Which)

void VpnApiProvidersTest::providersLoadFromTheService_data() {
    QTest::addColumn<Which>("which");
    QTest::addColumn<QString>("path");
    QTest::newRow("regionsApiProvider") << Which::Regions << "/api/regions";
    QTest::newRow("currentSubscriptionProvider")
        << Which::Subscription << "/api/subscriptions/current";
    QTest::newRow("currentSubscriptionProvider, 404 is none")
        << Which::NoSubscription << "/api/subscriptions/current";
    QTest::newRow("currentVpnAccessProvider, none yet")
        << Which::Access << "/api/vpn/access/current";
    QTest::newRow("vpnExportProvider, none yet") << Which::Export << "/api/vpn/access/export";
    QTest::newRow("balanceProvider") << Which::Balance << "/api/me/balance";
    QTest::newRow("telegramBindStatusProvider")
        << Which::BindStatus << "/api/me/telegram/bind/status";
    QTest::newRow("plansProvider") << Which::Plans << "/api/plans";
    QTest::newRow("newsListProvider") << Which::News << "/api/ads/list";
    QTest::newRow("referralStatsProvider") << Which::Referrals << "/api/referrals";
    QTest::newRow("partnerMeProvider, not a partner") << Which::Partner << "/api/partner/me";
}

void VpnApiProvidersTest::providersLoadFromTheService() {
    QFETCH(Which, which);
    QFETCH(QString, path);

    World world;
    ProviderContainer &c = world.container;
    QString error;
    // check keeps the failing outcome's text so the final QVERIFY2 can report it. It returns the
    // outcome so the value can be checked in the same expression.
    const auto check = [&error](const auto &outcome) {
        if (!outcome.succeeded()) {
            error = outcome.errorText();
        }
        return outcome;
    };
    switch (which) {
        case Which::Regions:
            QCOMPARE(check(awaitOutcome(c.future(regionsApiProvider))).value->size(), 5);
            break;
        case Which::Subscription:
            QVERIFY(check(awaitOutcome(c.future(currentSubscriptionProvider))).value->has_value());
            break;
        case Which::NoSubscription:
            // A 404 on the current subscription gives an empty optional, not an error.
            world.fixture.service.script(path, FakeAnswer::json(404, {}));
            QVERIFY(!check(awaitOutcome(c.future(currentSubscriptionProvider))).value->has_value());
            break;
        case Which::Access:
            // No VPN access has been created in this World, so the access and export reads both
            // resolve to none rather than failing.
            QVERIFY(!check(awaitOutcome(c.future(currentVpnAccessProvider))).value->has_value());
            break;
        case Which::Export:
            QVERIFY(!check(awaitOutcome(c.future(vpnExportProvider))).value->has_value());
            break;
        case Which::Balance:
            QVERIFY(check(awaitOutcome(c.future(balanceProvider)))
                        .value->contains(QStringLiteral("balance")));
            break;
        case Which::BindStatus:
            QVERIFY(check(awaitOutcome(c.future(telegramBindStatusProvider))).value->bound);
            break;
        case Which::Plans:
            QCOMPARE(check(awaitOutcome(c.future(plansProvider))).value->size(), 4);
            break;
        case Which::News:
            QCOMPARE(check(awaitOutcome(c.future(newsListProvider))).value->size(), 2);
            break;
        case Which::Referrals:
            QCOMPARE(check(awaitOutcome(c.future(referralStatsProvider)))
                         .value->value(QStringLiteral("total_referred"))
                         .toInteger(),
                     3);
            break;
        case Which::Partner:
            QCOMPARE(check(awaitOutcome(c.future(partnerMeProvider)))
                         .value->value(QStringLiteral("partner_status"))
                         .toString(),
                     QStringLiteral("none"));
            break;
    }
    // Exactly one request per path means none of these loads retried or fetched twice.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(world.fixture.service.requestsTo(path).size(), 1);
}

// trafficStatsProvider is keyed by the number of days. A key reads the service once and later
// reads of that key come from cache, so the second read for 7 days adds no request.
void VpnApiProvidersTest::trafficStatsAreCachedPerPeriod() {
    World world;
    const auto week = awaitOutcome(world.container.future(trafficStatsProvider(7)));
    QVERIFY2(week.succeeded(), qPrintable(week.errorText()));
    // The fake's daily array has one entry per requested day: 7 for the week, 30 for the month.
    QCOMPARE(week.value->value(QStringLiteral("daily")).toArray().size(), 7u);
    const auto month = awaitOutcome(world.container.future(trafficStatsProvider(30)));
    QCOMPARE(month.value->value(QStringLiteral("daily")).toArray().size(), 30u);
    QVERIFY(awaitOutcome(world.container.future(trafficStatsProvider(7))).succeeded());

    const auto requests = world.requestsTo("/api/vpn/stats");
    // Two requests, 7 then 30, in that order; the repeated 7 was served from cache.
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].queryValue(QStringLiteral("days")), QStringLiteral("7"));
    QCOMPARE(requests[1].queryValue(QStringLiteral("days")), QStringLiteral("30"));
}

void VpnApiProvidersTest::qrDataIsLoadedAfreshEachTime() {
    World world;
    // An access has to exist before the QR endpoint has anything to encode, so one is created
    // through the service first.
    QVERIFY(
        awaitOutcome(world.container.read(vpnApiServiceProvider)->createVpnAccess(1)).succeeded());
    // Each pass stands for opening the QR screen once: listen, load, stop listening.
    for (int screen = 0; screen < 2; ++screen) {
        Subscription shown = world.container.listenChanges(qrDataProvider, [] {});
        const auto qr = awaitOutcome(world.container.future(qrDataProvider));
        QVERIFY2(qr.succeeded(), qPrintable(qr.errorText()));
        QVERIFY(qr.value->value(QStringLiteral("uri")).toString().startsWith("vless://"));
        shown.cancel();
        // Removal of the unwatched provider happens later rather than inside cancel; the 50 ms
        // spin lets it run before existence is checked.
        spinFor(50ms);
        QVERIFY(!world.container.exists(qrDataProvider));
    }
    // Since the provider is dropped after each screen, the second pass asks the service again,
    // giving two QR requests.
    QCOMPARE(world.requestsTo("/api/vpn/access/qr").size(), 2);
}

void VpnApiProvidersTest::currentAdFailuresGiveNone() {
    World world;
    // meProvider is loaded first so the ad request can carry the user id, which appears as 42 in
    // the query.
    QVERIFY(awaitOutcome(world.container.future(meProvider)).succeeded());
    const auto ad = awaitOutcome(world.container.future(currentAdProvider));
    QVERIFY2(ad.succeeded() && ad.value->has_value(), qPrintable(ad.errorText()));
    const auto request = world.requestsTo("/api/ads/current").last();
    QCOMPARE(request.queryValue(QStringLiteral("platform")), QStringLiteral("windows"));
    QCOMPARE(request.queryValue(QStringLiteral("user_id")), QStringLiteral("42"));

    // Neither an HTTP failure nor an answer of the wrong shape is an error.
    for (const FakeAnswer &answer :
         {FakeAnswer::json(503, {}), FakeAnswer::json(200, JsonArray{})}) {
        world.fixture.service.script(QStringLiteral("/api/ads/current"), answer);
        // Invalidating makes the provider send a new request, which is the one that receives the
        // answer just scripted.
        world.container.invalidate(currentAdProvider);
        const auto none = awaitOutcome(world.container.future(currentAdProvider));
        QVERIFY2(none.succeeded(), qPrintable(none.errorText()));
        QVERIFY(!none.value->has_value());
    }
}

// A GUI-less main still runs an event loop, which the timers, network replies and spinFor all
// need.
QTEST_GUILESS_MAIN(VpnApiProvidersTest)
#include "tst_vpn_api_providers.moc"
