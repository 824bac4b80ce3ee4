/*
 * Backs the version tile by reading the installed package and the release record from the provider
 * container on each property read, running checks the user asks for and opening the release
 * download. attached() follows both providers and emits releaseChanged when either changes.
 * message() rebuilds its text from the stored kind and outcome on every read, so a language change
 * only has to emit messageChanged. check() marks the tile busy and starts runCheck, which records
 * the outcome and clears busy once checkForUpdatesNow returns.
 */
#include "features/updates/widgets/app_update_tile_view_model.h"

#include <QPointer>

#include "core/config/build_settings.h"
#include "core/platform/link_opener.h"
#include "features/updates/models/release_check.h"
#include "features/updates/providers/app_update_provider.h"

namespace corvane {

bool openReleaseDownload(LinkOpener &opener, const JsonObject &release) {
    const std::optional<QUrl> address =
        releaseDownloadUri(release.value(QStringLiteral("download_url")));
    // A refused or missing download_url returns false without touching the opener.
    if (!address) {
        return false;
    }
    // An exception from the opener is turned into false, so download() only has one failure to
    // show.
    try {
        return opener.open(*address);
    } catch (...) {
        return false;
    }
}

AppUpdateTileViewModel::AppUpdateTileViewModel(QObject *parent) : AppViewModel(parent) {}

void AppUpdateTileViewModel::attached() {
    follow(installedPackageProvider, [this] { emit releaseChanged(); });
    follow(appUpdateProvider, [this] { emit releaseChanged(); });
    // Emitted once at attachment so the tile rereads values the container may already hold.
    emit releaseChanged();
}

void AppUpdateTileViewModel::languageChanged() {
    emit messageChanged();
}

QString AppUpdateTileViewModel::installedText() const {
    ProviderContainer *providers = container();
    // Without a container (before attachment) the tile shows a dash.
    if (providers == nullptr) {
        return QStringLiteral("—");
    }
    const AsyncValue<InstalledPackage> installed = providers->read(installedPackageProvider);
    const InstalledPackage *package = installed.valueOrNull();
    // A package still loading, a failed load and an empty version all read as unknown.
    if (package == nullptr || package->version.isEmpty()) {
        return QStringLiteral("—");
    }
    if (package->buildNumber.isEmpty()) {
        return package->version;
    }
    return package->version + QStringLiteral(" (") + package->buildNumber + QLatin1Char(')');
}

namespace {

// The returned pointer points into holder, so the caller must keep holder alive while using it.
// Null with no container, while the record loads or after its error, and when the service had no
// release record.
const JsonObject *loadedRelease(ProviderContainer *providers,
                                AsyncValue<std::optional<JsonObject>> &holder) {
    if (providers == nullptr) {
        return nullptr;
    }
    holder = providers->read(appUpdateProvider);
    const std::optional<JsonObject> *release = holder.valueOrNull();
    return release != nullptr && release->has_value() ? &release->value() : nullptr;
}

}  // namespace

bool AppUpdateTileViewModel::updateAvailable() const {
    AsyncValue<std::optional<JsonObject>> holder;
    const JsonObject *release = loadedRelease(container(), holder);
    return release != nullptr && release->value(QStringLiteral("update_available")).toBool();
}

QString AppUpdateTileViewModel::latestVersion() const {
    AsyncValue<std::optional<JsonObject>> holder;
    const JsonObject *release = loadedRelease(container(), holder);
    return release != nullptr ? releaseFieldText(*release, QStringLiteral("latest_version"))
                              : QString();
}

QString AppUpdateTileViewModel::message() const {
    switch (m_message) {
        case Message::None:
            return {};
        case Message::Checked:
            // m_outcome holds the outcome as an int; it is cast back here and updateCheckMessage
            // treats unknown values as a failure.
            return updateCheckMessage(static_cast<UpdateCheckOutcome>(m_outcome));
        case Message::DownloadFailed:
            // Built on every read, so the line follows the current language.
            return updateDownloadFailedMessage(BuildSettings::siteDomain());
    }
    return {};
}

void AppUpdateTileViewModel::setMessage(Message message) {
    m_message = message;
    emit messageChanged();
}

void AppUpdateTileViewModel::check() {
    // A press while a check runs is ignored, and without a container no check starts.
    if (m_busy || container() == nullptr) {
        return;
    }
    m_busy = true;
    emit busyChanged();
    // Clears the previous result so it is not shown while the new check runs.
    setMessage(Message::None);
    // The continuation is empty because runCheck itself updates the tile's state.
    QCoro::connect(runCheck(), this, [] {});
}

QCoro::Task<void> AppUpdateTileViewModel::runCheck() {
    // The view model may be destroyed while the check is awaited; self is tested after resuming
    // before any member is touched, and the QPointer to the container lets checkForUpdatesNow
    // notice a deleted container.
    QPointer<AppUpdateTileViewModel> self(this);
    QPointer<ProviderContainer> providers(container());
    // checkForUpdatesNow never throws, so busy always clears.
    const UpdateCheckOutcome outcome = co_await checkForUpdatesNow(providers);
    if (!self) {
        co_return;
    }
    self->m_outcome = static_cast<int>(outcome);
    self->m_busy = false;
    emit self->busyChanged();
    self->setMessage(Message::Checked);
}

void AppUpdateTileViewModel::download() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    AsyncValue<std::optional<JsonObject>> holder;
    const JsonObject *release = loadedRelease(providers, holder);
    const std::shared_ptr<LinkOpener> opener = providers->read(linkOpenerProvider);
    // No record, no opener and a refused or failed open all show the same line; a successful open
    // leaves the current message as it is.
    if (release == nullptr || !opener || !openReleaseDownload(*opener, *release)) {
        setMessage(Message::DownloadFailed);
    }
}

}  // namespace corvane
