/*
 * Supplies the update check: the installed package read once, a source of resume signals, the
 * check timing and the release record itself, plus the check the user asks for and its messages.
 * loadAppUpdate watches the timing, the resume source and the API service, arms a recheck that
 * invalidates the provider, then awaits the installed package, asks the service for the release
 * and adds "update_available" from isNewerRelease. checkForUpdatesNow invalidates
 * appUpdateProvider, awaits the container's future and maps the result onto an UpdateCheckOutcome,
 * which updateCheckMessage turns into a translated line. The timer and resume handler of a load
 * are removed in its dispose callback.
 */
#include "features/updates/providers/app_update_provider.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include "core/api/vpn_api_providers.h"
#include "core/api/vpn_api_service.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// QT_TRANSLATE_NOOP only marks the strings below for extraction, so every translate() call here
// must pass this same context or the lookup finds nothing.
const char *const kContext = "AppUpdateTile";
const char *const kNoRelease =
    QT_TRANSLATE_NOOP("AppUpdateTile", "Release information is unavailable.");
const char *const kAvailable = QT_TRANSLATE_NOOP("AppUpdateTile", "An update is available.");
const char *const kUpToDate = QT_TRANSLATE_NOOP("AppUpdateTile", "Your app is up to date.");
const char *const kFailed =
    QT_TRANSLATE_NOOP("AppUpdateTile", "Could not check for updates. Please retry.");
const char *const kDownloadFailed =
    QT_TRANSLATE_NOOP("AppUpdateTile", "Could not open download. Visit %1/download/.");

// Repeats the check while the application runs and after it comes back from
// a long stay in the background. Both only invalidate: the container starts
// the new check, and a check that was already replaced is left alone.
void scheduleRecheck(Ref ref, const UpdateCheckTiming &timing, AppResumeSource &resume) {
    // The dispose callback's capture is what keeps the timer alive after this function returns;
    // the timer is also the connection's context, so its timeout handler goes with it.
    auto timer = std::make_shared<QTimer>();
    // One firing per load is enough: the invalidation starts a new load, which arms its own timer.
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [ref] {
        if (ref.mounted()) {
            ref.invalidateSelf();
        }
    });
    timer->start(timing.refreshEvery);

    // Each load records its own start, so the resume gap runs from the latest check. With
    // resumeAfter of 15 minutes and checkedAt at 0, a resume at minute 10 does nothing and one at
    // minute 20 invalidates.
    const std::chrono::microseconds checkedAt = timing.now();
    // The handle is kept so the dispose callback can disconnect it; otherwise the handlers of
    // replaced loads would go on reacting to every resume.
    const QMetaObject::Connection onResume =
        QObject::connect(&resume, &AppResumeSource::resumed, &resume,
                         [ref, now = timing.now, gap = timing.resumeAfter, checkedAt] {
                             if (ref.mounted() && now() - checkedAt >= gap) {
                                 ref.invalidateSelf();
                             }
                         });

    // Runs when this load is replaced or the provider is disposed, so only the current load's
    // timer and resume handler stay active.
    ref.onDispose([timer, onResume] {
        timer->stop();
        QObject::disconnect(onResume);
    });
}

QCoro::Task<InstalledPackage> loadInstalledPackage(Ref) {
    co_return InstalledPackage::current();
}

QCoro::Task<std::optional<JsonObject>> loadAppUpdate(Ref ref) {
    // Watching makes these dependencies: a new timing, resume source or API service rebuilds the
    // release record.
    const UpdateCheckTiming timing = ref.watch(updateCheckTimingProvider);
    const std::shared_ptr<AppResumeSource> resume = ref.watch(appResumeSourceProvider);
    const std::shared_ptr<VpnApiService> api = ref.watch(vpnApiServiceProvider);
    // Armed before any await, so the schedule exists even when the request below fails.
    scheduleRecheck(ref, timing, *resume);

    const InstalledPackage installed = co_await ref.future(installedPackageProvider);
    const QString platform = QStringLiteral("windows");
    std::optional<JsonObject> release = co_await api->getAppVersion(installed.version, platform);
    // An empty answer ends the load with no record; any other failure propagates as the provider's
    // error.
    if (!release) {
        co_return std::nullopt;
    }
    const bool newer = isNewerRelease(installed.version, installed.buildNumber, *release);
    // Stored in the record itself, so the tile and checkForUpdatesNow need nothing but the record
    // to know the result.
    release->set(QStringLiteral("update_available"), newer);
    co_return release;
}

}  // namespace

QCoro::Task<UpdateCheckOutcome> checkForUpdatesNow(QPointer<ProviderContainer> container) {
    // A container already destroyed counts as a failed check instead of throwing.
    if (!container) {
        co_return UpdateCheckOutcome::Failed;
    }
    // Invalidating first makes the awaited future belong to a fresh load rather than the cached
    // record.
    container->invalidate(appUpdateProvider);
    std::optional<JsonObject> release;
    try {
        // future() waits until the provider is no longer loading, so a load
        // replaced while it ran is followed by its replacement.
        release = co_await container->future(appUpdateProvider);
    } catch (...) {
        // Every error, the provider's load error included, becomes Failed; this catch is what
        // keeps the function from throwing.
        co_return UpdateCheckOutcome::Failed;
    }
    if (!release) {
        co_return UpdateCheckOutcome::NoReleaseInformation;
    }
    if (release->value(QStringLiteral("update_available")).toBool()) {
        co_return UpdateCheckOutcome::UpdateAvailable;
    }
    co_return UpdateCheckOutcome::UpToDate;
}

// Failed, and any value outside the enum (the tile stores the outcome as an int), fall through to
// the failure line.
QString updateCheckMessage(UpdateCheckOutcome outcome) {
    switch (outcome) {
        case UpdateCheckOutcome::NoReleaseInformation:
            return QCoreApplication::translate(kContext, kNoRelease);
        case UpdateCheckOutcome::UpdateAvailable:
            return QCoreApplication::translate(kContext, kAvailable);
        case UpdateCheckOutcome::UpToDate:
            return QCoreApplication::translate(kContext, kUpToDate);
        case UpdateCheckOutcome::Failed:
            break;
    }
    return QCoreApplication::translate(kContext, kFailed);
}

QString updateDownloadFailedMessage(const QString &site) {
    return QCoreApplication::translate(kContext, kDownloadFailed).arg(site);
}

AppResumeSource::AppResumeSource(QObject *parent) : QObject(parent) {
    // Without a QGuiApplication nothing is connected and resumed() is only emitted by hand; the
    // connection's context is this, so it ends with the object.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    // Every switch to active emits, however short the absence; filtering by
                    // elapsed time is left to the listener in scheduleRecheck.
                    if (state == Qt::ApplicationActive) {
                        emit resumed();
                    }
                });
    }
}

UpdateCheckTiming UpdateCheckTiming::standard() {
    // Only differences of these values matter, since the steady clock's epoch is arbitrary.
    return UpdateCheckTiming(6h, 15min, [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    });
}

const AsyncProvider<InstalledPackage> installedPackageProvider{
    QStringLiteral("installedPackageProvider"), loadInstalledPackage};

const Provider<std::shared_ptr<AppResumeSource>> appResumeSourceProvider{
    QStringLiteral("appResumeSourceProvider"),
    [](Ref) { return std::make_shared<AppResumeSource>(); }};

const Provider<UpdateCheckTiming> updateCheckTimingProvider{
    QStringLiteral("updateCheckTimingProvider"), [](Ref) { return UpdateCheckTiming::standard(); }};

const AsyncProvider<std::optional<JsonObject>> appUpdateProvider{
    QStringLiteral("appUpdateProvider"), loadAppUpdate};

}  // namespace corvane
