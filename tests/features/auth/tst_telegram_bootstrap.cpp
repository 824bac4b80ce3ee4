// The installation identifier, the bootstrap request and its answer, and the
// functions the code screen builds its tunnel from.
#include <QCoro/QCoroTimer>
#include <QRegularExpression>
#include <QTest>
#include <ctime>

#include "core/constants/storage.h"
#include "core/container/provider_container.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/storage/in_memory_secure_store.h"
#include "core/storage/secure_store.h"
#include "features/auth/models/telegram_login_lease.h"
#include "features/auth/providers/auth_notifier.h"
#include "features/auth/services/telegram_bootstrap.h"
#include "features/auth/services/telegram_login_tunnel.h"
#include "features/vpn/services/vpn_engine.h"
#include "features/vpn/services/vpn_service.h"
#include "fixtures/await_task.h"
#include "fixtures/service_fake_fixture.h"
#include "fixtures/test_support.h"

using namespace corvane;
using namespace std::chrono_literals;
using fake::DemoWorld;
using fake::FakeAnswer;

namespace {

// Path under which the fake service records bootstrap requests; the tests count requests to it to
// tell whether a bootstrap reached the service.
const QString kBootstrapPath = QStringLiteral("/api/auth/telegram/bootstrap");
// Store key of the installation identifier, used both to read stored values and to match entries
// such as "read:<key>" and "write:<key>" in the store's operation log.
const QString kInstallationKey(StorageKeys::telegramBootstrapInstallation);

// An engine that connects and disconnects at once, telling the controller
// as the real one does.
class InstantEngine : public VpnEngine {
    Q_OBJECT
public:
    // Each config passed to connect is appended here, so its size counts the connections asked of
    // the engine.
    QStringList configs;
    int disconnects = 0;

    // Emits "connecting", then after a 1 ms sleep "connected", so the controller's status changes
    // only after the event loop runs; the test therefore polls for it with QTRY_COMPARE.
    QCoro::Task<void> connect(QString config) override {
        configs.append(config);
        emit stateText(QStringLiteral("connecting"));
        co_await QCoro::sleepFor(1ms);
        emit stateText(QStringLiteral("connected"));
    }
    // Counts the call before any signal, so the counter already shows the disconnect while the
    // state is still "disconnecting".
    QCoro::Task<void> disconnect() override {
        ++disconnects;
        emit stateText(QStringLiteral("disconnecting"));
        co_await QCoro::sleepFor(1ms);
        emit stateText(QStringLiteral("disconnected"));
    }
    // Returns default-constructed stats.
    VpnStats getStats() const override { return VpnStats(); }
};

// One run of the application against the fake: a container over a store
// that may outlive it (the next start of the application).
struct Run {
    // Overrides three providers in this run's container: the secure store, an HTTP client aimed at
    // the fake service, and the instant engine that the test inspects afterwards.
    explicit Run(test::ServiceFakeFixture &fixture, std::shared_ptr<InMemorySecureStore> store)
        : store(std::move(store)) {
        container.overrideWithValue(secureStorageProvider,
                                    std::shared_ptr<SecureStore>(this->store));
        // The reader holds its own shared pointer to the store and reads the access token each
        // time it is invoked, so it sees tokens written at login or removed at logout.
        auto reader = [shared = this->store]() { return shared->read(StorageKeys::accessToken); };
        container.overrideWithValue(
            httpClientProvider,
            std::make_shared<HttpClient>(test::fakeClientOptions(fixture, 2s, 2s), reader));
        // The same engine object is kept in the engine member, so counts made through the
        // container show up in run.engine.
        container.overrideWithValue(vpnEngineProvider, std::shared_ptr<VpnEngine>(engine));
    }

    // Blocks until the bootstrap task finishes and returns its lease; a raised failure passes out
    // to the caller, which test::raisedText then captures.
    TelegramLoginLease bootstrap(const QString &username) {
        return test::await(
            bootstrapTelegramLogin(QPointer<ProviderContainer>(&container), username));
    }

    std::shared_ptr<InMemorySecureStore> store;
    std::shared_ptr<InstantEngine> engine = std::make_shared<InstantEngine>();
    // Declared last, so it is destroyed first, before the engine and store it was given.
    ProviderContainer container;
};

// Reads device_id from the request's JSON body; yields an empty string when the key is absent or
// not a string.
QString deviceIdSent(const fake::RecordedRequest &request) {
    return request.json().toObject().value(QStringLiteral("device_id")).toString();
}

}  // namespace

class TelegramBootstrapTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Far from UTC, so that an expiry read as local time would show.
        qputenv("TZ", "Asia/Tokyo");
        tzset();
        // Confirms the zone took effect: Tokyo is 9 × 3600 = 32400 s east of UTC on that date; if
        // it were not, the UTC checks below would prove nothing.
        QVERIFY(QDateTime(QDate(2026, 3, 5), QTime(12, 0)).offsetFromUtc() == 9 * 3600);
    }

    // 32 bytes are 10 full three-byte groups plus 2 bytes, so base64 gives 40 + 3 characters and
    // one '=' of padding: 44 in all.
    void installationIdIsUrlSafeBase64Of32RandomBytes() {
        const QString id = newInstallationId();
        QCOMPARE(id.size(), 44);
        static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]{43}=$"));
        QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
        const auto decoded = QByteArray::fromBase64Encoding(
            id.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(decoded);
        QCOMPARE(decoded.decoded.size(), 32);
        // A second call gives a different value, so the identifier is not fixed.
        QVERIFY(newInstallationId() != id);
    }

    void installationIdIsStoredOnceAndKept() {
        auto store = std::make_shared<InMemorySecureStore>();
        const QString first = test::await(readOrCreateInstallationId(store));
        QCOMPARE(store->values().value(kInstallationKey), first);
        // The first call must read before writing, because it only creates an identifier when none
        // is found.
        QCOMPARE(store->operations(),
                 QStringList({"read:" + kInstallationKey, "write:" + kInstallationKey}));
        // The second call finds the stored value and returns it, so the write count stays at one.
        QCOMPARE(test::await(readOrCreateInstallationId(store)), first);
        QCOMPARE(store->operations().count("write:" + kInstallationKey), 1);
    }

    void emptyStoredIdIsReplaced() {
        // An empty stored value counts as absent: a new 44-character identifier is created and
        // written over it.
        auto store = std::make_shared<InMemorySecureStore>(
            QHash<QString, QString>{{kInstallationKey, QString()}});
        const QString id = test::await(readOrCreateInstallationId(store));
        QCOMPARE(id.size(), 44);
        QCOMPARE(store->values().value(kInstallationKey), id);
    }

    // An identifier that could not be stored would change with the next
    // start: it is never sent.
    void unstoredIdIsNeverSent() {
        test::ServiceFakeFixture fixture;
        auto store = std::make_shared<InMemorySecureStore>();
        // Every write fails with this text, so the identifier can never be stored.
        store->setWriteFailure(QStringLiteral("disk full"));
        Run run(fixture, store);
        const QString failure = test::raisedText([&] { run.bootstrap(DemoWorld::demoTelegram()); });
        QVERIFY(failure.contains(QStringLiteral("disk full")));
        // The failure happens before any request: the service saw none.
        QVERIFY(fixture.service.requestsTo(kBootstrapPath).isEmpty());
    }

    void bootstrapSendsNameAndStoredIdAndReadsTheLease() {
        test::ServiceFakeFixture fixture;
        QVERIFY(fixture.listening());
        auto store = std::make_shared<InMemorySecureStore>();
        Run run(fixture, store);
        // The identifier is in the store by the time the service sees it.
        bool storedBeforeSent = false;
        // Runs when the fake service receives a request, so it captures what the store held at the
        // moment the identifier was sent.
        fixture.service.setRequestObserver([&](const fake::RecordedRequest &request) {
            if (request.path == kBootstrapPath) {
                storedBeforeSent = store->values().value(kInstallationKey) == deviceIdSent(request);
            }
        });
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const TelegramLoginLease lease = run.bootstrap(DemoWorld::demoTelegram());
        QVERIFY(lease.accessValue.startsWith(QStringLiteral("vless://")));
        QCOMPARE(lease.expiresAt.timeSpec(), Qt::UTC);
        // Bounds of ±10 s around five minutes after the call leave room for the request's own
        // duration.
        QVERIFY(lease.expiresAt > before.addSecs(290));
        QVERIFY(lease.expiresAt < before.addSecs(310));

        const auto requests = fixture.service.requestsTo(kBootstrapPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("POST"));
        const QString id = store->values().value(kInstallationKey);
        // The exact body fixes the key order and compact form: username first, then device_id.
        QCOMPARE(QString::fromUtf8(requests.first().body),
                 QStringLiteral("{\"username\":\"corvane_demo\",\"device_id\":\"%1\"}").arg(id));
        QVERIFY(storedBeforeSent);
    }

    // The same identifier after sign-out and after a restart of the
    // application (a new container over the same store).
    void installationIdSurvivesSignOutAndRestart() {
        test::ServiceFakeFixture fixture;
        // A fixed code lets verifyTelegramCode succeed with a known value.
        fixture.service.world().setFixedCode(QStringLiteral("123456"));
        auto store = std::make_shared<InMemorySecureStore>();
        {
            Run run(fixture, store);
            run.bootstrap(DemoWorld::demoTelegram());
            AuthNotifier *auth = run.container.notifier(authNotifierProvider);
            test::await(auth->requestTelegramCode(DemoWorld::demoTelegram()));
            test::await(auth->verifyTelegramCode(DemoWorld::demoTelegram(), "123456"));
            QVERIFY(store->values().contains(QString(StorageKeys::accessToken)));
            test::await(auth->logout());
            // Logout removes the access token but must leave the installation identifier in place.
            QVERIFY(!store->values().contains(QString(StorageKeys::accessToken)));
            run.bootstrap(DemoWorld::demoTelegram());
        }
        {
            // A new container over the same store stands for the next start of the application.
            Run restarted(fixture, store);
            restarted.bootstrap(DemoWorld::demoTelegram());
        }
        const auto requests = fixture.service.requestsTo(kBootstrapPath);
        // Three bootstraps in all: before login, after logout and after the restart; each must
        // send the first one's identifier.
        QCOMPARE(requests.size(), 3);
        const QString id = deviceIdSent(requests.first());
        QCOMPARE(id.size(), 44);
        QCOMPARE(deviceIdSent(requests.at(1)), id);
        QCOMPARE(deviceIdSent(requests.at(2)), id);
    }

    void refusedBootstrapFails() {
        test::ServiceFakeFixture fixture;
        Run run(fixture, std::make_shared<InMemorySecureStore>());
        // The fake service answers an unknown username with 404, and that status must appear in
        // the failure text.
        const QString failure = test::raisedText([&] { run.bootstrap("nobody_here"); });
        QVERIFY(failure.contains(QStringLiteral("404")));
    }

    // The application's tunnel functions drive the connection controller;
    // while any connection is up the bootstrap refuses before asking the
    // service, and the user's connection is left alone.
    void tunnelFunctionsUseTheControllerAndRefuseWhileConnected() {
        test::ServiceFakeFixture fixture;
        Run run(fixture, std::make_shared<InMemorySecureStore>());
        const LoginTunnelFunctions functions = run.container.read(loginTunnelFunctionsProvider);
        VpnNotifier *vpn = run.container.notifier(vpnNotifierProvider);

        const TelegramLoginLease lease = test::await(functions.bootstrap("corvane_demo"));
        // connect returns a handle that disconnect takes later; the status turns Connected only
        // after the engine's delayed signal.
        const int handle = test::await(functions.connect(lease.accessValue));
        QTRY_COMPARE(vpn->state().status, VpnState::Status::Connected);
        QCOMPARE(run.engine->configs.size(), 1);

        const QString refused =
            test::raisedText([&] { test::await(functions.bootstrap("corvane_demo")); });
        QVERIFY2(refused.contains(QStringLiteral("VPN already active")), qPrintable(refused));
        QCOMPARE(fixture.service.requestsTo(kBootstrapPath).size(), 1);
        QCOMPARE(run.engine->disconnects, 0);

        // Once disconnected, bootstrap is allowed again and reaches the service a second time.
        test::await(functions.disconnect(handle));
        QTRY_COMPARE(vpn->state().status, VpnState::Status::Disconnected);
        QCOMPARE(run.engine->disconnects, 1);
        test::await(functions.bootstrap("corvane_demo"));
        QCOMPARE(fixture.service.requestsTo(kBootstrapPath).size(), 2);
    }

    void leaseAnswers_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expiresAt");  // UTC, ISO with ms; empty: refused
        QTest::newRow("Z")
            << QByteArray(
                   "{\"access_value\":\"vless://x\",\"expires_at\":\"2026-03-05T14:07:09Z\"}")
            << "2026-03-05T14:07:09.000Z";
        // +03:00 means 14:07:09 local is 11:07:09 UTC.
        QTest::newRow("offset")
            << QByteArray(
                   "{\"access_value\":\"vless://x\",\"expires_at\":\"2026-03-05T14:07:09+03:00\"}")
            << "2026-03-05T11:07:09.000Z";
        // With no zone the time is taken as UTC; the microseconds .123456 keep only .123 in
        // millisecond form.
        QTest::newRow("no zone is UTC")
            << QByteArray(
                   "{\"access_value\":\"vless://x\",\"expires_at\":\"2026-03-05T14:07:09.123456\"}")
            << "2026-03-05T14:07:09.123Z";
        // A space instead of 'T' and missing seconds are accepted: 14:07 becomes 14:07:00.000.
        QTest::newRow("no zone, space, no seconds")
            << QByteArray("{\"access_value\":\"vless://x\",\"expires_at\":\"2026-03-05 14:07\"}")
            << "2026-03-05T14:07:00.000Z";
        // Unknown keys such as ttl are ignored.
        QTest::newRow("extra keys")
            << QByteArray(
                   "{\"access_value\":\"vless://"
                   "x\",\"expires_at\":\"2026-03-05T14:07:09Z\",\"ttl\":300}")
            << "2026-03-05T14:07:09.000Z";
        QTest::newRow("no access value")
            << QByteArray("{\"expires_at\":\"2026-03-05T14:07:09Z\"}") << QString();
        QTest::newRow("access value a number")
            << QByteArray("{\"access_value\":5,\"expires_at\":\"2026-03-05T14:07:09Z\"}")
            << QString();
        QTest::newRow("no expiry") << QByteArray("{\"access_value\":\"vless://x\"}") << QString();
        QTest::newRow("expiry a number")
            << QByteArray("{\"access_value\":\"vless://x\",\"expires_at\":1772719629}")
            << QString();
        QTest::newRow("expiry not a date")
            << QByteArray("{\"access_value\":\"vless://x\",\"expires_at\":\"in five minutes\"}")
            << QString();
        // A well-formed string naming February 30 must be refused, not rolled over into March.
        QTest::newRow("day that does not exist")
            << QByteArray(
                   "{\"access_value\":\"vless://x\",\"expires_at\":\"2026-02-30T10:00:00Z\"}")
            << QString();
        // An offset followed by Z is two zones and is refused.
        QTest::newRow("two zones")
            << QByteArray(
                   "{\"access_value\":\"vless://x\",\"expires_at\":\"2026-03-05T14:07:09+03:00Z\"}")
            << QString();
        QTest::newRow("a list") << QByteArray("[{\"access_value\":\"vless://x\"}]") << QString();
        QTest::newRow("null") << QByteArray("null") << QString();
    }
    void leaseAnswers() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expiresAt);
        const JsonValue json = parseJson(answer);
        if (expiresAt.isEmpty()) {
            // Every refused row must raise a FormatException whose text starts with the lease
            // type's name.
            const QString failure = test::raisedText([&] { TelegramLoginLease::fromJson(json); });
            QVERIFY2(failure.startsWith(QStringLiteral("FormatException: TelegramLoginLease")),
                     qPrintable(failure));
            return;
        }
        const TelegramLoginLease lease = TelegramLoginLease::fromJson(json);
        QCOMPARE(lease.accessValue, QStringLiteral("vless://x"));
        // The spec must be UTC and not merely an equal instant in local time; under the Tokyo zone
        // a local value would print a +09:00 suffix, not Z.
        QCOMPARE(lease.expiresAt.timeSpec(), Qt::UTC);
        QCOMPARE(lease.expiresAt.toString(Qt::ISODateWithMs), expiresAt);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TelegramBootstrapTest)
#include "tst_telegram_bootstrap.moc"
