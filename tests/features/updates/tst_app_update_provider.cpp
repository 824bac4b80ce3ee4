/*
 * Tests the app-update provider end to end against the fixture's HTTP service: what the version
 * request carries, how the returned record is marked, which failures become "no information" and
 * which throw, periodic and resume-driven rechecks, and the user's manual check. Harness builds a
 * ProviderContainer whose API service, resume source, timing and installed package are all
 * overridden, and the timing reads a shared clock that the test moves by hand. A test sets
 * g_installed before its first check, calls check() to await the provider's current value, and
 * reads checks() to count how many requests actually reached the version path.
 */
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>

#include "core/api/vpn_api_providers.h"
#include "core/api/vpn_api_service.h"
#include "core/http/http_client.h"
#include "core/http/http_error.h"
#include "features/updates/providers/app_update_provider.h"
#include "fixtures/await_task.h"
#include "fixtures/service_fake_fixture.h"

using namespace corvane;
using namespace corvane::test;
using corvane::fake::FakeAnswer;
using corvane::fake::RecordedRequest;

// Registers the outcome enum with Qt's meta-type system so QTest data columns can hold it and
// QFETCH can read it back.
Q_DECLARE_METATYPE(corvane::UpdateCheckOutcome)
using namespace std::chrono_literals;

namespace {

// Counting recorded requests to this path is how the tests tell a fresh network check from a value
// the container had cached.
const QString kVersionPath = QStringLiteral("/api/app/version");

// The installed version the stand-in installedPackageProvider reports.
QString g_installed = QStringLiteral("1.3.4+43");

// Reads g_installed only when the provider is loaded, so a data row's version must be set before
// the first check; the Ref argument is not used.
QCoro::Task<InstalledPackage> installedForTest(Ref) {
    co_return InstalledPackage::fromVersionText(g_installed);
}

// A container on the service fake with a hand-driven monotonic clock.
struct Harness {
    // The six-hour default keeps the periodic refresh from firing during a test;
    // repeatsWhileRunning passes 50 ms instead. The second timing value, 15 minutes, is the gap
    // the resume test shows between checks.
    explicit Harness(std::chrono::milliseconds refreshEvery = 6h) {
        // The HTTP client reads its token from this box, which holds the fixture's demo token so
        // the service accepts the requests.
        auto box = std::make_shared<TokenBox>();
        box->token = fixture.demoToken();
        container.overrideWithValue(vpnApiServiceProvider,
                                    std::make_shared<VpnApiService>(std::make_shared<HttpClient>(
                                        fakeClientOptions(fixture), tokenReaderFor(box))));
        container.overrideWithValue(appResumeSourceProvider, resume);
        // The lambda keeps its own copy of the shared pointer and dereferences it on every call,
        // so advancing *clock later moves the time the provider sees.
        const std::shared_ptr<std::chrono::microseconds> now = clock;
        container.overrideWithValue(updateCheckTimingProvider,
                                    UpdateCheckTiming(refreshEvery, 15min, [now] { return *now; }));
        // A provider function rather than a fixed value, so the installed version comes from
        // g_installed when the provider is read.
        container.overrideProvider(installedPackageProvider, installedForTest);
    }

    // Awaits the container's current future; while nothing has invalidated the provider, repeated
    // calls return the cached record without a new request. An empty optional is the provider's
    // answer when the service has no release information.
    std::optional<JsonObject> check() { return await(container.future(appUpdateProvider)); }
    qsizetype checks() const { return fixture.service.requestsTo(kVersionPath).size(); }

    ServiceFakeFixture fixture;
    ProviderContainer container;
    std::shared_ptr<AppResumeSource> resume = std::make_shared<AppResumeSource>();
    // The clock starts at 1000 hours and the tests only ever add to it, so each interval they
    // check is measured from a known point.
    std::shared_ptr<std::chrono::microseconds> clock =
        std::make_shared<std::chrono::microseconds>(1000h);
};

}  // namespace

class AppUpdateProviderTest : public QObject {
    Q_OBJECT

private slots:
    // Data rows change g_installed, so each test starts again from the default 1.3.4 build 43.
    void init() { g_installed = QStringLiteral("1.3.4+43"); }

    // A bare container with no overrides, so the real installed-package provider reports this
    // build; its version must parse and it must carry a build number.
    void installedVersionIsThisBuilds() {
        ProviderContainer container;
        const InstalledPackage package = await(container.future(installedPackageProvider));
        QVERIFY(parseReleaseVersion(package.version).has_value());
        QVERIFY(!package.buildNumber.isEmpty());
    }

    void asksForThisPlatformAndVersion() {
        Harness harness;
        QVERIFY(harness.fixture.listening());
        const std::optional<JsonObject> release = harness.check();
        QVERIFY(release.has_value());
        const QList<RecordedRequest> requests = harness.fixture.service.requestsTo(kVersionPath);
        QCOMPARE(requests.size(), 1);
        // The platform is sent as "windows", and current carries only the version part, without
        // the "+43" build.
        QCOMPARE(requests.first().queryValue(QStringLiteral("platform")),
                 QStringLiteral("windows"));
        QCOMPARE(requests.first().queryValue(QStringLiteral("current")), QStringLiteral("1.3.4"));
    }

    void marksTheRecord_data() {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("available");

        // The fake offers 1.4.0 build 50.
        QTest::newRow("older installed") << "1.3.4+43" << true;
        // Same version but build 49, below the offered 50: the build number decides, so an update
        // is available.
        QTest::newRow("same version, older build") << "1.4.0+49" << true;
        // Equal version and build: nothing newer is offered.
        QTest::newRow("same build") << "1.4.0+50" << false;
        QTest::newRow("newer installed") << "1.5.0+1" << false;
    }
    void marksTheRecord() {
        QFETCH(QString, installed);
        QFETCH(bool, available);
        g_installed = installed;
        Harness harness;
        const std::optional<JsonObject> release = harness.check();
        QVERIFY(release.has_value());
        // The fallback given to toBool is the opposite of the expected value, so a record missing
        // update_available fails the comparison instead of passing by accident.
        QCOMPARE(release->value(QStringLiteral("update_available")).toBool(!available), available);
        // The service's fields are passed on untouched.
        QCOMPARE(release->value(QStringLiteral("latest_version")).toString(),
                 QStringLiteral("1.4.0"));
        QCOMPARE(release->value(QStringLiteral("download_url")).toString(),
                 QStringLiteral("https://corvane.example/download"));
    }

    // A 404 from the version path becomes an empty result rather than an error.
    void noReleaseInformation() {
        Harness harness;
        harness.fixture.service.script(
            kVersionPath,
            FakeAnswer::json(404, JsonObject{{QStringLiteral("detail"), "Not Found"}}));
        QVERIFY(!harness.check().has_value());
    }

    void otherFailuresAreErrors() {
        Harness harness;
        harness.fixture.service.script(
            kVersionPath, FakeAnswer::json(500, JsonObject{{QStringLiteral("detail"), "boom"}}));
        // Any other failure status, here 500, reaches the caller as the HttpError thrown by await.
        QVERIFY_THROWS_EXCEPTION(HttpError, harness.check());
    }

    // With a 50 ms refresh, the listening subscription keeps the provider alive and it checks
    // again by itself; the first load plus two refreshes make three requests within five seconds.
    void repeatsWhileRunning() {
        Harness harness(50ms);
        const Subscription listening = harness.container.listen(
            appUpdateProvider, [](const AsyncValue<std::optional<JsonObject>> &) {});
        QTRY_COMPARE_WITH_TIMEOUT(harness.checks(), 3, 5000);
    }

    void manualCheck_data() {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<int>("status");  // of the service's answer
        QTest::addColumn<UpdateCheckOutcome>("outcome");
        QTest::addColumn<QString>("message");

        // Installed 1.3.4 against the offered 1.4.0.
        QTest::newRow("newer release") << "1.3.4+43" << 200 << UpdateCheckOutcome::UpdateAvailable
                                       << "An update is available.";
        // Installed equals the offered 1.4.0 build 50.
        QTest::newRow("up to date")
            << "1.4.0+50" << 200 << UpdateCheckOutcome::UpToDate << "Your app is up to date.";
        QTest::newRow("no release information")
            << "1.3.4+43" << 404 << UpdateCheckOutcome::NoReleaseInformation
            << "Release information is unavailable.";
        QTest::newRow("service failure") << "1.3.4+43" << 500 << UpdateCheckOutcome::Failed
                                         << "Could not check for updates. Please retry.";
    }
    void manualCheck() {
        QFETCH(QString, installed);
        QFETCH(int, status);
        QFETCH(UpdateCheckOutcome, outcome);
        QFETCH(QString, message);
        g_installed = installed;
        Harness harness;
        harness.check();  // the first check, as on start-up
        // The failure is scripted only after the start-up check, so that check holds a good cached
        // record and the manual outcome comes from the manual check's own request alone.
        if (status != 200) {
            harness.fixture.service.script(
                kVersionPath,
                FakeAnswer::json(status, JsonObject{{QStringLiteral("detail"), "x"}}));
        }
        // The manual check receives the container through a QPointer and returns an outcome value
        // rather than throwing, even for the 500 row.
        const UpdateCheckOutcome result =
            await(checkForUpdatesNow(QPointer<ProviderContainer>(&harness.container)));
        QCOMPARE(result, outcome);
        QCOMPARE(updateCheckMessage(result), message);
        QCOMPARE(harness.checks(), 2);  // a check of its own, not the cached one
    }

    // A refresh that starts while the user's check waits replaces that load;
    // the check reports the newest answer instead of hanging or failing.
    void manualCheckFollowsTheNewestLoad() {
        // Requests in order: the start-up check, then the manual check's own load, answered by the
        // slow 500, then the refresh the timer triggers at 50 ms, which the test expects to get
        // the offered record.
        Harness harness;
        harness.check();
        // The check's own load fails late; a refresh replaces it before that.
        FakeAnswer slowFailure = FakeAnswer::json(500, JsonObject{{QStringLiteral("detail"), "x"}});
        slowFailure.delay = 300ms;
        harness.fixture.service.script(kVersionPath, slowFailure);
        // With the container as the timer's context object, the call is dropped if the container
        // is destroyed first.
        QTimer::singleShot(50ms, &harness.container,
                           [&harness] { harness.container.invalidate(appUpdateProvider); });

        const UpdateCheckOutcome result =
            await(checkForUpdatesNow(QPointer<ProviderContainer>(&harness.container)));
        // The outcome comes from the refresh's answer, not from the slow 500 that the check's own
        // load was waiting for.
        QCOMPARE(result, UpdateCheckOutcome::UpdateAvailable);
        QCOMPARE(harness.checks(), 3);
    }

    // The message is built from the host it is given, with "/download/" appended.
    void downloadFailureNamesTheSite() {
        QCOMPARE(updateDownloadFailedMessage(QStringLiteral("corvane.example")),
                 QStringLiteral("Could not open download. Visit corvane.example/download/."));
    }

    // One check at the clock's start time; the resume rule is measured against the time of the
    // latest check.
    void resumeChecksAgainOnlyAfterFifteenMinutes() {
        Harness harness;
        harness.check();
        QCOMPARE(harness.checks(), 1);

        *harness.clock += 10min;
        // Emitting resumed by hand triggers the provider's resume handling; the check() after it
        // shows whether the provider reloaded.
        emit harness.resume->resumed();
        harness.check();
        // Ten minutes after the check is too early, so the count stays at 1.
        QCOMPARE(harness.checks(), 1);

        *harness.clock += 5min - 1us;  // 899,999,999 µs since the check
        emit harness.resume->resumed();
        harness.check();
        QCOMPARE(harness.checks(), 1);

        *harness.clock += 1us;  // 15 minutes
        // Exactly 15 minutes is enough: the bound is inclusive.
        emit harness.resume->resumed();
        harness.check();
        QCOMPARE(harness.checks(), 2);

        // The new check counts from its own time, and the first one's
        // observer is gone with it.
        *harness.clock += 1min;
        // Only one minute after the second check; the first check's time no longer counts.
        emit harness.resume->resumed();
        harness.check();
        QCOMPARE(harness.checks(), 2);

        *harness.clock += 20min;
        // Twenty-one minutes after the second check, so a third request is made.
        emit harness.resume->resumed();
        harness.check();
        QCOMPARE(harness.checks(), 3);
    }
};

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(AppUpdateProviderTest)
#include "tst_app_update_provider.moc"
