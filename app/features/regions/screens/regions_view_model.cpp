/*
 * Backs the regions screen by copying provider state into cached members that QML reads through
 * properties. attached follows the ranked list, the best region and the VPN notifier, and every
 * change goes into rebuild. rebuild recomputes rows, the load and error flags and the button kind,
 * and emits listChanged or buttonChanged only when something differs. User actions go through the
 * VPN notifier: choose sets the pick, and connectPressed starts provisionAndConnect or
 * runDisconnect as a coroutine tied to this object. setBusy brackets those coroutines so the
 * button and tiles stay locked meanwhile. refresh invalidates the API provider and tracks the
 * reload with its own flag.
 */
#include "features/regions/screens/regions_view_model.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "core/api/vpn_api_providers.h"
#include "core/logging/log.h"
#include "features/regions/models/region_rules.h"
#include "features/regions/providers/ping_provider.h"
#include "features/vpn/services/access_reuse.h"
#include "features/vpn/services/vpn_service.h"
#include "shared/controls/snack_bar_service.h"

namespace corvane {

namespace {

// The screen's texts, in the active language. The context is named, not
// taken from the class: the class's own would carry the namespace.
QString ui(const char *source) {
    return QCoreApplication::translate("RegionsViewModel", source);
}

}  // namespace

RegionsViewModel::RegionsViewModel(QObject *parent) : AppViewModel(parent) {}

void RegionsViewModel::attached() {
    // Each subscription only triggers a rebuild. The final rebuild fills the properties at once,
    // before any provider has changed.
    follow(regionsWithPingProvider, [this] { rebuildSoon(); });
    follow(bestRegionProvider, [this] { rebuildSoon(); });
    follow(vpnNotifierProvider, [this] { rebuildSoon(); });
    rebuild();
}

void RegionsViewModel::rebuildSoon() {
    try {
        rebuild();
    } catch (const std::exception &error) {
        // Told in the middle of the container's update: read again once it
        // is done.
        logInfo(lcContainer(),
                QStringLiteral("regions list read later: ") + errorDisplayText(error));
        // The timer has this as its context, so it does not fire after the view model is
        // destroyed. A zero delay runs it on the next event loop pass.
        QTimer::singleShot(0, this, [this] { rebuild(); });
    }
}

// The cached fields hold no translated text; translated properties are built in their getters.
// Re-emitting the signals makes QML fetch them again in the new language.
void RegionsViewModel::languageChanged() {
    emit listChanged();
    emit buttonChanged();
}

// A one-off read, used only at press time.
std::optional<qint64> RegionsViewModel::bestRegionId() const {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return std::nullopt;
    }
    const std::optional<RegionWithPing> best = providers->read(bestRegionProvider);
    return best ? std::optional<qint64>(best->region.id) : std::nullopt;
}

void RegionsViewModel::rebuild() {
    ProviderContainer *providers = container();
    VpnNotifier *controller = vpn();
    if (providers == nullptr || controller == nullptr) {
        return;
    }
    const VpnState &state = controller->state();
    const AsyncValue<QList<RegionWithPing>> ranked = providers->read(regionsWithPingProvider);
    const QList<RegionWithPing> *list = ranked.valueOrNull();

    QVariantList rows;
    // An error hides the rows, even when a previous list is still held.
    if (list != nullptr && !ranked.hasError()) {
        for (const RegionModel &region : listedRegions(*list, m_query.toLower())) {
            rows.append(QVariantMap{
                {QStringLiteral("id"), region.id},
                {QStringLiteral("code"), region.code},
                {QStringLiteral("title"), region.title},
                {QStringLiteral("country"), region.country},
                {QStringLiteral("selected"), state.regionChoice == region.id},
            });
        }
    }
    // loading is true only before any value exists, so a reload that keeps the previous list shows
    // that list rather than a spinner. hasError is false while a reload runs, so the old error is
    // not shown during a retry.
    const bool loading = list == nullptr && !ranked.hasError();
    const bool hasError = ranked.hasError() && !ranked.isLoading();
    const QString error = hasError ? ranked.errorText() : QString();
    const bool autoSelected = !state.regionChoice.has_value();
    // Comparing before assigning keeps listChanged from firing on notifications that change
    // nothing visible. QVariantList compares element by element.
    if (rows != m_rows || loading != m_loading || hasError != m_hasError || error != m_error ||
        autoSelected != m_autoSelected) {
        m_rows = rows;
        m_loading = loading;
        m_hasError = hasError;
        m_error = error;
        m_autoSelected = autoSelected;
        emit listChanged();
    }

    // Busy covers both this screen's own connect or disconnect (m_busy) and a connection started
    // elsewhere.
    const bool busy = m_busy || state.isConnecting();
    const std::optional<qint64> target =
        targetRegion(state.regionChoice, providers->read(bestRegionProvider));
    // Example: connected to region 3 with region 5 picked gives "connect", so a press switches.
    // With 3 picked it gives "disconnect".
    const bool switching = state.isConnected() && target && target != state.selectedRegionId;
    const QString kind = busy                                ? QStringLiteral("busy")
                         : state.isConnected() && !switching ? QStringLiteral("disconnect")
                                                             : QStringLiteral("connect");
    // tilesEnabled is kept as the inverse of busy, and buttonChanged fires when either value
    // differs.
    if (kind != m_buttonKind || !busy != m_tilesEnabled) {
        m_buttonKind = kind;
        m_tilesEnabled = !busy;
        emit buttonChanged();
    }
}

QString RegionsViewModel::errorText() const {
    return m_hasError
               ? ui(QT_TRANSLATE_NOOP("RegionsViewModel", "Error loading regions: ")) + m_error
               : QString();
}

bool RegionsViewModel::autoSelected() const {
    return m_autoSelected;
}

QString RegionsViewModel::emptyText() const {
    // Empty while rows exist, or while the loading or error state shows its own message.
    if (!m_rows.isEmpty() || m_loading || m_hasError) {
        return {};
    }
    if (!m_query.isEmpty()) {
        // Shows the query lower-cased, as it was matched.
        return ui(QT_TRANSLATE_NOOP("RegionsViewModel", "No regions match \"%1\""))
            .arg(m_query.toLower());
    }
    return ui(QT_TRANSLATE_NOOP("RegionsViewModel", "No regions configured yet"));
}

void RegionsViewModel::setQuery(const QString &query) {
    if (query == m_query) {
        return;
    }
    m_query = query;
    emit queryChanged();
    // rebuild emits listChanged only when rows or flags differ. emptyText depends on the query, so
    // the signal is emitted again even when the rows stay the same.
    rebuild();
    emit listChanged();
}

bool RegionsViewModel::tilesEnabled() const {
    return m_tilesEnabled;
}

QString RegionsViewModel::buttonKind() const {
    return m_buttonKind;
}

QString RegionsViewModel::buttonText() const {
    if (m_buttonKind == QLatin1String("disconnect")) {
        return ui(QT_TRANSLATE_NOOP("RegionsViewModel", "Disconnect"));
    }
    if (m_buttonKind == QLatin1String("connect")) {
        return ui(QT_TRANSLATE_NOOP("RegionsViewModel", "Connect to Region"));
    }
    // The busy kind has no caption.
    return {};
}

void RegionsViewModel::selectAuto() {
    choose(std::nullopt);
}

void RegionsViewModel::selectRegion(qint64 id) {
    choose(id);
}

void RegionsViewModel::choose(std::optional<qint64> id) {
    VpnNotifier *controller = vpn();
    // Ignored while tiles are disabled, and when the pick is unchanged, so tapping the selected
    // tile does not cancel a running lookup.
    if (controller == nullptr || !m_tilesEnabled || controller->state().regionChoice == id) {
        return;
    }
    // A lookup started for the previous pick must not connect it.
    controller->cancelProfileLookup();
    controller->chooseRegion(id);
}

void RegionsViewModel::setBusy(bool busy) {
    m_busy = busy;
    rebuild();
}

void RegionsViewModel::connectPressed() {
    VpnNotifier *controller = vpn();
    // Also stops a second press while a connect or disconnect started here is still running.
    if (controller == nullptr || m_busy || controller->state().isConnecting()) {
        return;
    }
    const VpnState &state = controller->state();
    const std::optional<qint64> best = bestRegionId();
    // Same rule as targetRegion, with the best region read at press time.
    const std::optional<qint64> target = state.regionChoice ? state.regionChoice : best;
    // Connects when not connected, or switches when the target differs from the connected region;
    // otherwise the press disconnects.
    if (!state.isConnected() || (target && target != state.selectedRegionId)) {
        if (!target) {
            if (SnackBarService *bars = snackBars()) {
                bars->failure(ui(QT_TRANSLATE_NOOP("RegionsViewModel", "No regions available")));
            }
            return;
        }
        setBusy(true);
        // The empty continuation ties the task to this object's lifetime. The coroutine clears
        // busy itself.
        QCoro::connect(provisionAndConnect(*target), this, [] {});
        return;
    }
    setBusy(true);
    QCoro::connect(runDisconnect(), this, [] {});
}

QCoro::Task<void> RegionsViewModel::provisionAndConnect(qint64 regionId) {
    // Guarded pointers let the steps after each co_await check whether the view model, controller
    // or container was destroyed while suspended.
    QPointer<RegionsViewModel> self(this);
    QPointer<VpnNotifier> controller(vpn());
    QPointer<ProviderContainer> providers(container());
    std::shared_ptr<VpnApiService> api = providers->read(vpnApiServiceProvider);
    std::exception_ptr failure;
    try {
        // The returned check turns false once this lookup is superseded or cancelled. isCurrent
        // adds the condition that the view model still exists.
        const std::function<bool()> lookupIsCurrent = controller->beginProfileLookup();
        const LookupIsCurrent isCurrent = [self, lookupIsCurrent] {
            return self && lookupIsCurrent();
        };
        const std::optional<qint64> asked = regionId;
        const VpnAccessModel access = co_await accessForConnection(api, isCurrent, asked);
        // Checked again after the await, so a lookup that finishes after a newer pick or a
        // disconnect does not connect.
        if (self && controller && providers && lookupIsCurrent()) {
            // Invalidated before connecting, so anything that reads the access provider loads it
            // again instead of keeping the earlier value.
            providers->invalidate(currentVpnAccessProvider);
            co_await controller->connect(access.accessValue, asked);
        }
    } catch (const ProfileLookupCancelled &) {
        // A newer pick or a disconnect replaced this lookup: quiet.
    } catch (...) {
        // The error is kept and reported after the try. The snack bar and the busy reset then run
        // on one path, and only while this object exists.
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        if (SnackBarService *bars = self->snackBars()) {
            bars->failure(regionConnectFailedText(errorDisplayText(failure)));
        }
    }
    // Busy is cleared after success, failure and cancellation alike.
    self->setBusy(false);
}

QCoro::Task<void> RegionsViewModel::runDisconnect() {
    QPointer<RegionsViewModel> self(this);
    QPointer<VpnNotifier> controller(vpn());
    std::exception_ptr failure;
    try {
        if (controller) {
            co_await controller->disconnect();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        if (SnackBarService *bars = self->snackBars()) {
            bars->failure(regionDisconnectFailedText(errorDisplayText(failure)));
        }
    }
    self->setBusy(false);
}

void RegionsViewModel::refresh() {
    // A second refresh is ignored while one runs.
    if (m_refreshing || container() == nullptr) {
        return;
    }
    m_refreshing = true;
    emit refreshingChanged();
    QCoro::connect(runRefresh(), this, [] {});
}

QCoro::Task<void> RegionsViewModel::runRefresh() {
    QPointer<RegionsViewModel> self(this);
    QPointer<ProviderContainer> providers(container());
    // Invalidating makes the regions provider fetch again. The ranked provider awaits that
    // provider's future and reloads with it, and rebuild follows through the subscriptions.
    providers->invalidate(regionsApiProvider);
    try {
        // Awaited only to know when to clear the flag.
        co_await providers->future(regionsApiProvider);
    } catch (...) {
        // The list shows the error itself.
    }
    if (self) {
        self->m_refreshing = false;
        emit self->refreshingChanged();
    }
}

}  // namespace corvane
