/*
 * Drives the home screen from a snapshot of the connection state and its formatted traffic
 * figures, exposed through getters grouped under seven change signals. attached() follows the
 * connection notifier and settings at once. The account line follows its providers when they
 * already exist, when the app reads the account ahead, or on loadAccount(), which also follows
 * regions, release and ad. Until then those getters return empty values. refreshVpn compares each
 * new state with the previous Shown, so a per-second sample emits only statsChanged. A tap runs a
 * coroutine that disconnects, reconnects, or requests access and connects, with the button busy
 * throughout.
 */
#include "features/home/screens/home_view_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QQuickItem>
#include <utility>

#include "app.h"
#include "core/api/vpn_api_providers.h"
#include "core/config/build_settings.h"
#include "core/platform/link_opener.h"
#include "core/providers/settings.h"
#include "core/utils/diagnostic_text.h"
#include "core/utils/traffic_text.h"
#include "features/home/models/connect_button_look.h"
#include "features/home/models/home_rules.h"
#include "features/news/models/announcement.h"
#include "features/regions/models/region_rules.h"
#include "features/updates/providers/app_update_provider.h"
#include "features/updates/widgets/app_update_tile_view_model.h"
#include "features/vpn/services/access_reuse.h"
#include "features/vpn/services/vpn_service.h"
#include "shared/controls/dialog_service.h"
#include "shared/controls/snack_bar_service.h"

namespace corvane {

namespace {

// The screen's texts, in the active language. The context is named, not
// taken from the class: the class's own would carry the namespace.
QString ui(const char *source) {
    // The QT_TRANSLATE_NOOP markers below name this same context, so the strings the translation
    // tool extracts from them are found here at run time; without a translation the source text
    // comes back.
    return QCoreApplication::translate("HomeViewModel", source);
}

}  // namespace

namespace {

// How long a failure snack bar stays, in milliseconds (6 s); used for connect failures and for a
// failed update download.
constexpr int kFailureSnackBarMs = 6000;

// The parts of the connection state the screen shows; a new statistics
// sample every second changes only the figures.
struct Shown {
    VpnState::Status status = VpnState::Status::Disconnected;
    std::optional<qint64> regionChoice;
    std::optional<qint64> selectedRegionId;
    std::optional<QString> errorMessage;
    bool expired = false;
    // Part of the comparison so that setBusy, which calls refreshVpn, makes the state differ and
    // the button getters are read again.
    bool busy = false;

    // Memberwise comparison: refreshVpn emits vpnChanged only when one of these fields differs,
    // and since the statistics are not among them a new sample alone never emits it.
    bool operator==(const Shown &) const = default;
};

Shown shownOf(const VpnState &state, bool busy) {
    Shown shown;
    shown.status = state.status;
    shown.regionChoice = state.regionChoice;
    shown.selectedRegionId = state.selectedRegionId;
    shown.errorMessage = state.errorMessage;
    shown.expired = state.subscriptionExpired;
    shown.busy = busy;
    return shown;
}

}  // namespace

// Declared only in the header and held through a unique_ptr, so the destructor must be defined
// below, where this type is complete.
struct HomeViewModel::Snapshot {
    VpnState state;
    Shown shown;
    QString upload;
    QString download;
    QString duration;
    // The figures are formatted and shown: the screen is visible.
    bool figuresLive = true;
    // Set once the visibility connection exists, so followScreen connects to the screen item at
    // most once.
    bool followingScreen = false;
};

HomeViewModel::HomeViewModel(QObject *parent)
    : AppViewModel(parent), m_shown(std::make_unique<Snapshot>()) {
    // The figures start as formatted zeros, so the screen has text before any sample arrives.
    m_shown->upload = formatByteCount(0);
    m_shown->download = formatByteCount(0);
    m_shown->duration = formatSessionDuration(0);
}

HomeViewModel::~HomeViewModel() = default;

// The listeners are registered before the first refreshVpn and cleanModeChanged, so no change
// between the two is missed and the screen reads the current state at once.
void HomeViewModel::attached() {
    follow(vpnNotifierProvider, [this] { refreshVpn(); });
    follow(settingsProvider, [this] { emit cleanModeChanged(); });
    refreshVpn();
    emit cleanModeChanged();
    // The start read the account and its subscription ahead (or an earlier
    // visit did): following them sends nothing, and the first frame can
    // show the subscription line.
    ProviderContainer *providers = container();
    if (providers != nullptr && providers->exists(meProvider) &&
        providers->exists(currentSubscriptionProvider)) {
        followAccountLine();
    }
    // A page built while the stored session was still being read: the
    // start reads the account ahead once it is known.
    connect(application(), &CorvaneVpnApp::accountReadAhead, this, [this] { followAccountLine(); });
}

// Several paths call this (attached, accountReadAhead, loadAccount); the flag makes the
// subscription happen once. vip, userId and the subscription getters read nothing until the flag
// is set. A user change also schedules adChanged; a subscription change does not.
void HomeViewModel::followAccountLine() {
    if (m_accountLineFollowed) {
        return;
    }
    m_accountLineFollowed = true;
    follow(meProvider, [this] { accountChangedLater(true); });
    follow(currentSubscriptionProvider, [this] { accountChangedLater(false); });
    emit accountChanged();
}

// The ad flag is ORed in, so if a user change (true) and a subscription change (false) both arrive
// before the pending emission runs, adChanged still fires once. std::exchange reads and resets the
// flag together, so the next batch starts clear.
void HomeViewModel::accountChangedLater(bool ad) {
    m_adChangePending = m_adChangePending || ad;
    onceLater(m_accountChangePending, [this] {
        emit accountChanged();
        if (std::exchange(m_adChangePending, false)) {
            emit adChanged();
        }
    });
}

// m_accountLoading never returns to false, so the reads start at most once. A call made before a
// container exists returns without setting it and can be made again. The four emits make the
// screen re-read getters that now return values.
void HomeViewModel::loadAccount() {
    if (m_accountLoading || container() == nullptr) {
        return;
    }
    m_accountLoading = true;
    followAccountLine();
    follow(regionsApiProvider, [this] { emit regionChanged(); });
    follow(appUpdateProvider, [this] { emit updateChanged(); });
    follow(currentAdProvider, [this] { emit adChanged(); });
    emit accountChanged();
    emit regionChanged();
    emit updateChanged();
    emit adChanged();
}

// Only the groups whose getters return text are signalled; the update, ad and clean-mode groups
// are left alone.
void HomeViewModel::languageChanged() {
    emit vpnChanged();
    emit statsChanged();
    emit regionChanged();
    emit accountChanged();
}

// The snapshot is stored before any emit, so handlers bound to these signals already read the new
// state. Example: a visible screen gets a sample where only download_bytes grew; Shown is
// unchanged, so vpnChanged and regionChanged stay quiet, and statsChanged fires only if the
// formatted download text changed.
void HomeViewModel::refreshVpn() {
    VpnNotifier *controller = vpn();
    if (controller == nullptr) {
        return;
    }
    const VpnState &state = controller->state();
    const Shown shown = shownOf(state, m_busy);
    const bool vpnMoved = !(shown == m_shown->shown);
    // Only the false-to-true step rereads the subscription, so a state that stays expired does not
    // invalidate it on every sample.
    const bool justExpired = shown.expired && !m_shown->shown.expired;
    // Status counts here because regionCountry names the region actually reached only while
    // connected.
    const bool regionMoved = shown.regionChoice != m_shown->shown.regionChoice ||
                             shown.selectedRegionId != m_shown->shown.selectedRegionId ||
                             shown.status != m_shown->shown.status;
    m_shown->state = state;
    m_shown->shown = shown;

    // The engine's sample comes every second; a hidden screen neither
    // formats it nor redraws its texts.
    followScreen();
    bool statsMoved = false;
    // While hidden, the old strings stay and statsMoved stays false; when the screen shows again
    // its handler calls refreshVpn, which formats the sample of that moment.
    if (m_shown->figuresLive) {
        const QString upload = formatByteCount(state.stats.value(u"upload_bytes"));
        const QString download = formatByteCount(state.stats.value(u"download_bytes"));
        const QString duration = formatSessionDuration(state.stats.value(u"duration_seconds"));
        statsMoved = upload != m_shown->upload || download != m_shown->download ||
                     duration != m_shown->duration;
        m_shown->upload = upload;
        m_shown->download = download;
        m_shown->duration = duration;
    }

    if (justExpired) {
        rereadSubscriptionLater();
    }
    if (vpnMoved) {
        emit vpnChanged();
    }
    if (regionMoved) {
        emit regionChanged();
    }
    if (statsMoved) {
        emit statsChanged();
    }
}

// The service has refused the account's access: the subscription line
// must not keep the days it read before. Once control is back in the event
// loop, as the change arrives inside the connection state's listeners.
void HomeViewModel::rereadSubscriptionLater() {
    onceLater(m_subscriptionRereadPending, [this] {
        if (ProviderContainer *providers = container();
            providers != nullptr && providers->exists(currentSubscriptionProvider)) {
            // The subscription is invalidated only if it was already read, so this never starts a
            // read the screen has not asked for.
            providers->invalidate(currentSubscriptionProvider);
        }
    });
}

void HomeViewModel::followScreen() {
    // Without a QQuickItem parent the cast gives null: the figures stay live and the next refresh
    // tries again.
    auto *screen = qobject_cast<QQuickItem *>(parent());
    if (m_shown->followingScreen || screen == nullptr) {
        return;
    }
    m_shown->followingScreen = true;
    m_shown->figuresLive = screen->isVisible();
    // this is the context of the connection, so the handler goes away with the view-model.
    connect(screen, &QQuickItem::visibleChanged, this, [this, screen] {
        const bool live = screen->isVisible();
        if (live == m_shown->figuresLive) {
            return;
        }
        m_shown->figuresLive = live;
        // Only becoming visible triggers a refresh; becoming hidden just stops the formatting.
        if (live) {
            refreshVpn();
        }
    });
}

// Nothing happens when the value is unchanged. Otherwise the busy field of Shown differs, so
// refreshVpn emits vpnChanged and every button getter picks up the new look.
void HomeViewModel::setBusy(bool busy) {
    if (m_busy == busy) {
        return;
    }
    m_busy = busy;
    refreshVpn();
}

QString HomeViewModel::status() const {
    return m_shown->state.statusText();
}

QString HomeViewModel::badgeText() const {
    return statusBadgeLook(m_shown->state.status).label;
}

QColor HomeViewModel::badgeColor() const {
    return statusBadgeLook(m_shown->state.status).colour;
}

// Each button getter recomputes the whole look from status and m_busy; all of them share
// vpnChanged.
QString HomeViewModel::buttonLabel() const {
    return connectButtonLook(m_shown->state.status, m_busy).label;
}

QColor HomeViewModel::buttonColor() const {
    return connectButtonLook(m_shown->state.status, m_busy).colour;
}

QString HomeViewModel::buttonIcon() const {
    return connectButtonLook(m_shown->state.status, m_busy).icon;
}

bool HomeViewModel::buttonGlow() const {
    return connectButtonLook(m_shown->state.status, m_busy).glow;
}

bool HomeViewModel::buttonDarkDisc() const {
    return connectButtonLook(m_shown->state.status, m_busy).darkDisc;
}

bool HomeViewModel::buttonRing() const {
    return connectButtonLook(m_shown->state.status, m_busy).ring;
}

bool HomeViewModel::buttonAcceptsTap() const {
    return connectButtonLook(m_shown->state.status, m_busy).acceptsTap();
}

bool HomeViewModel::showCancel() const {
    return m_shown->state.status == VpnState::Status::Connecting;
}

bool HomeViewModel::connected() const {
    return m_shown->state.isConnected();
}

bool HomeViewModel::expired() const {
    return m_shown->state.subscriptionExpired;
}

QString HomeViewModel::errorText() const {
    const VpnState &state = m_shown->state;
    // The expired notice takes precedence: while expired the error line is empty even if a message
    // is present.
    if (state.subscriptionExpired || !state.errorMessage) {
        return {};
    }
    return connectionErrorSummary(*state.errorMessage, russian());
}

QString HomeViewModel::uploadText() const {
    return m_shown->upload;
}

QString HomeViewModel::downloadText() const {
    return m_shown->download;
}

QString HomeViewModel::durationText() const {
    return m_shown->duration;
}

namespace {

// Empty until loadAccount has run, and while the regions read holds no value.
QList<RegionModel> loadedRegions(ProviderContainer *providers, bool loaded) {
    if (providers == nullptr || !loaded) {
        return {};
    }
    const AsyncValue<QList<RegionModel>> regions = providers->read(regionsApiProvider);
    const QList<RegionModel> *list = regions.valueOrNull();
    return list != nullptr ? *list : QList<RegionModel>();
}

}  // namespace

QString HomeViewModel::regionLine() const {
    const QList<RegionModel> regions = loadedRegions(container(), m_accountLoading);
    return selectedRegionLine(m_shown->state.regionChoice, regions);
}

QString HomeViewModel::regionCountry() const {
    const QList<RegionModel> regions = loadedRegions(container(), m_accountLoading);
    const VpnState &state = m_shown->state;
    // With "Auto" the card names the region the connection went to.
    if (!state.regionChoice && state.isConnected() && state.selectedRegionId) {
        // A linear search by id. If the reached region is not in the list (or the list is empty),
        // it falls through to the text for the choice.
        for (const RegionModel &region : regions) {
            if (region.id == *state.selectedRegionId) {
                return region.title;
            }
        }
    }
    return selectedRegionCountry(state.regionChoice, regions);
}

namespace {

// The returned pointer points into holder, so the caller must keep holder alive while using it;
// each caller declares one locally for that reason.
const UserModel *loadedUser(ProviderContainer *providers, bool loaded,
                            AsyncValue<UserModel> &holder) {
    if (providers == nullptr || !loaded) {
        return nullptr;
    }
    holder = providers->read(meProvider);
    return holder.valueOrNull();
}

SubscriptionLine currentLine(ProviderContainer *providers, bool loaded) {
    AsyncValue<UserModel> user;
    const UserModel *me = loadedUser(providers, loaded, user);
    const bool vip = me != nullptr && me->isVipSecret;
    if (providers == nullptr || !loaded) {
        return subscriptionLine(vip, false, std::nullopt, QDateTime::currentDateTimeUtc());
    }
    const AsyncValue<std::optional<SubscriptionModel>> subscription =
        providers->read(currentSubscriptionProvider);
    const std::optional<SubscriptionModel> *value = subscription.valueOrNull();
    // Settled needs all three conditions together: a reload that still holds the old value counts
    // as not settled. Example: vip true and the subscription loading gives subscriptionLine(true,
    // false, none, now).
    const bool settled = !subscription.isLoading() && !subscription.hasError() && value != nullptr;
    return subscriptionLine(vip, settled, settled ? *value : std::nullopt,
                            QDateTime::currentDateTimeUtc());
}

}  // namespace

bool HomeViewModel::vip() const {
    AsyncValue<UserModel> holder;
    // These getters key on m_accountLineFollowed rather than m_accountLoading, so they can fill in
    // before loadAccount when the account was read ahead.
    const UserModel *me = loadedUser(container(), m_accountLineFollowed, holder);
    return me != nullptr && me->isVipSecret;
}

QVariant HomeViewModel::userId() const {
    AsyncValue<UserModel> holder;
    const UserModel *me = loadedUser(container(), m_accountLineFollowed, holder);
    return me != nullptr ? QVariant(me->id) : QVariant();
}

// Each subscription getter builds the whole line again, reading both providers and the current UTC
// time, so the days left match the moment of the read.
bool HomeViewModel::subscriptionShown() const {
    return currentLine(container(), m_accountLineFollowed).kind != SubscriptionLine::Kind::Hidden;
}

QString HomeViewModel::subscriptionText() const {
    return currentLine(container(), m_accountLineFollowed).text;
}

QColor HomeViewModel::subscriptionColor() const {
    return currentLine(container(), m_accountLineFollowed).colour;
}

bool HomeViewModel::cleanMode() const {
    ProviderContainer *providers = container();
    // False without a container; otherwise the stored ad-blocker setting.
    return providers != nullptr && providers->read(settingsProvider).adBlocker;
}

namespace {

// The release record the banner shows: the loaded value, also while a new
// check runs; none after a failed check.
std::optional<JsonObject> bannerRelease(ProviderContainer *providers, bool loaded) {
    if (providers == nullptr || !loaded) {
        return std::nullopt;
    }
    const AsyncValue<std::optional<JsonObject>> update = providers->read(appUpdateProvider);
    const std::optional<JsonObject> *release = update.valueOrNull();
    if (update.hasError() || release == nullptr || !release->has_value()) {
        return std::nullopt;
    }
    // A record whose update_available is not true shows no banner, so the update getters below
    // only see releases that offer an update.
    if (!(*release)->value(QStringLiteral("update_available")).toBool()) {
        return std::nullopt;
    }
    return *release;
}

// No ad before loadAccount or while the ad read holds no value; a loaded "none" hides the banner
// too.
std::optional<JsonObject> shownAd(ProviderContainer *providers, bool loaded) {
    if (providers == nullptr || !loaded) {
        return std::nullopt;
    }
    const AsyncValue<std::optional<JsonObject>> ad = providers->read(currentAdProvider);
    const std::optional<JsonObject> *value = ad.valueOrNull();
    return value != nullptr ? *value : std::nullopt;
}

}  // namespace

bool HomeViewModel::updateShown() const {
    return bannerRelease(container(), m_accountLoading).has_value();
}

bool HomeViewModel::updateRequired() const {
    const std::optional<JsonObject> release = bannerRelease(container(), m_accountLoading);
    return release && release->value(QStringLiteral("update_required")).toBool();
}

QString HomeViewModel::updateVersion() const {
    const std::optional<JsonObject> release = bannerRelease(container(), m_accountLoading);
    return release ? releaseFieldText(*release, QStringLiteral("latest_version")) : QString();
}

bool HomeViewModel::adShown() const {
    return shownAd(container(), m_accountLoading).has_value();
}

QVariantMap HomeViewModel::ad() const {
    const std::optional<JsonObject> ad = shownAd(container(), m_accountLoading);
    if (!ad) {
        return {};
    }
    QVariantMap shown = announcementForDisplay(*ad);
    const std::optional<qint64> id = announcementImpressionId(*ad);
    // The key is always present: a null QVariant when the announcement has no impression id.
    shown.insert(QStringLiteral("impressionId"), id ? QVariant(*id) : QVariant());
    return shown;
}

void HomeViewModel::openNews() {
    push(QStringLiteral("/news"));
}

void HomeViewModel::openPlans() {
    push(QStringLiteral("/plans"));
}

void HomeViewModel::openRegions() {
    // Unlike the other destinations, regions is reached with go rather than push.
    go(QStringLiteral("/regions"));
}

void HomeViewModel::openDiagnostics() {
    push(QStringLiteral("/diagnostics"));
}

// Ignored without a container or while the button refuses taps. Old snack bars are cleared so a
// past failure does not sit beside the new attempt. Busy is set before the coroutine starts, so
// the button's look changes at once.
void HomeViewModel::tap() {
    if (container() == nullptr || !buttonAcceptsTap()) {
        return;
    }
    if (SnackBarService *bars = snackBars()) {
        bars->clear();
    }
    setBusy(true);
    QCoro::connect(runTap(), this, [] {});
}

// There are three paths: if connected, disconnect; if the last connection was imported,
// reconnectLast; otherwise, or when that returns false, ask the service for access and connect.
// Both QPointers are checked after awaits because either object may be destroyed meanwhile. tap
// has already checked the container.
QCoro::Task<void> HomeViewModel::runTap() {
    QPointer<HomeViewModel> self(this);
    QPointer<VpnNotifier> controller(vpn());
    std::shared_ptr<VpnApiService> api = container()->read(vpnApiServiceProvider);
    std::exception_ptr failure;
    try {
        bool done = false;
        if (controller && controller->state().isConnected()) {
            co_await controller->disconnect();
            done = true;
        } else if (controller && controller->externalConnection()) {
            // The last connection was an imported key: a tap brings it back
            // without asking the service.
            const VpnNotifier::CanStart noVeto;
            done = co_await controller->reconnectLast(noVeto);
        }
        if (!done && controller) {
            // The returned check tells whether this lookup is still the current one; isCurrent
            // also requires the view-model to exist, so accessForConnection can stop when either
            // fails.
            const std::function<bool()> lookupIsCurrent = controller->beginProfileLookup();
            // The region choice is read before awaiting, so access is requested for the region
            // chosen at tap time.
            const std::optional<qint64> asked = controller->state().regionChoice;
            const LookupIsCurrent isCurrent = [self, lookupIsCurrent] {
                return self && lookupIsCurrent();
            };
            const VpnAccessModel access = co_await accessForConnection(api, isCurrent, asked);
            // Checked again after the await: if a newer lookup, a disconnect or a region pick came
            // in, the result is dropped without a notice.
            if (self && controller && lookupIsCurrent()) {
                // The region named by the access wins, with the asked choice as fallback. Example:
                // asked none (Auto) and access region 7 connects with 7.
                std::optional<qint64> region = access.regionId;
                if (!region) {
                    region = asked;
                }
                // A blank or whitespace-only key posts a failure notice instead of connecting.
                if (access.accessValue.trimmed().isEmpty()) {
                    if (SnackBarService *bars = self->snackBars()) {
                        bars->failure(ui(QT_TRANSLATE_NOOP(
                            "HomeViewModel",
                            "Server did not issue a key. Check your subscription.")));
                    }
                } else {
                    // With "Auto" and an access that names no region the
                    // connection simply has none; the value is what counts.
                    co_await controller->connect(access.accessValue, region);
                }
            }
        }
    } catch (const ProfileLookupCancelled &) {
        // Replaced by a newer lookup, a disconnect or a region pick: quiet.
    } catch (...) {
        failure = std::current_exception();
    }
    // A destroyed view-model gets no snack bar and no setBusy.
    if (!self) {
        co_return;
    }
    if (failure) {
        if (isSubscriptionRefusal(failure)) {
            // The notice says it better than the request's status code.
            if (controller) {
                // The expired state reaches refreshVpn through the notifier, where justExpired
                // triggers the subscription reread.
                controller->markSubscriptionExpired();
            }
        } else {
            self->showFailure(failure);
        }
    }
    // Reached on every path that still has the view-model, including cancellation and failure, so
    // the button never stays busy.
    self->setBusy(false);
}

void HomeViewModel::showFailure(const std::exception_ptr &error) {
    SnackBarService *bars = snackBars();
    if (bars == nullptr) {
        return;
    }
    SnackBarMessage message(connectionErrorSummary(error, russian()),
                            SnackBarMessage::Kind::Failure, kFailureSnackBarMs);
    message.closable = true;
    message.actionLabel = ui(QT_TRANSLATE_NOOP("HomeViewModel", "Details"));
    QPointer<HomeViewModel> self(this);
    // The action holds a QPointer because the snack bar may outlive the view-model; it clears the
    // bars before opening diagnostics.
    message.action = [self] {
        if (self) {
            if (SnackBarService *current = self->snackBars()) {
                current->clear();
            }
            self->openDiagnostics();
        }
    };
    bars->post(message);
}

void HomeViewModel::cancelConnection() {
    if (vpn() == nullptr) {
        return;
    }
    // Leaves m_busy alone; a running runTap clears it itself when its awaited call returns or
    // throws.
    QCoro::connect(runCancel(), this, [] {});
}

QCoro::Task<void> HomeViewModel::runCancel() {
    QPointer<HomeViewModel> self(this);
    QPointer<VpnNotifier> controller(vpn());
    try {
        if (controller) {
            co_await controller->disconnect();
        }
    } catch (...) {
        if (self) {
            self->showFailure(std::current_exception());
        }
    }
}

void HomeViewModel::showDownloadFailure() {
    if (SnackBarService *bars = snackBars()) {
        SnackBarMessage message(updateDownloadFailedMessage(BuildSettings::siteDomain()),
                                SnackBarMessage::Kind::Failure, kFailureSnackBarMs);
        message.closable = true;
        bars->post(message);
    }
}

void HomeViewModel::downloadUpdate() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    // A failure notice appears in any of three cases: the banner has no release, there is no link
    // opener, or opening the download fails.
    const std::optional<JsonObject> release = bannerRelease(providers, m_accountLoading);
    const std::shared_ptr<LinkOpener> opener = providers->read(linkOpenerProvider);
    if (!release || !opener || !openReleaseDownload(*opener, *release)) {
        showDownloadFailure();
    }
}

void HomeViewModel::showUpdateDetails() {
    if (!updateShown()) {
        return;
    }
    QCoro::connect(runUpdateDetails(), this, [] {});
}

QCoro::Task<void> HomeViewModel::runUpdateDetails() {
    QPointer<HomeViewModel> self(this);
    // The release and the dialog service are read before the await. After the answer, self is
    // checked, and downloadUpdate reads the release again rather than reusing this one.
    const std::optional<JsonObject> release = bannerRelease(container(), m_accountLoading);
    const std::shared_ptr<DialogService> dialogs = container()->read(dialogServiceProvider);
    if (!release || !dialogs) {
        co_return;
    }
    DialogService::Request request;
    request.title = ui(QT_TRANSLATE_NOOP("HomeViewModel", "Update ")) +
                    releaseFieldText(*release, QStringLiteral("latest_version"));
    request.text = releaseFieldText(*release, QStringLiteral("changelog"));
    // A blank changelog is replaced by a placeholder line.
    if (request.text.trimmed().isEmpty()) {
        request.text = ui(QT_TRANSLATE_NOOP("HomeViewModel", "Changelog will be added later."));
    }
    request.acceptLabel = ui(QT_TRANSLATE_NOOP("HomeViewModel", "Download APK"));
    request.dismissLabel = ui(QT_TRANSLATE_NOOP("HomeViewModel", "Later"));
    const DialogAnswer answer = co_await dialogs->confirm(this, request);
    if (self && answer == DialogAnswer::Accepted) {
        self->downloadUpdate();
    }
}

}  // namespace corvane
