#pragma once

#include <QObject>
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

}  // namespace corvane
