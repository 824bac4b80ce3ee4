// The connection controller against a scriptable in-process engine, and its
// subscription check against the service fake.
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "core/api/vpn_api_providers.h"
#include "core/api/vpn_api_service.h"
#include "core/container/provider_container.h"
#include "core/http/http_client.h"
#include "core/json/ordered_json.h"
#include "core/providers/settings.h"
#include "core/storage/in_memory_secure_store.h"
#include "core/storage/secure_store.h"
#include "features/vpn/services/access_reuse.h"
#include "features/vpn/services/vpn_service.h"
#include "features/vpn/services/windows_config.h"
#include "fixtures/async_support.h"
#include "fixtures/fake_vpn_engine.h"
#include "fixtures/service_fake_fixture.h"

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;
using corvane::fake::FakeAnswer;

namespace {

const QString kProfile = QStringLiteral(
    "vless://0b7d5a1e-3c1f-4e0a-9d55-2f3a4b5c6d7e@example.com:443?security=reality&"
    "pbk=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA&sid=ab&sni=example.com&fp=chrome&type=tcp#x");
const QString kOtherProfile = QStringLiteral(
    "vless://9c8d5a1e-3c1f-4e0a-9d55-2f3a4b5c6d7e@other.example.com:443?security=reality&"
    "pbk=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA&sid=ab&sni=example.com&fp=chrome&type=tcp#y");
const QString kStartFailed =
    QStringLiteral("Не удалось запустить VPN. Откройте диагностику и повторите подключение.");

// A task running on while the test goes on.
struct Running {
    bool done = false;
    std::exception_ptr error;
    QString errorText() const { return error ? errorDisplayText(error) : QString(); }
};

QCoro::Task<void> follow(QCoro::Task<void> task, std::shared_ptr<Running> running) {
    try {
        co_await std::move(task);
    } catch (...) {
        running->error = std::current_exception();
    }
    running->done = true;
}

std::shared_ptr<Running> inBackground(QCoro::Task<void> task) {
    auto running = std::make_shared<Running>();
    follow(std::move(task), running);
    return running;
}

// The controller in a container with the fake engine and an in-memory store.
struct Harness {
    explicit Harness(VpnNotifierTimings timings = {10min, 10min}) {
        container.overrideWithValue(vpnEngineProvider, engine);
        container.overrideWithValue(secureStorageProvider, store);
        container.overrideProvider(vpnNotifierProvider,
                                   [timings] { return std::make_unique<VpnNotifier>(timings); });
        notifier = container.notifier(vpnNotifierProvider);
    }

    const VpnState &state() const { return notifier->state(); }

    // Connected through a service profile for region 3.
    void connectService(qint64 region = 3) {
        const auto outcome = awaitOutcome(notifier->connect(kProfile, region));
        QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
        QCOMPARE(state().statusText(), QStringLiteral("connected"));
    }

    ProviderContainer container;
    std::shared_ptr<FakeVpnEngine> engine = std::make_shared<FakeVpnEngine>();
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    VpnNotifier *notifier = nullptr;
};

// The service API on the fake, signed in as the demo account.
struct ServiceHarness : Harness {
    explicit ServiceHarness(VpnNotifierTimings timings) : Harness(timings) {
        auto box = std::make_shared<TokenBox>();
        box->token = fixture.demoToken();
        api = std::make_shared<VpnApiService>(
            std::make_shared<HttpClient>(fakeClientOptions(fixture), tokenReaderFor(box)));
        container.overrideWithValue(vpnApiServiceProvider, api);
    }
    int accessReads() const {
        return int(fixture.service.requestsTo(QStringLiteral("/api/vpn/access/current")).size());
    }

    ServiceFakeFixture fixture;
    std::shared_ptr<VpnApiService> api;
};

}  // namespace

class TestVpnService : public QObject {
    Q_OBJECT

private slots:
    void copyWithKeepsAllButTheErrorMessage();
    void statusWords_data();
    void statusWords();
    void unknownEngineTextChangesNothing();
    void engineTextsAndErrorsBecomeTheState_data();
    void engineTextsAndErrorsBecomeTheState();
    void connectPublishesConnectingThenConnected();
    void connectBuildsTheDocumentWithTheStoredAdBlockerChoice();
    void secondConnectWhileOneRunsReturnsAtOnce();
    void disconnectDuringConnectingWinsAndKeepsTheErrorUnpublished();
    void invalidProfilePublishesTheFormatError();
    void engineFailureIsPublishedRedactedAndRaised();
    void failureOfAnOvertakenConnectIsNotPublished();
    void rawConfigKeepsTheSelectedRegion();
    void reconnectLastRestartsTheLastConnection();
    void reconnectLastDoesNothingWhileBusyOrVetoed();
    void forgottenImportedKeyIsNotReconnected();
    void loginTunnelRefusesWhileTheVpnRuns();
    void loginTunnelTokenOnlyStopsItsOwnTunnel();
    void disconnectFailureIsRaisedAndClearsTheFlag();
    void profileLookupsEndWithNewerWorkAndDisposal();
    void statisticsAreCopiedWhileConnectedAndKept();
    void disposedNotifierIgnoresTheEngine();
    void subscriptionRefusalDisconnects();
    void subscriptionStopHoldsOffAConnect();
    void subscriptionCheckSkips_data();
    void subscriptionCheckSkips();
    void subscriptionCheckDoesNotOverlap();
    void reconnectCurrentUsesTheAccountsAccess();
    void reconnectCurrentTakesAnAccessWithoutRegion();
};

void TestVpnService::copyWithKeepsAllButTheErrorMessage() {
    VpnState start;
    start.status = VpnState::Status::Error;
    start.stats = VpnStats::sample(1, 2, 3, 4, 5);
    start.selectedRegionId = 7;
    start.errorMessage = QStringLiteral("boom");
    start.subscriptionExpired = true;

    const VpnState nothing = start.copyWith({});
    QCOMPARE(nothing.status, start.status);
    QCOMPARE(nothing.stats, start.stats);
    QCOMPARE(nothing.selectedRegionId, std::optional<qint64>(7));
    QCOMPARE(nothing.errorMessage, std::optional<QString>());  // always replaced
    QVERIFY(nothing.subscriptionExpired);

    const VpnState changed = start.copyWith({.status = VpnState::Status::Connected,
                                             .selectedRegionId = 9,
                                             .errorMessage = QStringLiteral("x"),
                                             .subscriptionExpired = false});
    QVERIFY(changed.isConnected());
    QVERIFY(!changed.isConnecting());
    QCOMPARE(changed.selectedRegionId, std::optional<qint64>(9));
    QCOMPARE(changed.errorMessage, std::optional<QString>(QStringLiteral("x")));
    QVERIFY(!changed.subscriptionExpired);
    QVERIFY(start.copyWith({.status = VpnState::Status::Disconnecting}).isConnecting());
}

// The words the screens and the command line print, both ways.
void TestVpnService::statusWords_data() {
    QTest::addColumn<VpnState::Status>("status");
    QTest::addColumn<QString>("word");
    QTest::newRow("disconnected") << VpnState::Status::Disconnected << "disconnected";
    QTest::newRow("connecting") << VpnState::Status::Connecting << "connecting";
    QTest::newRow("connected") << VpnState::Status::Connected << "connected";
    QTest::newRow("disconnecting") << VpnState::Status::Disconnecting << "disconnecting";
    QTest::newRow("error") << VpnState::Status::Error << "error";
}

void TestVpnService::statusWords() {
    QFETCH(VpnState::Status, status);
    QFETCH(QString, word);
    QCOMPARE(VpnState::statusText(status), word);
    QCOMPARE(VpnState::statusFromText(word), std::optional<VpnState::Status>(status));
}

void TestVpnService::unknownEngineTextChangesNothing() {
    QCOMPARE(VpnState().statusText(), QStringLiteral("disconnected"));
    QCOMPARE(VpnState::statusFromText(u"Connected"), std::nullopt);
    Harness h;
    h.connectService();
    h.engine->sendText(QStringLiteral("paused"));
    spinFor(20ms);
    QCOMPARE(h.state().statusText(), QStringLiteral("connected"));
}

void TestVpnService::engineTextsAndErrorsBecomeTheState_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("connecting then connected")
        << QStringList{"connecting", "connected"} << QString() << QStringLiteral("connected")
        << QString();
    QTest::newRow("error text") << QStringList{"connecting", "error"} << QString()
                                << QStringLiteral("error") << kStartFailed;
    QTest::newRow("connecting clears the error text")
        << QStringList{"error", "connecting"} << QString() << QStringLiteral("connecting")
        << QString();
    QTest::newRow("disconnecting then disconnected")
        << QStringList{"connected", "disconnecting", "disconnected"} << QString()
        << QStringLiteral("disconnected") << QString();
    QTest::newRow("engine error, redacted and trimmed")
        << QStringList{"connecting"}
        << (QStringLiteral("core died with ") + kProfile + QStringLiteral("  \n"))
        << QStringLiteral("error")
        << QStringLiteral("Bad state: core died with [VPN profile hidden]");
}

void TestVpnService::engineTextsAndErrorsBecomeTheState() {
    QFETCH(QStringList, texts);
    QFETCH(QString, error);
    QFETCH(QString, status);
    QFETCH(QString, message);

    Harness h;
    for (const QString &text : texts) {
        h.engine->sendText(text);
    }
    if (!error.isNull()) {
        h.engine->sendError(std::make_exception_ptr(StateError(error)));
    }
    QTRY_COMPARE(h.state().statusText(), status);
    spinFor(20ms);
    QCOMPARE(h.state().statusText(), status);
    QCOMPARE(h.state().errorMessage.value_or(QString()), message);
    QCOMPARE(h.state().errorMessage.has_value(), !message.isEmpty());
}

void TestVpnService::connectPublishesConnectingThenConnected() {
    Harness h;
    h.engine->start = FakeVpnEngine::Start::Hold;
    QStringList seen;
    auto sub = h.container.listen(vpnNotifierProvider,
                                  [&seen](const VpnState &s) { seen.append(s.statusText()); });
    auto running = inBackground(h.notifier->connect(kProfile, 3));
    QCOMPARE(h.state().statusText(), QStringLiteral("connecting"));
    QCOMPARE(h.state().selectedRegionId, std::optional<qint64>(3));
    h.engine->release(FakeVpnEngine::Start::Succeed);
    QTRY_VERIFY(running->done);
    QVERIFY(!running->error);
    // The state already shows the connection when connect completes.
    QCOMPARE(h.state().statusText(), QStringLiteral("connected"));
    QCOMPARE(seen.first(), QStringLiteral("connecting"));
    QTRY_COMPARE(seen.last(), QStringLiteral("connected"));
    QVERIFY(!h.notifier->externalConnection());
}

void TestVpnService::connectBuildsTheDocumentWithTheStoredAdBlockerChoice() {
    Harness h;
    h.store->setValues({{QStringLiteral("setting_ad_blocker"), QStringLiteral("false")}});
    // The settings load runs on its own; the document is made with what it found.
    h.container.read(settingsProvider);
    QTRY_VERIFY(!h.container.read(settingsProvider).adBlocker);
    h.connectService();
    QCOMPARE(h.engine->configs,
             QStringList{QString::fromUtf8(buildWindowsConfig(kProfile, false))});
    QVERIFY(h.engine->configs.first() != QString::fromUtf8(buildWindowsConfig(kProfile, true)));
}

void TestVpnService::secondConnectWhileOneRunsReturnsAtOnce() {
    Harness h;
    h.engine->start = FakeVpnEngine::Start::Hold;
    auto first = inBackground(h.notifier->connect(kProfile, 3));
    auto second = inBackground(h.notifier->connect(kOtherProfile, 5));
    QVERIFY(second->done);
    QVERIFY(!second->error);
    QCOMPARE(h.engine->configs.size(), 1);
    QCOMPARE(h.state().selectedRegionId, std::optional<qint64>(3));
    auto raw = inBackground(h.notifier->connectWithRawConfig(QStringLiteral("{}"), "k"));
    QVERIFY(raw->done);
    QCOMPARE(h.engine->configs.size(), 1);
    h.engine->release(FakeVpnEngine::Start::Succeed);
    QTRY_VERIFY(first->done);
    QCOMPARE(h.state().statusText(), QStringLiteral("connected"));
}

void TestVpnService::disconnectDuringConnectingWinsAndKeepsTheErrorUnpublished() {
    Harness h;
    h.engine->start = FakeVpnEngine::Start::Hold;
    h.engine->overtakenFailure =
        std::make_exception_ptr(StateError(QStringLiteral("The core was stopped")));
    auto connecting = inBackground(h.notifier->connect(kProfile, 3));
    QCOMPARE(h.state().statusText(), QStringLiteral("connecting"));

    const auto stopped = awaitOutcome(h.notifier->disconnect());
    QVERIFY(stopped.succeeded());
    QTRY_VERIFY(connecting->done);
    QCOMPARE(connecting->errorText(), QStringLiteral("Bad state: The core was stopped"));
    spinFor(20ms);
    QCOMPARE(h.state().statusText(), QStringLiteral("disconnected"));
    QVERIFY(!h.state().errorMessage);
    // The region of the abandoned connection stays for the screens.
    QCOMPARE(h.state().selectedRegionId, std::optional<qint64>(3));
}

void TestVpnService::invalidProfilePublishesTheFormatError() {
    Harness h;
    const auto outcome = awaitOutcome(h.notifier->connect(QStringLiteral("vless://broken"), 2));
    QVERIFY(outcome.finished);
    QVERIFY(outcome.errorText().startsWith(QStringLiteral("FormatException: ")));
    QCOMPARE(h.state().statusText(), QStringLiteral("error"));
    QCOMPARE(h.state().errorMessage, std::optional<QString>(outcome.errorText()));
    QVERIFY(h.engine->configs.isEmpty());
    // Nothing is left running: the next connect goes through.
    h.connectService(2);
}

void TestVpnService::engineFailureIsPublishedRedactedAndRaised() {
    Harness h;
    h.engine->start = FakeVpnEngine::Start::Fail;
    h.engine->failure = std::make_exception_ptr(
        StateError(QStringLiteral("check failed for ") + kProfile + QStringLiteral("\n")));
    const auto outcome = awaitOutcome(h.notifier->connect(kProfile, 3));
    QVERIFY(outcome.finished);
    // The caller gets the error as it was; the state only the redacted text.
    QVERIFY(outcome.errorText().contains(kProfile));
    QCOMPARE(h.state().statusText(), QStringLiteral("error"));
    QCOMPARE(
        h.state().errorMessage,
        std::optional<QString>(QStringLiteral("Bad state: check failed for [VPN profile hidden]")));
    // The same failure arriving on the engine's stream changes nothing.
    spinFor(20ms);
    QCOMPARE(h.state().statusText(), QStringLiteral("error"));
    QVERIFY(h.state().errorMessage->endsWith(QStringLiteral("[VPN profile hidden]")));
}

void TestVpnService::failureOfAnOvertakenConnectIsNotPublished() {
    Harness h;
    h.engine->start = FakeVpnEngine::Start::Hold;
    h.engine->overtakenFailure = std::make_exception_ptr(StateError(QStringLiteral("old start")));
    auto old = inBackground(h.notifier->connect(kProfile, 3));
    QVERIFY(awaitOutcome(h.notifier->disconnect()).succeeded());
    h.engine->start = FakeVpnEngine::Start::Succeed;
    QTRY_VERIFY(old->done);
    QVERIFY(awaitOutcome(h.notifier->connect(kOtherProfile, 4)).succeeded());
    QCOMPARE(old->errorText(), QStringLiteral("Bad state: old start"));
    QCOMPARE(h.state().statusText(), QStringLiteral("connected"));
    QVERIFY(!h.state().errorMessage);
}

void TestVpnService::rawConfigKeepsTheSelectedRegion() {
    Harness h;
    h.connectService(3);
    QVERIFY(awaitOutcome(h.notifier->disconnect()).succeeded());
    const QString document = QStringLiteral("{\"outbounds\":[]}");
    QVERIFY(awaitOutcome(h.notifier->connectWithRawConfig(document, QStringLiteral("key-1")))
                .succeeded());
    QCOMPARE(h.engine->configs.last(), document);
    QCOMPARE(h.state().statusText(), QStringLiteral("connected"));
    QCOMPARE(h.state().selectedRegionId, std::optional<qint64>(3));
    QVERIFY(h.notifier->externalConnection());
}

void TestVpnService::reconnectLastRestartsTheLastConnection() {
    Harness h;
    // Nothing connected yet: nothing to reconnect.
    QCOMPARE(awaitOutcome(h.notifier->reconnectLast()).value, std::optional<bool>(false));

    h.connectService(3);
    auto again = awaitOutcome(h.notifier->reconnectLast());
    QCOMPARE(again.value, std::optional<bool>(true));
    QCOMPARE(h.engine->disconnects, 1);
    QCOMPARE(h.engine->configs.size(), 2);
    QCOMPARE(h.engine->configs[1], h.engine->configs[0]);
    QCOMPARE(h.state().statusText(), QStringLiteral("connected"));

    const QString document = QStringLiteral("{\"key\":1}");
    QVERIFY(
        awaitOutcome(h.notifier->connectWithRawConfig(document, QStringLiteral("k"))).succeeded());
    again = awaitOutcome(h.notifier->reconnectLast());
    QCOMPARE(again.value, std::optional<bool>(true));
    QCOMPARE(h.engine->configs.last(), document);
    QCOMPARE(h.engine->configs.size(), 4);
    QCOMPARE(h.state().statusText(), QStringLiteral("connected"));

    // A login tunnel forgets the last connection.
    QVERIFY(awaitOutcome(h.notifier->disconnect()).succeeded());
    QVERIFY(awaitOutcome(h.notifier->connectLoginTunnel(kProfile)).succeeded());
    QCOMPARE(awaitOutcome(h.notifier->reconnectLast()).value, std::optional<bool>(false));
}

void TestVpnService::forgottenImportedKeyIsNotReconnected() {
    Harness h;
    const QString document = QStringLiteral("{\"key\":1}");
    QVERIFY(
        awaitOutcome(h.notifier->connectWithRawConfig(document, QStringLiteral("k1"))).succeeded());
    // Another key's deletion changes nothing.
    h.notifier->forgetImportedKey(QStringLiteral("k2"));
    QCOMPARE(awaitOutcome(h.notifier->reconnectLast()).value, std::optional<bool>(true));
    QCOMPARE(h.engine->configs.size(), 2);

    h.notifier->forgetImportedKey(QStringLiteral("k1"));
    // The running connection stays up; only the way back to it is gone.
    QCOMPARE(h.state().statusText(), QStringLiteral("connected"));
    QVERIFY(awaitOutcome(h.notifier->disconnect()).succeeded());
    QCOMPARE(awaitOutcome(h.notifier->reconnectLast()).value, std::optional<bool>(false));
    QCOMPARE(h.engine->configs.size(), 2);

    // A service profile is never forgotten by a key's id.
    h.connectService(3);
    h.notifier->forgetImportedKey(QString());
    QCOMPARE(awaitOutcome(h.notifier->reconnectLast()).value, std::optional<bool>(true));
}

void TestVpnService::reconnectLastDoesNothingWhileBusyOrVetoed() {
    Harness h;
    h.connectService(3);
    const int disconnects = h.engine->disconnects;
    auto vetoed = awaitOutcome(h.notifier->reconnectLast([] { return false; }));
    QCOMPARE(vetoed.value, std::optional<bool>(true));
    QCOMPARE(h.engine->disconnects, disconnects);

    // A veto that comes after the disconnect stops the start.
    int asked = 0;
    auto late = awaitOutcome(h.notifier->reconnectLast([&asked] { return ++asked < 2; }));
    QCOMPARE(late.value, std::optional<bool>(true));
    QCOMPARE(h.engine->disconnects, disconnects + 1);
    QCOMPARE(h.engine->configs.size(), 1);
    QCOMPARE(h.state().statusText(), QStringLiteral("disconnected"));

    h.engine->start = FakeVpnEngine::Start::Hold;
    auto connecting = inBackground(h.notifier->connect(kProfile, 3));
    auto busy = awaitOutcome(h.notifier->reconnectLast());
    QCOMPARE(busy.value, std::optional<bool>(true));
    QCOMPARE(h.engine->configs.size(), 2);
    h.engine->release(FakeVpnEngine::Start::Succeed);
    QTRY_VERIFY(connecting->done);
}

void TestVpnService::loginTunnelRefusesWhileTheVpnRuns() {
    Harness h;
    h.connectService(3);
    const auto refused = awaitOutcome(h.notifier->connectLoginTunnel(kProfile));
    QCOMPARE(refused.errorText(),
             QStringLiteral("Bad state: VPN уже работает. Используйте его для входа."));
    QCOMPARE(h.engine->configs.size(), 1);

    h.engine->start = FakeVpnEngine::Start::Hold;
    QVERIFY(awaitOutcome(h.notifier->disconnect()).succeeded());
    auto connecting = inBackground(h.notifier->connect(kProfile, 3));
    QVERIFY(awaitOutcome(h.notifier->connectLoginTunnel(kProfile)).error);
    h.engine->release(FakeVpnEngine::Start::Succeed);
    QTRY_VERIFY(connecting->done);
}

void TestVpnService::loginTunnelTokenOnlyStopsItsOwnTunnel() {
    Harness h;
    const auto login = awaitOutcome(h.notifier->connectLoginTunnel(kProfile));
    QVERIFY2(login.succeeded(), qPrintable(login.errorText()));
    QCOMPARE(h.engine->configs.last(), QString::fromUtf8(buildWindowsLoginConfig(kProfile)));
    QVERIFY(h.notifier->externalConnection());
    const int token = *login.value;

    // The token of a tunnel that a service connection replaced does nothing.
    QVERIFY(awaitOutcome(h.notifier->disconnect()).succeeded());
    h.connectService(3);
    const int disconnects = h.engine->disconnects;
    QVERIFY(awaitOutcome(h.notifier->disconnectLoginTunnel(token)).succeeded());
    QCOMPARE(h.engine->disconnects, disconnects);
    QCOMPARE(h.state().statusText(), QStringLiteral("connected"));

    // Its own token stops it.
    QVERIFY(awaitOutcome(h.notifier->disconnect()).succeeded());
    const auto second = awaitOutcome(h.notifier->connectLoginTunnel(kProfile));
    QVERIFY(second.succeeded());
    QVERIFY(*second.value != token);
    QVERIFY(awaitOutcome(h.notifier->disconnectLoginTunnel(*second.value)).succeeded());
    QCOMPARE(h.engine->disconnects, disconnects + 2);
    QCOMPARE(h.state().statusText(), QStringLiteral("disconnected"));
}

void TestVpnService::disconnectFailureIsRaisedAndClearsTheFlag() {
    Harness h;
    h.connectService(3);
    h.engine->disconnectFailure = std::make_exception_ptr(StateError(QStringLiteral("stuck")));
    QCOMPARE(awaitOutcome(h.notifier->disconnect()).errorText(),
             QStringLiteral("Bad state: stuck"));
    h.engine->disconnectFailure = nullptr;
    // Not left "disconnecting" for ever: connect and disconnect work again.
    QVERIFY(awaitOutcome(h.notifier->disconnect()).succeeded());
    h.connectService(3);
}

void TestVpnService::profileLookupsEndWithNewerWorkAndDisposal() {
    Harness h;
    auto first = h.notifier->beginProfileLookup();
    QVERIFY(first());
    auto second = h.notifier->beginProfileLookup();
    QVERIFY(!first());
    QVERIFY(second());
    h.notifier->cancelProfileLookup();
    QVERIFY(!second());

    auto beforeConnect = h.notifier->beginProfileLookup();
    h.connectService(3);
    QVERIFY(!beforeConnect());
    auto beforeDisconnect = h.notifier->beginProfileLookup();
    QVERIFY(awaitOutcome(h.notifier->disconnect()).succeeded());
    QVERIFY(!beforeDisconnect());

    auto beforeDisposal = h.notifier->beginProfileLookup();
    QVERIFY(beforeDisposal());
    h.notifier->dispose();
    QVERIFY(!beforeDisposal());
}

void TestVpnService::statisticsAreCopiedWhileConnectedAndKept() {
    Harness h({20ms, 10min});
    h.engine->stats = VpnStats::sample(100, 200, 3, 4, 5);
    spinFor(80ms);
    QVERIFY(h.state().stats.isEmpty());  // not connected: nothing is copied

    h.connectService(3);
    QTRY_COMPARE(h.state().stats, VpnStats::sample(100, 200, 3, 4, 5));
    h.engine->stats = VpnStats::sample(150, 260, 50, 60, 6);
    QTRY_COMPARE(h.state().stats, VpnStats::sample(150, 260, 50, 60, 6));

    QVERIFY(awaitOutcome(h.notifier->disconnect()).succeeded());
    spinFor(80ms);
    QCOMPARE(h.state().stats, VpnStats::sample(150, 260, 50, 60, 6));

    // The copying rests while disconnected and starts again with the next
    // connection.
    h.engine->stats = VpnStats::sample(7, 8, 1, 2, 1);
    spinFor(80ms);
    QCOMPARE(h.state().stats, VpnStats::sample(150, 260, 50, 60, 6));
    h.connectService(3);
    QTRY_COMPARE(h.state().stats, VpnStats::sample(7, 8, 1, 2, 1));
}

void TestVpnService::disposedNotifierIgnoresTheEngine() {
    Harness h;
    h.connectService(3);
    h.notifier->dispose();
    h.engine->sendText(QStringLiteral("disconnected"));
    h.engine->sendError(std::make_exception_ptr(StateError(QStringLiteral("late"))));
    spinFor(20ms);
    QCOMPARE(h.state().statusText(), QStringLiteral("connected"));
    QCOMPARE(h.engine->disconnects, 0);
}

void TestVpnService::subscriptionRefusalDisconnects() {
    ServiceHarness h({10min, 50ms});
    h.connectService(3);
    h.fixture.service.scriptAlways(
        QStringLiteral("/api/vpn/access/current"),
        FakeAnswer::json(403, JsonObject{{QStringLiteral("detail"), "subscription_expired"}}));
    QTRY_VERIFY(h.state().subscriptionExpired);
    QCOMPARE(h.state().statusText(), QStringLiteral("disconnected"));
    QCOMPARE(h.state().errorMessage,
             std::optional<QString>(QStringLiteral("subscription_expired")));
    QCOMPARE(h.engine->disconnects, 1);
    // The engine's own texts came first and did not wipe the marker.
    spinFor(150ms);
    QCOMPARE(h.state().errorMessage,
             std::optional<QString>(QStringLiteral("subscription_expired")));
    QCOMPARE(h.accessReads(), 1);
    // Once refused, the service is not asked again, even if the engine reports
    // a connection (an automatic restart) before the next connect.
    h.engine->sendText(QStringLiteral("connected"));
    QTRY_VERIFY(h.state().isConnected());
    QVERIFY(h.state().subscriptionExpired);
    spinFor(150ms);
    QCOMPARE(h.accessReads(), 1);

    // The next connection clears the flag.
    h.fixture.service.clearScripts();
    h.connectService(3);
    QVERIFY(!h.state().subscriptionExpired);
    QVERIFY(!h.state().errorMessage);
}

// The stop after a refusal is a disconnect like the user's: a connect pressed
// while it runs returns at once instead of racing it, and the stop's late
// "disconnected" cannot land in the middle of a new connection.
void TestVpnService::subscriptionStopHoldsOffAConnect() {
    ServiceHarness h({10min, 50ms});
    h.connectService(3);
    h.engine->holdDisconnect = true;
    h.fixture.service.scriptAlways(
        QStringLiteral("/api/vpn/access/current"),
        FakeAnswer::json(403, JsonObject{{QStringLiteral("detail"), "subscription_expired"}}));
    QTRY_VERIFY(h.engine->disconnectHeld);

    const auto pressed = awaitOutcome(h.notifier->connect(kOtherProfile, 5));
    QVERIFY(pressed.succeeded());
    QCOMPARE(h.engine->configs.size(), 1);

    h.engine->releaseDisconnect();
    QTRY_VERIFY(h.state().subscriptionExpired);
    QCOMPARE(h.state().statusText(), QStringLiteral("disconnected"));
    QCOMPARE(h.state().errorMessage,
             std::optional<QString>(QStringLiteral("subscription_expired")));
    QCOMPARE(h.state().selectedRegionId, std::optional<qint64>(3));
    QCOMPARE(h.engine->disconnects, 1);
    QCOMPARE(h.engine->configs.size(), 1);

    // Afterwards the user's connect goes through as usual.
    h.engine->holdDisconnect = false;
    h.fixture.service.clearScripts();
    h.connectService(5);
    QCOMPARE(h.engine->configs.size(), 2);
    QVERIFY(!h.state().subscriptionExpired);
}

void TestVpnService::subscriptionCheckSkips_data() {
    QTest::addColumn<QString>("connection");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("asks");

    QTest::newRow("no access (404) stays connected") << QStringLiteral("service") << 404 << true;
    QTest::newRow("server error stays connected") << QStringLiteral("service") << 500 << true;
    QTest::newRow("access present stays connected") << QStringLiteral("service") << 200 << true;
    QTest::newRow("imported key is not checked") << QStringLiteral("key") << 403 << false;
    QTest::newRow("login tunnel is not checked") << QStringLiteral("login") << 403 << false;
}

void TestVpnService::subscriptionCheckSkips() {
    QFETCH(QString, connection);
    QFETCH(int, status);
    QFETCH(bool, asks);

    ServiceHarness h({10min, 30ms});
    if (status != 200) {
        h.fixture.service.scriptAlways(QStringLiteral("/api/vpn/access/current"),
                                       FakeAnswer::json(status, JsonObject{}));
    }
    if (connection == QLatin1String("service")) {
        h.connectService(3);
    } else if (connection == QLatin1String("key")) {
        QVERIFY(
            awaitOutcome(h.notifier->connectWithRawConfig(QStringLiteral("{}"), "k")).succeeded());
    } else {
        QVERIFY(awaitOutcome(h.notifier->connectLoginTunnel(kProfile)).succeeded());
    }
    if (asks) {
        QTRY_VERIFY(h.accessReads() >= 2);
    } else {
        spinFor(200ms);
        QCOMPARE(h.accessReads(), 0);
    }
    QCOMPARE(h.state().statusText(), QStringLiteral("connected"));
    QVERIFY(!h.state().subscriptionExpired);
    QCOMPARE(h.engine->disconnects, 0);
}

void TestVpnService::subscriptionCheckDoesNotOverlap() {
    ServiceHarness h({10min, 20ms});
    // A slow answer: many ticks pass while the first check waits.
    h.fixture.service.script(QStringLiteral("/api/vpn/access/current"),
                             FakeAnswer::worldAfter(300ms));
    h.connectService(3);
    QTRY_COMPARE(h.accessReads(), 1);
    spinFor(200ms);
    QCOMPARE(h.accessReads(), 1);
    QTRY_VERIFY(h.accessReads() >= 2);  // the next tick after the answer asks again
}

void TestVpnService::reconnectCurrentUsesTheAccountsAccess() {
    ServiceHarness h({10min, 10min});
    // The demo account has no access yet: nothing to reconnect.
    h.fixture.service.world().demoAccount().accessRegionId.reset();
    auto none = awaitOutcome(h.notifier->reconnectCurrent(h.api, {}));
    QCOMPARE(none.value, std::optional<bool>(false));
    QVERIFY(h.engine->configs.isEmpty());

    h.fixture.service.world().demoAccount().accessRegionId = 2;
    auto fresh = awaitOutcome(h.notifier->reconnectCurrent(h.api, {}));
    QVERIFY2(fresh.succeeded(), qPrintable(fresh.errorText()));
    QCOMPARE(fresh.value, std::optional<bool>(true));
    QCOMPARE(h.engine->configs.size(), 1);
    QVERIFY(h.engine->configs.first().contains(QStringLiteral("nl-ams.corvane.example")));
    QCOMPARE(h.state().statusText(), QStringLiteral("connected"));
    QCOMPARE(h.state().selectedRegionId, std::optional<qint64>(2));

    // Vetoed by the caller: nothing is read or started.
    h.fixture.service.clearRequests();
    QVERIFY(awaitOutcome(h.notifier->disconnect()).succeeded());
    auto vetoed = awaitOutcome(h.notifier->reconnectCurrent(h.api, [] { return false; }));
    QCOMPARE(vetoed.value, std::optional<bool>(true));
    QCOMPARE(h.engine->configs.size(), 1);
}

void TestVpnService::reconnectCurrentTakesAnAccessWithoutRegion() {
    ServiceHarness h({10min, 10min});
    // An access issued for "Auto": a value and no region. The doctor's
    // reconnect connects it as Home does, with no region.
    h.fixture.service.script(QStringLiteral("/api/vpn/access/current"),
                             FakeAnswer::json(200, parseJson(R"({"id": 9, "access_type": "vless",
            "access_value": "vless://0b0e3f5c-6a52-4f3b-9a55-8c1d2e3f4a5b@auto.corvane.example:443?type=tcp&security=tls&sni=auto.corvane.example#Auto",
            "expires_at": "2030-01-01T00:00:00Z"})")));
    auto outcome = awaitOutcome(h.notifier->reconnectCurrent(h.api, {}));
    QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
    QCOMPARE(outcome.value, std::optional<bool>(true));
    QCOMPARE(h.engine->configs.size(), 1);
    QVERIFY(h.engine->configs.first().contains(QStringLiteral("auto.corvane.example")));
    QCOMPARE(h.state().statusText(), QStringLiteral("connected"));
    QCOMPARE(h.state().selectedRegionId, std::optional<qint64>());
}

QTEST_GUILESS_MAIN(TestVpnService)
#include "tst_vpn_service.moc"
