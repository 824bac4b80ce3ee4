#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/container/provider_container.h"
#include "core/json/ordered_json.h"
#include "features/updates/models/release_check.h"

namespace corvane {

// This build's version and build number, read once per run.
extern const AsyncProvider<InstalledPackage> installedPackageProvider;

// Tells when the application comes back to the foreground (its window shown
// or activated again, e.g. from the tray). Listens to the GUI application's
// state when there is one; tests emit resumed() themselves.
class AppResumeSource : public QObject {
    Q_OBJECT

public:
    explicit AppResumeSource(QObject *parent = nullptr);

signals:
    void resumed();
};

extern const Provider<std::shared_ptr<AppResumeSource>> appResumeSourceProvider;

// When the release check repeats: every refreshEvery while the application
// runs, and on a return to the foreground once resumeAfter has passed since
// the last check. Measured on a monotonic clock, so that a change of the
// system time neither triggers nor holds back a check. Tests shorten the
// periods and drive the clock.
struct UpdateCheckTiming {
    std::chrono::milliseconds refreshEvery;
    std::chrono::microseconds resumeAfter;
    std::function<std::chrono::microseconds()> now;

    UpdateCheckTiming(std::chrono::milliseconds refreshEvery, std::chrono::microseconds resumeAfter,
                      std::function<std::chrono::microseconds()> now)
        : refreshEvery(refreshEvery), resumeAfter(resumeAfter), now(std::move(now)) {}

    // Six hours, fifteen minutes, the steady clock.
    static UpdateCheckTiming standard();
};

extern const Provider<UpdateCheckTiming> updateCheckTimingProvider;

// The service's release record for this build ("latest_version",
// "download_url", "update_required", "changelog", ...) with
// "update_available" added (isNewerRelease); none when the service has no
// release information (404). Any other failure is the provider's error.
extern const AsyncProvider<std::optional<JsonObject>> appUpdateProvider;

// How a check the user asked for ended.
enum class UpdateCheckOutcome { NoReleaseInformation, UpdateAvailable, UpToDate, Failed };

// The user's "Check for updates": forces a new check and waits for the
// newest one (a refresh that starts meanwhile is followed, not the dropped
// load). Never throws, so whoever shows a busy state can always clear it.
QCoro::Task<UpdateCheckOutcome> checkForUpdatesNow(QPointer<ProviderContainer> container);

// The line the version tile shows after such a check.
QString updateCheckMessage(UpdateCheckOutcome outcome);

// The failure line when a download cannot be opened; site is the domain of
// the service's web site.
QString updateDownloadFailedMessage(const QString &site);

}  // namespace corvane
