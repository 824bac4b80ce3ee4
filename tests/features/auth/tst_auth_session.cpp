// Sign-in, registration and sign-out against the service fake.
#include <QTest>

#include "core/api/vpn_api_providers.h"
#include "core/constants/storage.h"
#include "core/container/provider_container.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/storage/in_memory_secure_store.h"
#include "core/storage/secure_store.h"
#include "features/auth/providers/auth_notifier.h"
#include "features/auth/providers/auth_providers.h"
#include "features/auth/services/device_service.h"
#include "fixtures/await_task.h"
#include "fixtures/service_fake_fixture.h"

using namespace corvane;
using namespace std::chrono_literals;
using fake::DemoWorld;
using fake::FakeAnswer;

namespace {
const QString kDeviceId = QStringLiteral("machine-0001");

// Builds one signed-out application context per test: the fake service, an empty in-memory store,
// and a container whose storage, HTTP client and device service point at them.
struct Session {
    test::ServiceFakeFixture fixture;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    ProviderContainer container;
    std::shared_ptr<HttpClient> client;

    explicit Session(QHash<QString, QString> values = {}) {
        store->setValues(std::move(values));
        // A fixed code makes "123456" the one correct code for both e-mail and Telegram
        // verification in these tests.
        fixture.service.world().setFixedCode(QStringLiteral("123456"));
        container.overrideWithValue(secureStorageProvider, std::shared_ptr<SecureStore>(store));
        // The real client, with short limits so a stalled answer fails fast,
        // reading the token from the store for every request.
        client = std::make_shared<HttpClient>(
            test::fakeClientOptions(fixture, 2s, 500ms),
            [store = store]() { return store->read(StorageKeys::accessToken); });
        // The client must be installed as an override, so every provider that sends requests uses
        // this client and its token reader.
        container.overrideWithValue(httpClientProvider, client);
        // A fixed device id makes the registration body predictable; the sign-in test expects it
        // as the fingerprint.
        container.overrideWithValue(deviceServiceProvider, std::make_shared<DeviceService>([] {
                                        return std::optional<QString>(kDeviceId);
                                    }));
    }

    AuthNotifier *notifier() { return container.notifier(authNotifierProvider); }
    // Returns nullopt for a missing key, so tests can tell "never written" apart from "written as
    // empty".
    std::optional<QString> stored(QLatin1String key) const {
        const auto &values = store->values();
        return values.contains(key) ? std::optional<QString>(values.value(key)) : std::nullopt;
    }
    // Lists every device registration the fake received, in arrival order.
    QList<fake::RecordedRequest> registrations() const {
        return fixture.service.requestsTo(QStringLiteral("/api/devices/register"));
    }
};
}  // namespace

class AuthSessionTest : public QObject {
    Q_OBJECT

private slots:
    void emailLoginStoresTokenAndRegisters() {
        Session session;
        QVERIFY(session.fixture.listening());
        // An empty store resolves the session value to false before any sign-in.
        QVERIFY(!test::await(session.container.future(authStateProvider)));

        test::await(
            session.notifier()->emailLogin(DemoWorld::demoEmail(), DemoWorld::demoPassword()));
        QCOMPARE(session.notifier()->state().kind, AuthStatus::Kind::data);
        // value_or keeps the check valid when the token is missing: the empty fallback fails it.
        QVERIFY(!session.stored(StorageKeys::accessToken).value_or(QString()).isEmpty());

        // The session value was invalidated and now reads signed in; its
        // evaluation registered the device once more and set the flag.
        QVERIFY(test::await(session.container.future(authStateProvider)));
        QCOMPARE(session.stored(StorageKeys::deviceRegistered), std::optional<QString>("true"));
        const auto registrations = session.registrations();
        // The count of 2 depends on sign-in registering once and the re-evaluation registering
        // again; a change in either path changes this number.
        QCOMPARE(registrations.size(), 2);
        const JsonObject body = registrations.first().json().toObject();
        QCOMPARE(body.value("name").toString(), QStringLiteral("Windows PC"));
        QCOMPARE(body.value("platform").toString(), QStringLiteral("windows"));
        QCOMPARE(body.value("fingerprint").toString(), kDeviceId);
        // The Authorization header proves the client's token reader saw the freshly stored token.
        QVERIFY(registrations.first().header("Authorization").startsWith("Bearer "));

        // Account reads now go out with the new token.
        const UserModel me = test::await(session.container.future(meProvider));
        QCOMPARE(me.id, DemoWorld::demoUserId());
    }

    void wrongPasswordIsAnErrorStateAndStoresNothing() {
        Session session;
        test::await(session.notifier()->emailLogin(DemoWorld::demoEmail(), "wrong"));
        QCOMPARE(session.notifier()->state().kind, AuthStatus::Kind::error);
        QCOMPARE(session.notifier()->state().errorText(),
                 QStringLiteral("Неверный email или пароль."));
        QVERIFY(!session.stored(StorageKeys::accessToken).has_value());
        QVERIFY(session.registrations().isEmpty());
    }

    // The device limit answer is a 403 with a nested detail object; because it is scripted for
    // every registration, neither attempt succeeds.
    void deviceLimitDuringSignInIsSilent() {
        Session session;
        session.fixture.service.scriptAlways(
            "/api/devices/register",
            FakeAnswer::json(
                403, JsonObject{{"detail", JsonObject{{"message", "Лимит"}, {"max_devices", 3}}}}));
        test::await(
            session.notifier()->emailLogin(DemoWorld::demoEmail(), DemoWorld::demoPassword()));
        // Sign-in still ends in data with a stored token: a refused registration does not fail the
        // sign-in or show an error.
        QCOMPARE(session.notifier()->state().kind, AuthStatus::Kind::data);
        QVERIFY(session.stored(StorageKeys::accessToken).has_value());
        QVERIFY(test::await(session.container.future(authStateProvider)));
        QVERIFY(!session.stored(StorageKeys::deviceRegistered).has_value());
    }

    void registrationTimeoutCompletesAndFlagFollows() {
        Session session;
        // Only the first registration gets no answer (count 1), so it runs into the client's short
        // limits and the later one succeeds.
        session.fixture.service.script("/api/devices/register", FakeAnswer::noAnswer(), 1);
        test::await(
            session.notifier()->emailLogin(DemoWorld::demoEmail(), DemoWorld::demoPassword()));
        QCOMPARE(session.notifier()->state().kind, AuthStatus::Kind::data);
        // The evaluation that follows the sign-in registers and sets the flag.
        QVERIFY(test::await(session.container.future(authStateProvider)));
        QCOMPARE(session.stored(StorageKeys::deviceRegistered), std::optional<QString>("true"));
    }

    void registerKeepsNoToken() {
        Session session;
        // A registration only starts the code step, so no token is stored yet.
        test::await(session.notifier()->emailRegister("new@corvane.test", "password123", "Ann"));
        QCOMPARE(session.notifier()->state().kind, AuthStatus::Kind::data);
        QVERIFY(!session.stored(StorageKeys::accessToken).has_value());
        const auto requests = session.fixture.service.requestsTo("/api/auth/email/register");
        QCOMPARE(requests.size(), 1);
        // The comparison is on raw bytes, so key order and exact spelling of the body fields
        // matter here.
        QCOMPARE(QString::fromUtf8(requests.first().body),
                 QStringLiteral("{\"email\":\"new@corvane.test\",\"password\":\"password123\","
                                "\"first_name\":\"Ann\"}"));
    }

    void telegramCodeSignIn() {
        Session session;
        // A wrong code first leaves an error state; the fixed code then still signs in, so the
        // earlier failure does not block a retry.
        test::await(session.notifier()->requestTelegramCode(DemoWorld::demoTelegram()));
        QCOMPARE(session.notifier()->state().kind, AuthStatus::Kind::data);
        test::await(session.notifier()->verifyTelegramCode(DemoWorld::demoTelegram(), "000000"));
        QCOMPARE(session.notifier()->state().errorText(),
                 QStringLiteral("Неверный код подтверждения."));
        test::await(session.notifier()->verifyTelegramCode(DemoWorld::demoTelegram(), "123456"));
        QCOMPARE(session.notifier()->state().kind, AuthStatus::Kind::data);
        QVERIFY(test::await(session.container.future(authStateProvider)));
    }

    // The sign-out the application runs: only the session's two keys go;
    // settings, language, onboarding, imported keys and the Telegram
    // installation id stay exactly as they were.
    void logoutRemovesExactlyTheSessionKeys() {
        // Every storage key except the two session keys gets a distinct value, so any stray change
        // or deletion shows up in the comparison after sign-out.
        QHash<QString, QString> kept;
        for (const QLatin1String key : StorageKeys::all) {
            if (key != StorageKeys::accessToken && key != StorageKeys::deviceRegistered) {
                kept.insert(QString(key), QStringLiteral("value of ") + QString(key));
            }
        }
        // Nine kept keys: this number must change whenever StorageKeys::all gains or loses a key.
        QCOMPARE(kept.size(), 9);
        Session session(kept);
        test::await(
            session.notifier()->emailLogin(DemoWorld::demoEmail(), DemoWorld::demoPassword()));
        QVERIFY(test::await(session.container.future(authStateProvider)));
        QVERIFY(session.stored(StorageKeys::accessToken).has_value());
        QVERIFY(session.stored(StorageKeys::deviceRegistered).has_value());
        const AuthStatus before = session.notifier()->state();

        test::await(session.notifier()->logout());
        // The whole map must equal the seeded one: the two session keys are gone and nothing else
        // was touched.
        QCOMPARE(session.store->values(), kept);
        QVERIFY(!test::await(session.container.future(authStateProvider)));
        // Sign-out does not change the notifier's own state; only the session value turns false.
        QCOMPARE(session.notifier()->state(), before);
    }

    // A registration still in flight when the user signs out must not mark
    // the next session's device as registered.
    void signOutDuringRegistrationLeavesTheFlagUnset() {
        Session session;
        // Seeding a token makes the session read count as signed in and start a registration,
        // which the fake answers only after 300 ms.
        session.store->setValues({{StorageKeys::accessToken, session.fixture.demoToken()}});
        session.fixture.service.script("/api/devices/register", FakeAnswer::worldAfter(300ms));
        // The read starts the evaluation; QTRY waits until its registration has reached the fake.
        session.container.read(authStateProvider);
        QTRY_COMPARE(session.registrations().size(), 1);

        test::await(session.notifier()->logout());
        QVERIFY(!test::await(session.container.future(authStateProvider)));
        // Store operations are counted here so only those after sign-out are inspected below.
        const int operationsBefore = static_cast<int>(session.store->operations().size());
        // The late answer arrives and the stale evaluation ends.
        QVERIFY(test::settleRequests(*session.client));
        QCOMPARE(session.registrations().size(), 1);
        QVERIFY(!session.stored(StorageKeys::deviceRegistered).has_value());
        // No write of the registration flag after sign-out, not just a missing flag at the end.
        QVERIFY(!session.store->operations()
                     .mid(operationsBefore)
                     .contains(QStringLiteral("write:") + StorageKeys::deviceRegistered));

        // So the next sign-in registers this computer again.
        test::await(
            session.notifier()->emailLogin(DemoWorld::demoEmail(), DemoWorld::demoPassword()));
        QVERIFY(test::await(session.container.future(authStateProvider)));
        // The flag set now comes from the new sign-in's own registration.
        QCOMPARE(session.stored(StorageKeys::deviceRegistered), std::optional<QString>("true"));
    }

    void serverDownIsShownAsSuch() {
        Session session;
        // Scripted once, so only this login answers 503.
        session.fixture.service.script("/api/auth/email/login",
                                       FakeAnswer::json(503, JsonObject{}));
        test::await(
            session.notifier()->emailLogin(DemoWorld::demoEmail(), DemoWorld::demoPassword()));
        QCOMPARE(session.notifier()->state().errorText(),
                 QStringLiteral("Сервер временно недоступен. Попробуй позже."));
    }

    // A 200 answer whose token is a number is a format failure: the error text keeps the exception
    // name instead of an auth message, and nothing is stored.
    void answerWithoutTokenIsNotAnAuthMessage() {
        Session session;
        session.fixture.service.script("/api/auth/email/login",
                                       FakeAnswer::json(200, JsonObject{{"access_token", 5}}));
        test::await(
            session.notifier()->emailLogin(DemoWorld::demoEmail(), DemoWorld::demoPassword()));
        QCOMPARE(session.notifier()->state().kind, AuthStatus::Kind::error);
        QVERIFY(session.notifier()->state().errorText().startsWith("FormatException: "));
        QVERIFY(!session.stored(StorageKeys::accessToken).has_value());
    }

    // While one operation runs every other one is ignored: nothing is sent
    // and the state stays the running one's; afterwards operations run again.
    void secondOperationWhileOneRunsIsIgnored() {
        Session session;
        // The login answer is delayed 200 ms, so the first task is still running while the others
        // are tried.
        session.fixture.service.script("/api/auth/email/login", FakeAnswer::worldAfter(200ms));
        AuthNotifier *auth = session.notifier();
        // The task is held, not awaited, so the operation stays in flight for the checks that
        // follow.
        QCoro::Task<> first = auth->emailLogin(DemoWorld::demoEmail(), DemoWorld::demoPassword());
        QVERIFY(auth->inFlight());
        QVERIFY(auth->state().isLoading());

        // Each of these returns at once without sending, which is why awaiting them does not wait
        // for the first.
        test::await(auth->emailLogin(DemoWorld::demoEmail(), DemoWorld::demoPassword()));
        test::await(auth->requestTelegramCode(DemoWorld::demoTelegram()));
        test::await(auth->verifyTelegramCode(DemoWorld::demoTelegram(), "123456"));
        QVERIFY(auth->state().isLoading());

        test::await(std::move(first));
        QVERIFY(!auth->inFlight());
        QCOMPARE(auth->state().kind, AuthStatus::Kind::data);
        // Exactly one login went out and no Telegram request at all.
        QCOMPARE(session.fixture.service.requestsTo("/api/auth/email/login").size(), 1);
        QVERIFY(session.fixture.service.requestsTo("/api/auth/telegram/request-code").isEmpty());
        QVERIFY(session.fixture.service.requestsTo("/api/auth/telegram/verify-code").isEmpty());

        // Once the first operation has finished, a new one is accepted and sent.
        test::await(auth->requestTelegramCode(DemoWorld::demoTelegram()));
        QCOMPARE(session.fixture.service.requestsTo("/api/auth/telegram/request-code").size(), 1);
    }
};

QTEST_GUILESS_MAIN(AuthSessionTest)
#include "tst_auth_session.moc"
