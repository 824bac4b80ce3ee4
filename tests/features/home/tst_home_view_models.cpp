// The main screens' view-models (home, regions, news, the promo banner and
// the version tile) against the service fake and a scripted tunnel engine:
// what a tap connects, what it ignores, what it shows, and that home and
// regions share one region pick.
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "app.h"
#include "core/api/vpn_api_providers.h"
#include "core/constants/storage.h"
#include "core/container/provider_container.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/platform/link_opener.h"
#include "core/router/router.h"
#include "core/storage/in_memory_secure_store.h"
#include "core/storage/secure_store.h"
#include "features/home/screens/home_view_model.h"
#include "features/home/widgets/promo_banner_view_model.h"
#include "features/news/screens/news_view_model.h"
#include "features/regions/screens/regions_view_model.h"
#include "features/updates/widgets/app_update_tile_view_model.h"
#include "features/vpn/services/vpn_service.h"
#include "fixtures/fake_vpn_engine.h"
#include "fixtures/platform_fakes.h"
#include "fixtures/service_fake_fixture.h"
#include "shared/controls/dialog_service.h"
#include "shared/controls/snack_bar_service.h"

using namespace corvane;
using namespace std::chrono_literals;
using fake::DemoWorld;
using fake::FakeAnswer;
using test::FakeVpnEngine;

namespace {

// The default wait, in milliseconds, for every condition these tests poll.
constexpr int kWaitMs = 5000;

// A vless access link. In autoAccessWithoutRegion it is the non-blank access value in the row that
// connects.
const QString kProfile = QStringLiteral(
    "vless://0b7d5a1e-3c1f-4e0a-9d55-2f3a4b5c6d7e@example.com:443?security=reality&"
    "pbk=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA&sid=ab&sni=example.com&fp=chrome&type=tcp#x");

// Signed in as the demo account, the tunnel engine a fake, links recorded.
struct Screens {
    // Members are built in declaration order. app is declared after container, so app is built
    // after the container it points at and destroyed before it.
    test::ServiceFakeFixture fixture;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<FakeVpnEngine> engine = std::make_shared<FakeVpnEngine>();
    std::shared_ptr<test::FakeLinkOpener> links = std::make_shared<test::FakeLinkOpener>();
    ProviderContainer container;
    CorvaneVpnApp app{&container};
    std::shared_ptr<HttpClient> client;

    // Seeds storage as a signed-in demo user who has finished onboarding. It then swaps the
    // storage, HTTP client, tunnel engine and link opener in the container for fakes before any
    // view-model reads them.
    Screens() {
        store->setValues({{QString(StorageKeys::onboardingDone), QStringLiteral("true")},
                          {QString(StorageKeys::accessToken), fixture.demoToken()}});
        container.overrideWithValue(secureStorageProvider, std::shared_ptr<SecureStore>(store));
        // The reader lambda holds its own shared_ptr to the store, so the client's token source
        // outlives any other owner. The client reads the current token on each call.
        auto reader = [shared = store]() { return shared->read(StorageKeys::accessToken); };
        client = std::make_shared<HttpClient>(test::fakeClientOptions(fixture, 2s, 2s), reader);
        container.overrideWithValue(httpClientProvider, client);
        container.overrideWithValue(vpnEngineProvider, std::shared_ptr<VpnEngine>(engine));
        container.overrideWithValue(linkOpenerProvider, std::shared_ptr<LinkOpener>(links));
        // The app starts routed at "/home". location() reads the route back after navigation.
        app.setRouter(std::make_shared<Router>(QStringLiteral("/home"), true, true));
    }

    // Builds a view-model of the given type and wires it to the shared app. The caller owns it,
    // and views opened from the same Screens share one container and its state.
    template <class ViewModel>
    std::unique_ptr<ViewModel> open() {
        auto viewModel = std::make_unique<ViewModel>();
        viewModel->setApp(&app);
        return viewModel;
    }

    VpnNotifier *vpn() { return container.notifier(vpnNotifierProvider); }
    const VpnState &state() { return vpn()->state(); }
    SnackBarService &snacks() { return *container.read(snackBarServiceProvider); }
    // Gives the snack bar text only while it is showing, otherwise an empty string, so tests can
    // compare against "" or a message.
    QString snack() { return snacks().isShowing() ? snacks().text() : QString(); }
    QList<fake::RecordedRequest> sent(const QString &apiPath) const {
        // Test paths are written without the "/api" prefix the fake records, and this adds it.
        return fixture.service.requestsTo(QStringLiteral("/api") + apiPath);
    }
    DemoWorld &world() { return fixture.service.world(); }
    QString location() { return app.router()->location(); }
    // Waits for the controller's next reading of the engine's statistics and
    // for what it set off: a sample that was going to change something has.
    bool nextStatsRead() {
        // Takes a snapshot of the engine's read counter before waiting, so only a read that
        // happens after this call counts.
        const int reads = engine->statsReads;
        if (!QTest::qWaitFor([&] { return engine->statsReads > reads; }, kWaitMs)) {
            return false;
        }
        // Once the read is seen, pending events are processed, so any signals that sample caused
        // have already fired when this returns.
        test::drainEvents();
        return true;
    }
    // Every request answered and what the answers set off done.
    bool requestsSettled() { return test::settleRequests(*client); }
};

// Polls the condition while processing events, for up to kWaitMs by default. It returns false on
// timeout, so callers wrap it in QVERIFY.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = kWaitMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// An access answer with a value but null expiry and null region_id, shaped like what the service
// returns for "Auto".
JsonObject accessWithoutRegion(const QString &value) {
    return JsonObject{{QStringLiteral("id"), 9},
                      {QStringLiteral("access_type"), "vless"},
                      {QStringLiteral("access_value"), value},
                      {QStringLiteral("expires_at"), nullptr},
                      {QStringLiteral("region_id"), nullptr}};
}

}  // namespace

class HomeViewModelsTest : public QObject {
    Q_OBJECT

private slots:
    void tapConnectsShowsFiguresAndDisconnects();
    void hiddenHomeHoldsItsFiguresUntilShown();
    void secondTapDuringTheLookupIsIgnored();
    void importedKeyReconnectsWithoutTheService();
    void cancelledLookupShowsNothing();
    void expiredSubscriptionShowsTheNotice();
    void expiredNoticeLeadsToPlans();
    void expiryReadsTheSubscriptionAgain();
    void autoAccessWithoutRegion_data();
    void autoAccessWithoutRegion();
    void failedConnectOffersDiagnostics();
    void errorStateShowsTheSummary();
    void accountReadsWaitForTheFirstFrame();
    void accountReadAheadShowsTheLineAtOnce();
    void pageBuiltBeforeTheReadAheadFollowsIt();
    void updateBannerOpensTheDownloadFromItsDetails();

    void regionsListsActiveRegionsAndSearches();
    void pickIsSharedAndSwitchesWithoutDisconnect();
    void autoComesBackAndStandsForTheBestRegion();
    void pickingAnotherRegionCancelsTheLookup();
    void failedDisconnectSaysSo();

    void newsListsCardsAndOpensOnlySafeLinks();
    void promoBannerReportsOneImpressionPerBanner();
    void updateTileChecksAndDownloads();
};

void HomeViewModelsTest::tapConnectsShowsFiguresAndDisconnects() {
    Screens screens;
    auto home = screens.open<HomeViewModel>();
    QCOMPARE(home->buttonLabel(), QStringLiteral("Tap to Connect"));
    QCOMPARE(home->badgeText(), QStringLiteral("Not protected"));
    QCOMPARE(home->regionLine(), QStringLiteral("Auto — best speed"));

    home->tap();
    QVERIFY(home->busy());
    QCOMPARE(home->buttonLabel(), QStringLiteral("Connecting…"));
    // Busy only clears after the connection is up. Waiting for both avoids catching the moment
    // connected turns true while the tap is still being handled.
    QVERIFY(waitFor([&] { return home->connected() && !home->busy(); }));
    QCOMPARE(home->badgeText(), QStringLiteral("Protected"));
    QCOMPARE(home->buttonLabel(), QStringLiteral("Connected"));
    // No current access: "Auto" created one for the first active region.
    const auto created = screens.sent(QStringLiteral("/vpn/access/create"));
    QCOMPARE(created.size(), 1);
    QCOMPARE(created.first().json().toObject().value("region_id").toInteger(), 1);
    // The connection records region 1 as selected while the user's choice stays empty (nullopt),
    // meaning "Auto".
    QCOMPARE(screens.state().selectedRegionId, std::optional<qint64>(1));
    QCOMPARE(screens.state().regionChoice, std::nullopt);

    // The figures follow the engine's samples.
    QSignalSpy stats(home.get(), &HomeViewModel::statsChanged);
    // 3725 s is 1 h 2 min 5 s. 1024 bytes shows as "1.0 KB" in uploadText and 1048576 as "1.0 MB"
    // in downloadText.
    screens.engine->stats = VpnStats::sample(1024, 1048576, 0, 0, 3725);
    QVERIFY(waitFor([&] { return home->durationText() == QStringLiteral("1:02:05"); }));
    QCOMPARE(home->uploadText(), QStringLiteral("1.0 KB"));
    QCOMPARE(home->downloadText(), QStringLiteral("1.0 MB"));
    const int changes = stats.count();
    // An unchanged sample redraws nothing.
    QVERIFY(screens.nextStatsRead());
    QCOMPARE(stats.count(), changes);

    // A tap while connected disconnects, through exactly one engine disconnect.
    home->tap();
    QVERIFY(waitFor([&] { return screens.state().status == VpnState::Status::Disconnected; }));
    QVERIFY(waitFor([&] { return !home->busy(); }));
    QCOMPARE(home->buttonLabel(), QStringLiteral("Tap to Connect"));
    QCOMPARE(screens.engine->disconnects, 1);
}

// The shell keeps Home's page while another tab shows: while the screen
// item that holds the view-model is hidden, the engine's samples are neither
// formatted nor redrawn, and the latest one shows at once when it comes back.
void HomeViewModelsTest::hiddenHomeHoldsItsFiguresUntilShown() {
    Screens screens;
    QQuickItem screen;
    auto home = screens.open<HomeViewModel>();
    // The view-model becomes a child of a Quick item so it can follow that item's visibility. It
    // is declared after screen, so the unique_ptr deletes it first and the parent never deletes it
    // again.
    home->setParent(&screen);
    home->tap();
    QVERIFY(waitFor([&] { return home->connected() && !home->busy(); }));
    screens.engine->stats = VpnStats::sample(1024, 1048576, 0, 0, 65);
    // Under an hour the duration reads minutes:seconds, so 65 s is "01:05".
    QVERIFY(waitFor([&] { return home->durationText() == QStringLiteral("01:05"); }));

    screen.setVisible(false);
    QSignalSpy stats(home.get(), &HomeViewModel::statsChanged);
    screens.engine->stats = VpnStats::sample(2048, 1048576, 0, 0, 3725);
    // While hidden, the new sample still reaches the shared VpnState. Only the view-model's
    // formatting and signalling are held back.
    QVERIFY(waitFor([&] { return screens.state().stats.value(u"duration_seconds") == 3725; }));
    QVERIFY(screens.nextStatsRead());
    QCOMPARE(stats.count(), 0);
    QCOMPARE(home->durationText(), QStringLiteral("01:05"));
    QCOMPARE(home->uploadText(), QStringLiteral("1.0 KB"));

    screen.setVisible(true);
    // Showing the item again emits statsChanged exactly once, at once, with the latest sample
    // (2048 bytes reads "2.0 KB").
    QCOMPARE(stats.count(), 1);
    QCOMPARE(home->durationText(), QStringLiteral("1:02:05"));
    QCOMPARE(home->uploadText(), QStringLiteral("2.0 KB"));
}

void HomeViewModelsTest::secondTapDuringTheLookupIsIgnored() {
    Screens screens;
    // The current-access lookup is delayed 300 ms, so the extra taps land while it is still
    // running.
    screens.fixture.service.script(QStringLiteral("/api/vpn/access/current"),
                                   FakeAnswer::worldAfter(300ms));
    auto home = screens.open<HomeViewModel>();
    home->tap();
    // The button refuses taps right after the first one, before any answer has come.
    QVERIFY(!home->buttonAcceptsTap());
    home->tap();
    home->tap();
    QVERIFY(waitFor([&] { return home->connected() && !home->busy(); }));
    // Each request count is one, so both extra taps were ignored rather than queued.
    QCOMPARE(screens.sent(QStringLiteral("/vpn/access/current")).size(), 1);
    QCOMPARE(screens.sent(QStringLiteral("/vpn/access/create")).size(), 1);
    QCOMPARE(screens.engine->configs.size(), 1);
}

void HomeViewModelsTest::importedKeyReconnectsWithoutTheService() {
    Screens screens;
    auto home = screens.open<HomeViewModel>();
    bool done = false;
    // Connects with a raw config held under key "key-1", with no service involved. app is the
    // context object for the continuation, so the lambda is tied to app's lifetime.
    QCoro::connect(screens.vpn()->connectWithRawConfig(QStringLiteral("{\"outbounds\":[]}"),
                                                       QStringLiteral("key-1")),
                   &screens.app, [&] { done = true; });
    QVERIFY(waitFor([&] { return done && home->connected(); }));
    done = false;
    QCoro::connect(screens.vpn()->disconnect(), &screens.app, [&] { done = true; });
    QVERIFY(waitFor([&] { return done; }));
    // The recorded requests are cleared, so the empty-request checks below cover only the tap.
    screens.fixture.service.clearRequests();

    home->tap();
    QVERIFY(waitFor([&] { return home->connected() && !home->busy(); }));
    QCOMPARE(screens.engine->configs.size(), 2);
    // Home's tap reuses the last imported raw config, not a service profile.
    QCOMPARE(screens.engine->configs.last(), QStringLiteral("{\"outbounds\":[]}"));
    QVERIFY(screens.sent(QStringLiteral("/vpn/access/current")).isEmpty());
    QVERIFY(screens.sent(QStringLiteral("/vpn/access/create")).isEmpty());
}

void HomeViewModelsTest::cancelledLookupShowsNothing() {
    Screens screens;
    screens.fixture.service.script(QStringLiteral("/api/vpn/access/current"),
                                   FakeAnswer::worldAfter(300ms));
    auto home = screens.open<HomeViewModel>();
    home->tap();
    QVERIFY(home->busy());
    // A pick on the regions tab while home looks up the profile.
    screens.vpn()->cancelProfileLookup();
    QVERIFY(waitFor([&] { return !home->busy(); }));
    // The lookup's late answer has come and gone.
    QVERIFY(screens.requestsSettled());
    QVERIFY(!screens.snacks().isShowing());
    QVERIFY(screens.engine->configs.isEmpty());
    QVERIFY(screens.sent(QStringLiteral("/vpn/access/create")).isEmpty());
    QCOMPARE(home->buttonLabel(), QStringLiteral("Tap to Connect"));
}

void HomeViewModelsTest::expiredSubscriptionShowsTheNotice() {
    Screens screens;
    // The fake's demo account is switched to expired before the tap, so the service refuses the
    // connect.
    screens.world().demoAccount().subscriptionStatus = QStringLiteral("expired");
    auto home = screens.open<HomeViewModel>();
    QVERIFY(!home->expired());
    home->tap();
    QVERIFY(waitFor([&] { return home->expired(); }));
    QVERIFY(waitFor([&] { return !home->busy(); }));
    // The notice speaks for the refusal; no status-code snack bar on top.
    QVERIFY(!screens.snacks().isShowing());
    QVERIFY(home->errorText().isEmpty());
    // A refusal leaves the status at "disconnected", not "error", and sets no error text.
    QCOMPARE(home->status(), QStringLiteral("disconnected"));
    QVERIFY(screens.engine->configs.isEmpty());

    // The next connect clears it.
    screens.world().demoAccount().subscriptionStatus = QStringLiteral("active");
    home->tap();
    QVERIFY(waitFor([&] { return home->connected() && !home->busy(); }));
    QVERIFY(!home->expired());
}

// The subscription line read "Active" before the service refused the
// account: the refusal reads the subscription again, so the line does not
// keep promising days beside the expired notice.
void HomeViewModelsTest::expiryReadsTheSubscriptionAgain() {
    Screens screens;
    auto home = screens.open<HomeViewModel>();
    home->loadAccount();
    QVERIFY(waitFor([&] { return home->subscriptionShown(); }));
    QVERIFY(home->subscriptionText().startsWith(QStringLiteral("Active · ")));
    // Takes a snapshot of the number of subscription reads, to prove the refusal causes exactly
    // one more.
    const qsizetype reads = screens.sent(QStringLiteral("/subscriptions/current")).size();

    screens.world().demoAccount().subscriptionStatus = QStringLiteral("expired");
    home->tap();
    QVERIFY(waitFor([&] { return home->expired() && !home->busy(); }));
    QVERIFY(waitFor(
        [&] { return home->subscriptionText() == QStringLiteral("No active subscription"); }));
    // Exactly one re-read, not repeated polling.
    QCOMPARE(screens.sent(QStringLiteral("/subscriptions/current")).size(), reads + 1);
}

void HomeViewModelsTest::expiredNoticeLeadsToPlans() {
    Screens screens;
    auto home = screens.open<HomeViewModel>();
    // Marking the subscription expired shows the notice at once, with no wait needed.
    screens.vpn()->markSubscriptionExpired();
    QVERIFY(home->expired());
    home->openPlans();
    QCOMPARE(screens.location(), QStringLiteral("/plans"));
}

void HomeViewModelsTest::autoAccessWithoutRegion_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("connects");
    QTest::newRow("a profile, no region") << kProfile << true;
    // Whitespace counts as a blank profile, so such an access is refused.
    QTest::newRow("blank profile") << QStringLiteral("  ") << false;
}

// "Auto" asks no region; the current access may name none. Only an access
// without a profile is refused.
void HomeViewModelsTest::autoAccessWithoutRegion() {
    QFETCH(QString, value);
    QFETCH(bool, connects);
    Screens screens;
    // Current and create are scripted with the same answer, so a blank current access is replaced
    // only by another blank one.
    screens.fixture.service.script(QStringLiteral("/api/vpn/access/current"),
                                   FakeAnswer::json(200, accessWithoutRegion(value)));
    // A blank current access is replaced by a new one: that one is blank too.
    screens.fixture.service.script(QStringLiteral("/api/vpn/access/create"),
                                   FakeAnswer::json(200, accessWithoutRegion(value)));
    auto home = screens.open<HomeViewModel>();
    home->tap();
    QVERIFY(waitFor([&] { return !home->busy(); }));
    if (connects) {
        QVERIFY(waitFor([&] { return home->connected(); }));
        QCOMPARE(screens.engine->configs.size(), 1);
        // An access without a region leaves no selected region, rather than falling back to one.
        QCOMPARE(screens.state().selectedRegionId, std::nullopt);
        QVERIFY(!screens.snacks().isShowing());
        // Such a connection can be restarted like any other.
        screens.fixture.service.clearRequests();
        bool restarted = false;
        // reconnectLast resolves with whether it restarted. The test waits for true and a second
        // engine config.
        QCoro::connect(screens.vpn()->reconnectLast(), &screens.app,
                       [&](bool answer) { restarted = answer; });
        QVERIFY(waitFor([&] { return restarted && screens.engine->configs.size() == 2; }));
        QVERIFY(waitFor([&] { return home->connected(); }));
        // The restart goes to the engine alone, so the service records no request.
        QVERIFY(screens.fixture.service.requests().isEmpty());
    } else {
        QVERIFY(screens.engine->configs.isEmpty());
        QCOMPARE(screens.snack(),
                 QStringLiteral("Server did not issue a key. Check your subscription."));
    }
}

void HomeViewModelsTest::failedConnectOffersDiagnostics() {
    Screens screens;
    // A 500 from access creation fails the connect after the lookup.
    screens.fixture.service.script(QStringLiteral("/api/vpn/access/create"),
                                   FakeAnswer::json(500, JsonObject{{"detail", "boom"}}));
    auto home = screens.open<HomeViewModel>();
    home->tap();
    QVERIFY(waitFor([&] { return !home->busy(); }));
    SnackBarService &bar = screens.snacks();
    QVERIFY(bar.isShowing());
    // The failure snack bar can be closed and offers a "Details" action.
    QCOMPARE(bar.kindName(), QStringLiteral("failure"));
    QVERIFY(bar.isClosable());
    QCOMPARE(bar.actionLabel(), QStringLiteral("Details"));
    QVERIFY(!bar.text().isEmpty());
    // The action routes to diagnostics and closes the bar.
    bar.triggerAction();
    QCOMPARE(screens.location(), QStringLiteral("/diagnostics"));
    QVERIFY(!bar.isShowing());
}

void HomeViewModelsTest::errorStateShowsTheSummary() {
    Screens screens;
    // The engine is scripted to fail on start with the given StateError.
    screens.engine->start = FakeVpnEngine::Start::Fail;
    screens.engine->failure = std::make_exception_ptr(
        StateError(QStringLiteral("Сервер не передаёт трафик. Проверьте ключ.")));
    auto home = screens.open<HomeViewModel>();
    home->tap();
    // An engine failure ends in the "error" status, unlike the subscription refusal.
    QVERIFY(waitFor([&] { return home->status() == QStringLiteral("error") && !home->busy(); }));
    QCOMPARE(home->buttonLabel(), QStringLiteral("Tap to Connect"));
    QCOMPARE(home->badgeText(), QStringLiteral("Not protected"));
    QVERIFY(!home->errorText().isEmpty());
    // An engine failure does not set the expired notice.
    QVERIFY(!home->expired());
}

void HomeViewModelsTest::accountReadsWaitForTheFirstFrame() {
    Screens screens;
    auto home = screens.open<HomeViewModel>();
    // Opening the page sends nothing for the account or the version until loadAccount is called,
    // as the page's first frame would.
    QVERIFY(screens.requestsSettled());
    QVERIFY(screens.sent(QStringLiteral("/me")).isEmpty());
    QVERIFY(screens.sent(QStringLiteral("/app/version")).isEmpty());
    QVERIFY(!home->subscriptionShown());

    home->loadAccount();
    QVERIFY(waitFor([&] { return home->subscriptionShown() && home->updateShown(); }));
    QVERIFY(home->subscriptionText().startsWith(QStringLiteral("Active · ")));
    QCOMPARE(home->updateVersion(), QStringLiteral("1.4.0"));
    QVERIFY(!home->updateRequired());
    QVERIFY(waitFor([&] { return home->adShown(); }));
    QVERIFY(!home->ad().value("title").toString().isEmpty());
    // The user id is read from the demo account's /me answer.
    QCOMPARE(home->userId(), QVariant(qint64(42)));

    // The picked region is named once the list is there.
    screens.vpn()->chooseRegion(2);
    QVERIFY(waitFor([&] { return home->regionLine() == QStringLiteral("Amsterdam"); }));
    // The country code of the picked region is exposed next to its name.
    QCOMPARE(home->regionCountry(), QStringLiteral("NL"));
}

void HomeViewModelsTest::accountReadAheadShowsTheLineAtOnce() {
    Screens screens;
    // The start's read-ahead: the account and its subscription are asked for
    // before the page exists.
    screens.container.read(meProvider);
    screens.container.read(currentSubscriptionProvider);
    auto home = screens.open<HomeViewModel>();
    QVERIFY(waitFor([&] { return home->subscriptionShown(); }));
    QVERIFY(home->subscriptionText().startsWith(QStringLiteral("Active · ")));
    QCOMPARE(screens.sent(QStringLiteral("/me")).size(), 1);
    // The page's other reads still wait for its first frame.
    QVERIFY(screens.requestsSettled());
    QVERIFY(screens.sent(QStringLiteral("/app/version")).isEmpty());
    QVERIFY(!home->updateShown());

    home->loadAccount();
    QVERIFY(waitFor([&] { return home->updateShown(); }));
    // loadAccount reuses the read-ahead /me answer, so the count stays at one.
    QCOMPARE(screens.sent(QStringLiteral("/me")).size(), 1);
}

void HomeViewModelsTest::pageBuiltBeforeTheReadAheadFollowsIt() {
    Screens screens;
    // A returning user's start builds home while the stored session is still
    // being read; the read-ahead comes once it is known.
    auto home = screens.open<HomeViewModel>();
    QVERIFY(screens.requestsSettled());
    QVERIFY(screens.sent(QStringLiteral("/me")).isEmpty());
    QVERIFY(!home->subscriptionShown());

    // The read-ahead started after the page exists still reaches it.
    screens.app.readAheadForStart();
    QVERIFY(waitFor([&] { return home->subscriptionShown(); }));
    QVERIFY(home->subscriptionText().startsWith(QStringLiteral("Active · ")));
    QCOMPARE(screens.sent(QStringLiteral("/me")).size(), 1);
    // Its other reads still wait for its first frame.
    QVERIFY(screens.sent(QStringLiteral("/app/version")).isEmpty());
}

void HomeViewModelsTest::updateBannerOpensTheDownloadFromItsDetails() {
    Screens screens;
    auto home = screens.open<HomeViewModel>();
    home->loadAccount();
    QVERIFY(waitFor([&] { return home->updateShown(); }));
    home->showUpdateDetails();
    DialogService &dialogs = *screens.container.read(dialogServiceProvider);
    QVERIFY(waitFor([&] { return dialogs.isShowing(); }));
    QCOMPARE(dialogs.title(), QStringLiteral("Update 1.4.0"));
    QCOMPARE(dialogs.text(), QStringLiteral("Faster connection checks.\nNew regions."));
    QCOMPARE(dialogs.acceptLabel(), QStringLiteral("Download APK"));
    QCOMPARE(dialogs.dismissLabel(), QStringLiteral("Later"));
    // accept takes the dialog's current serial, so only the dialog on screen is accepted.
    dialogs.accept(dialogs.serial());
    QVERIFY(waitFor([&] { return screens.links->opened.size() == 1; }));
    QCOMPARE(screens.links->opened.first(),
             QUrl(QStringLiteral("https://corvane.example/download")));

    // The system would not open it: the snack bar names the site.
    screens.links->answer = false;
    home->downloadUpdate();
    // When the system will not open the link, the snack bar gives the site address to visit.
    QVERIFY(screens.snack().startsWith(QStringLiteral("Could not open download. Visit ")));
}

void HomeViewModelsTest::regionsListsActiveRegionsAndSearches() {
    Screens screens;
    auto regions = screens.open<RegionsViewModel>();
    QVERIFY(waitFor([&] { return !regions->loading(); }));
    QStringList titles;
    for (const QVariant &row : regions->rows()) {
        // Each row is a QVariantMap, and its "title" is the region's name.
        titles.append(row.toMap().value("title").toString());
    }
    // Istanbul is switched off: nowhere.
    QCOMPARE(titles, QStringList({"Frankfurt", "Amsterdam", "Helsinki", "New York"}));
    QVERIFY(regions->autoSelected());
    QVERIFY(regions->emptyText().isEmpty());

    // "NL" finds Amsterdam, the region whose country is NL, as the home test above shows.
    regions->setQuery(QStringLiteral("NL"));
    QCOMPARE(regions->rows().size(), 1);
    QCOMPARE(regions->rows().first().toMap().value("title").toString(),
             QStringLiteral("Amsterdam"));
    regions->setQuery(QStringLiteral("ZZZ"));
    QVERIFY(regions->rows().isEmpty());
    // The empty text quotes the query in lower case, so "ZZZ" shows as "zzz".
    QCOMPARE(regions->emptyText(), QStringLiteral("No regions match \"zzz\""));
    regions->clearQuery();
    QCOMPARE(regions->rows().size(), 4);
}

void HomeViewModelsTest::pickIsSharedAndSwitchesWithoutDisconnect() {
    Screens screens;
    auto regions = screens.open<RegionsViewModel>();
    auto home = screens.open<HomeViewModel>();
    home->loadAccount();
    QVERIFY(waitFor([&] { return regions->rows().size() == 4; }));

    regions->selectRegion(2);
    // A pick on the regions tab is written to the shared VpnState, and home reads its region line
    // from there.
    QCOMPARE(screens.state().regionChoice, std::optional<qint64>(2));
    QVERIFY(waitFor([&] { return home->regionLine() == QStringLiteral("Amsterdam"); }));
    QCOMPARE(regions->buttonText(), QStringLiteral("Connect to Region"));

    regions->connectPressed();
    // The button turns busy at once on press, before the connect finishes.
    QCOMPARE(regions->buttonKind(), QStringLiteral("busy"));
    QVERIFY(waitFor([&] { return home->connected() && regions->buttonKind() == "disconnect"; }));
    QCOMPARE(regions->buttonText(), QStringLiteral("Disconnect"));
    QCOMPARE(screens.state().selectedRegionId, std::optional<qint64>(2));

    // Another pick while connected turns the button into a switch.
    regions->selectRegion(3);
    QCOMPARE(regions->buttonKind(), QStringLiteral("connect"));
    regions->connectPressed();
    QVERIFY(waitFor([&] {
        return screens.state().selectedRegionId == std::optional<qint64>(3) && home->connected() &&
               regions->buttonKind() == "disconnect";
    }));
    // Switching made a new access for region 3 without disconnecting the engine.
    QCOMPARE(screens.engine->disconnects, 0);
    QCOMPARE(home->regionLine(), QStringLiteral("Helsinki"));
    const auto created = screens.sent(QStringLiteral("/vpn/access/create"));
    QCOMPARE(created.last().json().toObject().value("region_id").toInteger(), 3);

    // Home connects the same pick: disconnect there, connect again.
    home->tap();
    QVERIFY(waitFor([&] { return !home->connected() && !home->busy(); }));
    home->tap();
    QVERIFY(waitFor([&] { return home->connected() && !home->busy(); }));
    QCOMPARE(screens.state().selectedRegionId, std::optional<qint64>(3));
}

void HomeViewModelsTest::autoComesBackAndStandsForTheBestRegion() {
    Screens screens;
    auto regions = screens.open<RegionsViewModel>();
    QVERIFY(waitFor([&] { return regions->rows().size() == 4; }));
    regions->selectRegion(4);
    regions->connectPressed();
    QVERIFY(waitFor([&] { return regions->buttonKind() == "disconnect"; }));

    // Back to "Auto": it stands for Frankfurt, not the connected New York.
    regions->selectAuto();
    QVERIFY(regions->autoSelected());
    QCOMPARE(screens.state().regionChoice, std::nullopt);
    QCOMPARE(regions->buttonKind(), QStringLiteral("connect"));
    regions->connectPressed();
    QVERIFY(waitFor([&] {
        // "Auto" connects region 1, the first active region, not the region that was connected.
        return screens.state().selectedRegionId == std::optional<qint64>(1) &&
               regions->buttonKind() == "disconnect";
    }));
    QVERIFY(regions->autoSelected());
}

void HomeViewModelsTest::pickingAnotherRegionCancelsTheLookup() {
    Screens screens;
    auto regions = screens.open<RegionsViewModel>();
    QVERIFY(waitFor([&] { return regions->rows().size() == 4; }));
    screens.fixture.service.script(QStringLiteral("/api/vpn/access/current"),
                                   FakeAnswer::worldAfter(300ms));
    auto home = screens.open<HomeViewModel>();
    home->tap();
    QVERIFY(home->busy());
    // The tiles wait while a connect runs here; a pick made elsewhere (or
    // just before) cancels the lookup all the same.
    screens.vpn()->cancelProfileLookup();
    // A region chosen just after the cancel must not revive the lookup.
    screens.vpn()->chooseRegion(2);
    QVERIFY(waitFor([&] { return !home->busy(); }));
    QVERIFY(screens.sent(QStringLiteral("/vpn/access/create")).isEmpty());
    QVERIFY(screens.engine->configs.isEmpty());
    QVERIFY(!screens.snacks().isShowing());
}

void HomeViewModelsTest::failedDisconnectSaysSo() {
    Screens screens;
    auto regions = screens.open<RegionsViewModel>();
    QVERIFY(waitFor([&] { return regions->rows().size() == 4; }));
    regions->connectPressed();
    QVERIFY(waitFor([&] { return regions->buttonKind() == "disconnect"; }));
    // The next engine disconnect is scripted to fail with this StateError.
    screens.engine->disconnectFailure =
        std::make_exception_ptr(StateError(QStringLiteral("core did not stop")));
    regions->connectPressed();
    QVERIFY(waitFor([&] { return !screens.snack().isEmpty(); }));
    // The StateError's text appears after "Bad state: ", inside the failure message.
    QCOMPARE(screens.snack(), QStringLiteral("Failed to disconnect: Bad state: core did not stop"));
}

void HomeViewModelsTest::newsListsCardsAndOpensOnlySafeLinks() {
    Screens screens;
    auto news = screens.open<NewsViewModel>();
    QVERIFY(waitFor([&] { return news->items().size() == 2; }));
    QVERIFY(news->errorText().isEmpty());
    // The second card has no call-to-action text and a non-empty formatted date.
    const QVariantMap older = news->items().at(1).toMap();
    QCOMPARE(older.value("title").toString(), QStringLiteral("New region: Helsinki"));
    QVERIFY(older.value("ctaText").toString().isEmpty());
    QVERIFY(!older.value("date").toString().isEmpty());

    news->openLink(QStringLiteral("file:///etc/passwd"));
    news->openLink(QStringLiteral("javascript:alert(1)"));
    // Links with file: or javascript: schemes are dropped without reaching the opener.
    QVERIFY(screens.links->opened.isEmpty());
    news->openLink(QStringLiteral("https://corvane.example/news"));
    QCOMPARE(screens.links->opened.size(), 1);

    // Loaded once; a pull reloads.
    const int reads = screens.sent(QStringLiteral("/ads/list")).size();
    auto again = screens.open<NewsViewModel>();
    // A second news view-model shows the cards already loaded, with no new /ads/list request.
    QCOMPARE(again->items().size(), 2);
    QCOMPARE(screens.sent(QStringLiteral("/ads/list")).size(), reads);
    again->refresh();
    // refresh sets refreshing at once and clears it when the reload ends, after exactly one more
    // request.
    QVERIFY(again->refreshing());
    QVERIFY(waitFor([&] { return !again->refreshing(); }));
    QCOMPARE(screens.sent(QStringLiteral("/ads/list")).size(), reads + 1);
}

void HomeViewModelsTest::promoBannerReportsOneImpressionPerBanner() {
    Screens screens;
    const QVariantMap ad{{"title", "Spring sale"},
                         {"ctaUrl", "https://corvane.example/sale"},
                         {"impressionId", qint64(1)}};
    auto banner = screens.open<PromoBannerViewModel>();
    banner->setAd(ad);
    banner->setUserId(qint64(42));
    banner->shown();
    // A second shown() on the same banner sends no second impression.
    banner->shown();
    QVERIFY(waitFor([&] { return screens.world().adImpressions(1) == 1; }));
    banner->dismiss();
    QVERIFY(banner->dismissed());
    QVERIFY(screens.requestsSettled());
    // Dismissing sends nothing more, so the count stays at one.
    QCOMPARE(screens.world().adImpressions(1), 1);
    QCOMPARE(screens.sent(QStringLiteral("/ads/1/impression")).size(), 1);

    // A new banner (a new home screen) reports again.
    auto next = screens.open<PromoBannerViewModel>();
    next->setAd(ad);
    next->shown();
    QVERIFY(waitFor([&] { return screens.world().adImpressions(1) == 2; }));
    next->openLink();
    QCOMPARE(screens.links->opened.size(), 1);

    // An id that is not an integer reports nothing.
    auto textId = screens.open<PromoBannerViewModel>();
    // A null impression id counts as already reported: impressionSent is true and no request goes
    // out.
    textId->setAd(QVariantMap{{"title", "x"}, {"impressionId", QVariant()}});
    textId->shown();
    QVERIFY(textId->impressionSent());
    QVERIFY(screens.requestsSettled());
    // The fake has recorded only the impression requests, so the banner without an id sent
    // nothing.
    QCOMPARE(screens.fixture.service.requests().size(),
             screens.sent(QStringLiteral("/ads/1/impression")).size());
}

void HomeViewModelsTest::updateTileChecksAndDownloads() {
    Screens screens;
    auto tile = screens.open<AppUpdateTileViewModel>();
    // The installed version is shown as version and build number.
    QVERIFY(waitFor([&] { return tile->installedText() == QStringLiteral("1.3.4 (43)"); }));
    tile->check();
    // check sets busy at once, before the answer comes.
    QVERIFY(tile->busy());
    QVERIFY(waitFor([&] { return !tile->busy(); }));
    QCOMPARE(tile->message(), QStringLiteral("An update is available."));
    QVERIFY(tile->updateAvailable());
    QCOMPARE(tile->latestVersion(), QStringLiteral("1.4.0"));
    tile->download();
    QCOMPARE(screens.links->opened.size(), 1);

    // A release whose address is not https is never opened.
    screens.fixture.service.scriptAlways(
        QStringLiteral("/api/app/version"),
        FakeAnswer::json(200, JsonObject{{"latest_version", "1.5.0"},
                                         {"download_url", "http://corvane.example/get"}}));
    tile->check();
    QVERIFY(waitFor([&] { return !tile->busy(); }));
    QCOMPARE(tile->latestVersion(), QStringLiteral("1.5.0"));
    tile->download();
    // The http address is never opened, so the open count stays at one and the message gives the
    // site to visit.
    QCOMPARE(screens.links->opened.size(), 1);
    QVERIFY(tile->message().startsWith(QStringLiteral("Could not open download. Visit ")));

    // A failed check says so and never stays busy.
    screens.fixture.service.clearScripts();
    screens.fixture.service.scriptAlways(QStringLiteral("/api/app/version"),
                                         FakeAnswer::json(500, JsonObject{{"detail", "x"}}));
    tile->check();
    QVERIFY(waitFor([&] { return !tile->busy(); }));
    // A failed check clears busy and asks the user to retry.
    QCOMPARE(tile->message(), QStringLiteral("Could not check for updates. Please retry."));
}

// QTEST_MAIN, unlike the GUI-less form, creates a GUI application object, which the QQuickItem in
// hiddenHomeHoldsItsFiguresUntilShown needs.
QTEST_MAIN(HomeViewModelsTest)
#include "tst_home_view_models.moc"
