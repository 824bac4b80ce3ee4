// One connection with everything real: the service fake, the tunnel engine
// and the stand-in core, driven through the controller.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/api/vpn_api_providers.h"
#include "core/api/vpn_api_service.h"
#include "core/container/provider_container.h"
#include "core/http/http_client.h"
#include "core/storage/in_memory_secure_store.h"
#include "core/storage/secure_store.h"
#include "features/vpn/services/access_reuse.h"
#include "features/vpn/services/desktop_vpn_engine.h"
#include "features/vpn/services/vpn_service.h"
#include "fixtures/async_support.h"
#include "fixtures/core_fixture.h"
#include "fixtures/probe_server.h"
#include "fixtures/service_fake_fixture.h"

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;
using corvane::fake::FakeAnswer;

namespace {

QList<qint64> cores() {
    return childProcesses(QCoreApplication::applicationPid(), QStringLiteral("sing-box"));
}

}  // namespace

class TestVpnConnection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void connectsCopiesStatisticsAndStopsWhenTheServiceRefuses();
    void cleanup();

private:
    QTemporaryDir m_data;
    ProbeServer m_probes;
};

void TestVpnConnection::initTestCase() {
    QVERIFY2(QFile::exists(standInCorePath()), qPrintable(standInCorePath()));
    QVERIFY(m_data.isValid());
    QVERIFY(m_probes.listen());
    qputenv("CORVANE_PROBE_204_URL", m_probes.url(QStringLiteral("/generate_204")).toUtf8());
    qputenv("CORVANE_PROBE_TRACE_URL", m_probes.url(QStringLiteral("/cdn-cgi/trace")).toUtf8());
}

void TestVpnConnection::connectsCopiesStatisticsAndStopsWhenTheServiceRefuses() {
    ServiceFakeFixture fixture;
    QVERIFY(fixture.listening());
    auto box = std::make_shared<TokenBox>();
    box->token = fixture.demoToken();
    auto api = std::make_shared<VpnApiService>(
        std::make_shared<HttpClient>(fakeClientOptions(fixture), tokenReaderFor(box)));
    fixture.service.world().demoAccount().accessRegionId.reset();

    VpnEngineTimings timings;
    timings.statsInterval = 200ms;
    timings.stopWait = 1000ms;
    {
        ProviderContainer container;
        container.overrideWithValue(
            vpnEngineProvider, std::make_shared<WindowsVpnEngine>(
                                   VpnEngineOptions{standInCorePath(), m_data.path(), timings}));
        container.overrideWithValue(secureStorageProvider, std::make_shared<InMemorySecureStore>());
        container.overrideWithValue(vpnApiServiceProvider, api);
        container.overrideProvider(vpnNotifierProvider, [] {
            return std::make_unique<VpnNotifier>(VpnNotifierTimings{100ms, 400ms});
        });
        VpnNotifier *notifier = container.notifier(vpnNotifierProvider);

        // The connect button's road: a lookup, the account's access, the connect.
        const auto isCurrent = notifier->beginProfileLookup();
        const auto access = awaitOutcome(accessForConnection(api, isCurrent, 3));
        QVERIFY2(access.succeeded(), qPrintable(access.errorText()));
        QCOMPARE(access.value->regionId, std::optional<qint64>(3));
        QCOMPARE(fixture.service.requestsTo(QStringLiteral("/api/vpn/access/create")).size(),
                 qsizetype(1));

        const auto connected =
            awaitOutcome(notifier->connect(access.value->accessValue, *access.value->regionId));
        QVERIFY2(connected.succeeded(), qPrintable(connected.errorText()));
        QCOMPARE(notifier->state().statusText(), QStringLiteral("connected"));
        QCOMPARE(notifier->state().selectedRegionId, std::optional<qint64>(3));
        QCOMPARE(cores().size(), 1);

        // The engine's counters reach the published state.
        QTRY_VERIFY_WITH_TIMEOUT(!notifier->state().stats.isEmpty(), 5000);
        QCOMPARE(notifier->state().stats.entries().first().first, QStringLiteral("upload_bytes"));
        // The subscription is asked about while connected, and still fine.
        QTRY_VERIFY_WITH_TIMEOUT(
            !fixture.service.requestsTo(QStringLiteral("/api/vpn/access/current")).isEmpty(), 5000);
        QVERIFY(notifier->state().isConnected());

        // The service now refuses the account.
        fixture.service.scriptAlways(
            QStringLiteral("/api/vpn/access/current"),
            FakeAnswer::json(403, JsonObject{{QStringLiteral("detail"), "subscription_expired"}}));
        QTRY_VERIFY_WITH_TIMEOUT(notifier->state().subscriptionExpired, 10000);
        QCOMPARE(notifier->state().statusText(), QStringLiteral("disconnected"));
        QCOMPARE(notifier->state().errorMessage,
                 std::optional<QString>(QStringLiteral("subscription_expired")));
        QTRY_VERIFY_WITH_TIMEOUT(cores().isEmpty(), 5000);
        // The last sample stays for the screens.
        QVERIFY(!notifier->state().stats.isEmpty());
    }
}

void TestVpnConnection::cleanup() {
    // Nothing outlives the test: the container took the engine and its core with it.
    QTRY_VERIFY_WITH_TIMEOUT(cores().isEmpty(), 5000);
}

QTEST_GUILESS_MAIN(TestVpnConnection)
#include "tst_vpn_connection.moc"
