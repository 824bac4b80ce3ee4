/*
 * Keeps the VPN controller state that the interface watches, mapping the engine's state stream and
 * statistics into VpnState and driving connects, disconnects, reconnects and a periodic
 * subscription check. A connect generation counter moves on every connect, disconnect and dispose,
 * so coroutines that resume after being overtaken leave flags and state alone; a separate lookup
 * generation lets a newer connect or disconnect veto a pending profile lookup or restart. While
 * m_connecting or m_disconnecting is set, new connects return at once. A finished connect or
 * disconnect first lets already-queued engine signals run, so its caller sees the state it caused.
 */
#include "features/vpn/services/vpn_service.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <coroutine>

#include "core/api/vpn_api_providers.h"
#include "core/api/vpn_api_service.h"
#include "core/http/http_error.h"
#include "core/logging/log.h"
#include "core/providers/settings.h"
#include "core/utils/diagnostic_text.h"
#include "features/vpn/services/access_reuse.h"
#include "features/vpn/services/desktop_vpn_engine.h"
#include "features/vpn/services/windows_config.h"

namespace corvane {

namespace {

using Status = VpnState::Status;

// Shown when an engine reports a failed start only as the text "error".
const QString kStartFailedText =
    QStringLiteral("Не удалось запустить VPN. Откройте диагностику и повторите подключение.");
const QString kAlreadyRunningText = QStringLiteral("VPN уже работает. Используйте его для входа.");
const QString kSubscriptionExpired = QStringLiteral("subscription_expired");

// The log line is "state <status>", followed by ": <message>" when an error message is set.
void logControllerState(const VpnState &state) {
    const QString detail =
        state.errorMessage ? QStringLiteral(": ") + *state.errorMessage : QString();
    logInfo(lcVpn(), QStringLiteral("state ") + state.statusText() + detail);
}

// Resumes the coroutine after every event already posted to this thread.
// The engine queues its state texts; waiting for them here means a caller
// that awaited a connect or disconnect already sees the state it caused.
struct AfterPostedEvents {
    // Without an application object there is no event loop to post to, so the coroutine resumes at
    // once.
    bool await_ready() const noexcept { return QCoreApplication::instance() == nullptr; }
    void await_suspend(std::coroutine_handle<> handle) const {
        // A queued call on the application object runs after the events posted earlier to its
        // thread, the engine's queued state texts included.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

// Every error text passes through redactVpnLog before it reaches state or the log.
QString publishedText(const std::exception_ptr &error) {
    return redactVpnLog(errorDisplayText(error));
}

std::shared_ptr<VpnEngine> createPlatformEngine() {
    // Every platform gets this same engine type.
    return std::make_shared<WindowsVpnEngine>();
}

}  // namespace

QString VpnState::statusText(Status status) {
    switch (status) {
        case Status::Disconnected:
            return QStringLiteral("disconnected");
        case Status::Connecting:
            return QStringLiteral("connecting");
        case Status::Connected:
            return QStringLiteral("connected");
        case Status::Disconnecting:
            return QStringLiteral("disconnecting");
        case Status::Error:
            return QStringLiteral("error");
    }
    // Reached only for a value outside the enumeration; it gives an empty string.
    return QString();
}

// Inverse of statusText by exact text match; any other text gives nullopt.
std::optional<VpnState::Status> VpnState::statusFromText(QStringView text) {
    for (const Status status : {Status::Disconnected, Status::Connecting, Status::Connected,
                                Status::Disconnecting, Status::Error}) {
        if (text == statusText(status)) {
            return status;
        }
    }
    return std::nullopt;
}

VpnState VpnState::copyWith(Changes changes) const {
    VpnState copy = *this;
    if (changes.status) {
        copy.status = std::move(*changes.status);
    }
    if (changes.stats) {
        copy.stats = std::move(*changes.stats);
    }
    // Copied only when set, so a change without a region keeps the previous selection.
    if (changes.selectedRegionId) {
        copy.selectedRegionId = changes.selectedRegionId;
    }
    // Unlike the other fields, the message is always replaced: a change that leaves it out clears
    // it, which is why copyStats passes the current one through.
    copy.errorMessage = std::move(changes.errorMessage);
    if (changes.subscriptionExpired) {
        copy.subscriptionExpired = *changes.subscriptionExpired;
    }
    return copy;
}

const Provider<std::shared_ptr<VpnEngine>> vpnEngineProvider{
    QStringLiteral("vpnEngineProvider"), [](Ref) { return createPlatformEngine(); }};

const NotifierProvider<VpnNotifier> vpnNotifierProvider{QStringLiteral("vpnNotifierProvider")};

VpnNotifier::VpnNotifier(VpnNotifierTimings timings) : m_timings(timings) {}

VpnNotifier::~VpnNotifier() = default;

VpnState VpnNotifier::build() {
    m_engine = ref().watch(vpnEngineProvider);
    // Both connections are kept so dispose can cut them before the engine outlives this notifier.
    m_stateTextSub =
        QObject::connect(m_engine.get(), &VpnEngine::stateText, this, &VpnNotifier::onEngineState);
    m_stateErrorSub =
        QObject::connect(m_engine.get(), &VpnEngine::stateError, this, &VpnNotifier::onEngineError);

    // Runs only while connected (see onEngineState and copyStats): an idle
    // client has no figures to copy and should not wake up every second.
    m_statsCopyTimer = new QTimer(this);
    m_statsCopyTimer->setInterval(m_timings.statsCopyInterval);
    QObject::connect(m_statsCopyTimer, &QTimer::timeout, this, &VpnNotifier::copyStats);

    m_subscriptionTimer = new QTimer(this);
    m_subscriptionTimer->setInterval(m_timings.subscriptionInterval);
    // The check runs on its own; it guards itself against this notifier going away.
    QObject::connect(m_subscriptionTimer, &QTimer::timeout, this, [this] { checkSubscription(); });
    // Runs for the notifier's whole life, but checkSubscription returns at once unless a
    // service-access tunnel is connected.
    m_subscriptionTimer->start();

    QPointer<VpnNotifier> self(this);
    // The callback holds only a QPointer, so it does nothing once the notifier object has gone.
    ref().onDispose([self] {
        if (self) {
            self->dispose();
        }
    });
    return VpnState();
}

void VpnNotifier::dispose() {
    if (m_disposed) {
        return;
    }
    // Set before the rest so a second dispose returns at once.
    m_disposed = true;
    // Makes any connect still in flight skip its final flag and state updates.
    ++m_connectGeneration;
    QObject::disconnect(m_stateTextSub);
    QObject::disconnect(m_stateErrorSub);
    if (m_statsCopyTimer) {
        m_statsCopyTimer->stop();
    }
    if (m_subscriptionTimer) {
        m_subscriptionTimer->stop();
    }
}

bool VpnNotifier::busy() const {
    return m_connecting || m_disconnecting;
}

void VpnNotifier::onEngineState(const QString &text) {
    if (!alive()) {
        return;
    }
    const std::optional<Status> status = VpnState::statusFromText(text);
    if (!status) {
        // Not a state of ours: nothing to show for it.
        return;
    }
    if (*status == Status::Error) {
        // A bare "error" text carries no failure object, so the fixed start-failed message is
        // shown instead.
        setState(state().copyWith({.status = status, .errorMessage = kStartFailedText}));
    } else {
        setState(state().copyWith({.status = status}));
    }
    // The copy timer starts on "connected" and stops itself in copyStats once the state is no
    // longer connected.
    if (*status == Status::Connected && !m_statsCopyTimer->isActive()) {
        m_statsCopyTimer->start();
    }
    logControllerState(state());
}

void VpnNotifier::onEngineError(const std::exception_ptr &error) {
    if (!alive()) {
        return;
    }
    setState(state().copyWith({.status = Status::Error, .errorMessage = publishedText(error)}));
    logControllerState(state());
}

void VpnNotifier::publishFailure(const std::exception_ptr &error) {
    setState(state().copyWith({.status = Status::Error, .errorMessage = publishedText(error)}));
    logControllerState(state());
}

void VpnNotifier::copyStats() {
    // The engine keeps its latest sample at hand, so the copy never waits.
    if (!alive() || !state().isConnected()) {
        // Started again by the next "connected".
        m_statsCopyTimer->stop();
        return;
    }
    try {
        // errorMessage is passed on explicitly because copyWith would otherwise clear it.
        setState(state().copyWith(
            {.stats = m_engine->getStats(), .errorMessage = state().errorMessage}));
    } catch (...) {
        // A missing sample is not worth a word; the next tick tries again.
    }
}

QCoro::Task<void> VpnNotifier::connectConfig(std::function<QByteArray()> buildConfig,
                                             bool loginOnly, std::optional<qint64> regionId) {
    // A lookup started before this connect can no longer launch its own start.
    cancelProfileLookup();
    m_connecting = true;
    // g identifies this attempt; a disconnect, dispose or newer connect changes the counter and
    // the checks below then skip.
    const int g = ++m_connectGeneration;
    setState(state().copyWith({.status = Status::Connecting,
                               .selectedRegionId = regionId,
                               .errorMessage = std::nullopt,
                               .subscriptionExpired = false}));
    logControllerState(state());

    QPointer<VpnNotifier> self(this);
    std::shared_ptr<VpnEngine> engine = m_engine;
    std::exception_ptr failure;
    try {
        const QString config = QString::fromUtf8(buildConfig());
        // Only a login connect on this engine type goes through connectForLogin; every other case
        // uses the plain connect.
        auto *windowsEngine = loginOnly ? dynamic_cast<WindowsVpnEngine *>(engine.get()) : nullptr;
        if (windowsEngine) {
            co_await windowsEngine->connectForLogin(config);
        } else {
            co_await engine->connect(config);
        }
    } catch (...) {
        // Kept instead of thrown so the flag and state can be settled first; building the document
        // can fail here as well as the engine.
        failure = std::current_exception();
    }
    if (!failure) {
        // Only on success: a failed start is published below directly.
        AfterPostedEvents queuedStates;
        co_await queuedStates;
    }
    // After the awaits the notifier may be gone, and an overtaken attempt leaves m_connecting and
    // the state to the newer step.
    if (self && self->m_connectGeneration == g) {
        self->m_connecting = false;
        if (failure && self->alive()) {
            self->publishFailure(failure);
        }
    }
    if (failure) {
        // Rethrown even when overtaken or disposed, so the caller always learns of the failure.
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> VpnNotifier::connect(QString accessValue, std::optional<qint64> regionId) {
    // While a connect or disconnect runs, the request is dropped without an error.
    if (busy()) {
        co_return;
    }
    // Remembered for reconnectLast; clearing the raw-document slot makes this access the one that
    // is reused.
    m_lastAccessValue = accessValue;
    m_lastRegionId = regionId;
    m_lastRawConfig.reset();
    m_lastRawConfigId.reset();
    m_externalConnection = false;
    QPointer<VpnNotifier> self(this);
    // Named, not a temporary: see core/async/coroutine_traps.h.
    std::function<QByteArray()> buildConfig = [self, accessValue]() -> QByteArray {
        // The ad-blocker choice as it is when the document is made.
        bool adBlocker = AppSettings().adBlocker;
        // When the notifier is gone by the time the document is built, the default settings
        // decide.
        if (self) {
            adBlocker = self->ref().read(settingsProvider).adBlocker;
        }
        return buildWindowsConfig(accessValue, adBlocker);
    };
    co_await connectConfig(buildConfig, false, regionId);
}

QCoro::Task<void> VpnNotifier::connectWithRawConfig(QString config, QString keyId) {
    if (busy()) {
        co_return;
    }
    m_lastAccessValue.reset();
    m_lastRegionId.reset();
    m_lastRawConfig = config;
    m_lastRawConfigId = keyId;
    m_externalConnection = true;
    // The raw document goes to the engine unchanged, as UTF-8.
    std::function<QByteArray()> buildConfig = [config] { return config.toUtf8(); };
    co_await connectConfig(buildConfig, false, std::nullopt);
}

void VpnNotifier::forgetImportedKey(const QString &keyId) {
    // Clears only when the remembered document came from that key; a remembered service access
    // stays.
    if (m_lastRawConfig && m_lastRawConfigId == keyId) {
        m_lastRawConfig.reset();
        m_lastRawConfigId.reset();
    }
}

QCoro::Task<int> VpnNotifier::connectLoginTunnel(QString accessValue) {
    const VpnState &current = state();
    // Unlike connect(), a running, starting or stopping tunnel raises StateError; a Disconnected
    // or Error state lets the login tunnel start.
    if (busy() || current.status == Status::Connected || current.status == Status::Connecting ||
        current.status == Status::Disconnecting) {
        throw StateError(kAlreadyRunningText);
    }
    m_externalConnection = true;
    m_lastAccessValue.reset();
    m_lastRegionId.reset();
    m_lastRawConfig.reset();
    m_lastRawConfigId.reset();
    // The generation the connect below takes.
    const int token = m_connectGeneration + 1;
    std::function<QByteArray()> buildConfig = [accessValue] {
        return buildWindowsLoginConfig(accessValue);
    };
    co_await connectConfig(buildConfig, true, std::nullopt);
    co_return token;
}

QCoro::Task<void> VpnNotifier::disconnectLoginTunnel(int token) {
    // Stops only if no connect or disconnect has happened since (same generation) and the tunnel
    // is still the login one, with nothing remembered to reconnect.
    if (m_connectGeneration == token && m_externalConnection && !m_lastAccessValue &&
        !m_lastRawConfig) {
        co_await disconnect();
    }
}

QCoro::Task<void> VpnNotifier::disconnect() {
    cancelProfileLookup();
    // A second disconnect during one returns at once, without waiting for the first.
    if (m_disconnecting) {
        co_return;
    }
    m_disconnecting = true;
    // Overtakes any connect in flight; its flag is cleared here because that connect will no
    // longer clear it itself.
    ++m_connectGeneration;
    m_connecting = false;

    QPointer<VpnNotifier> self(this);
    std::shared_ptr<VpnEngine> engine = m_engine;
    std::exception_ptr failure;
    try {
        co_await engine->disconnect();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        AfterPostedEvents queuedStates;
        co_await queuedStates;
    }
    // Unlike connectConfig, the flag is cleared whatever the generation.
    if (self) {
        self->m_disconnecting = false;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void VpnNotifier::chooseRegion(std::optional<qint64> regionId) {
    // The same choice again is ignored, so watchers are not notified for nothing.
    if (!alive() || state().regionChoice == regionId) {
        return;
    }
    VpnState next = state();
    next.regionChoice = regionId;
    setState(next);
}

void VpnNotifier::markSubscriptionExpired() {
    const VpnState &current = state();
    // Not shown while a tunnel is up, being started, or while a step runs.
    if (!alive() || busy() || current.isConnected() || current.isConnecting()) {
        return;
    }
    // The status stays as it is; only the marker and the message change.
    setState(current.copyWith({.errorMessage = kSubscriptionExpired, .subscriptionExpired = true}));
    logControllerState(state());
}

std::function<bool()> VpnNotifier::beginProfileLookup() {
    const int n = ++m_lookupGeneration;
    QPointer<VpnNotifier> self(this);
    // The returned check stays true only while no newer lookup or cancel has happened and the
    // notifier still exists.
    return [self, n] { return self && self->alive() && self->m_lookupGeneration == n; };
}

void VpnNotifier::cancelProfileLookup() {
    ++m_lookupGeneration;
}

QCoro::Task<void> VpnNotifier::restartOwned(std::function<QCoro::Task<void>()> start,
                                            CanStart canStart) {
    QPointer<VpnNotifier> self(this);
    // The disconnect has cancelled every lookup by the time it returns its
    // task; a lookup begun after this point vetoes the start.
    QCoro::Task<void> stopping = disconnect();
    // Read after disconnect() has started: it cancels lookups before its first suspension, so n
    // already includes that cancel.
    const int n = m_lookupGeneration;
    co_await std::move(stopping);
    // A lookup begun during the stop, or a gone or disposed notifier, vetoes the start.
    if (!self || !self->alive() || self->m_lookupGeneration != n) {
        co_return;
    }
    if (canStart && !canStart()) {
        co_return;
    }
    co_await start();
}

QCoro::Task<bool> VpnNotifier::reconnectLast(CanStart canStart) {
    // Declining counts as handled (true), so reconnectCurrent does not go on to look up an access;
    // false means nothing is remembered.
    if (!alive() || busy() || state().isConnecting() || (canStart && !canStart())) {
        co_return true;
    }
    QPointer<VpnNotifier> self(this);
    // A remembered access is tried before a raw document; connect and connectWithRawConfig each
    // clear the other's slot.
    if (m_lastAccessValue) {
        // A service access may carry no region; it reconnects without one.
        const QString accessValue = *m_lastAccessValue;
        const std::optional<qint64> regionId = m_lastRegionId;
        std::function<QCoro::Task<void>()> start = [self, accessValue, regionId] {
            return self->connect(accessValue, regionId);
        };
        co_await restartOwned(start, canStart);
        co_return true;
    }
    if (m_lastRawConfig) {
        const QString config = *m_lastRawConfig;
        const QString keyId = m_lastRawConfigId.value_or(QString());
        std::function<QCoro::Task<void>()> start = [self, config, keyId] {
            return self->connectWithRawConfig(config, keyId);
        };
        co_await restartOwned(start, canStart);
        co_return true;
    }
    co_return false;
}

QCoro::Task<bool> VpnNotifier::reconnectCurrent(std::shared_ptr<VpnApiService> api,
                                                CanStart canStart) {
    // Begun before any await, so a connect or disconnect during the steps below makes the lookup
    // stale.
    const std::function<bool()> isCurrent = beginProfileLookup();
    QPointer<VpnNotifier> self(this);
    if (co_await reconnectLast(canStart)) {
        co_return true;
    }
    const std::function<bool()> stillWanted = [isCurrent, canStart] {
        return isCurrent() && (!canStart || canStart());
    };
    if (!stillWanted()) {
        co_return true;
    }
    const std::optional<VpnAccessModel> access =
        co_await readCurrentAccessForConnection(api, stillWanted);
    // The notifier may have gone, or the lookup been overtaken, while the access was read.
    if (!self || !stillWanted()) {
        co_return true;
    }
    // As with a connect from Home: an access without a region connects with
    // no region; only an access without a value is unusable.
    if (!access || access->accessValue.trimmed().isEmpty()) {
        // false tells the caller there is no usable access at all.
        co_return false;
    }
    const VpnState &current = self->state();
    if (self->busy() || current.status == Status::Connecting ||
        current.status == Status::Disconnecting) {
        co_return true;
    }
    const QString accessValue = access->accessValue;
    const std::optional<qint64> regionId = access->regionId;
    // A running tunnel is stopped and restarted with the new access; otherwise a plain connect
    // suffices.
    if (current.isConnected()) {
        std::function<QCoro::Task<void>()> start = [self, accessValue, regionId] {
            return self->connect(accessValue, regionId);
        };
        co_await self->restartOwned(start, canStart);
    } else {
        co_await self->connect(accessValue, regionId);
    }
    co_return true;
}

QCoro::Task<void> VpnNotifier::checkSubscription() {
    // Only a connected service-access tunnel not already marked expired is checked, and one check
    // at a time.
    if (!alive() || !state().isConnected() || m_externalConnection || state().subscriptionExpired ||
        m_checkingSubscription) {
        co_return;
    }
    std::shared_ptr<VpnApiService> api;
    try {
        api = ref().read(vpnApiServiceProvider);
    } catch (...) {
        co_return;  // no service to ask; the next tick tries again
    }
    m_checkingSubscription = true;
    const int g = m_connectGeneration;
    QPointer<VpnNotifier> self(this);

    bool refused = false;
    try {
        co_await api->getCurrentVpnAccess();
    } catch (const HttpError &error) {
        // Only HTTP 403 counts as refusal; any other failure leaves the tunnel running.
        refused = error.statusCode() == 403;
    } catch (...) {
        // A failed check says nothing about the subscription.
    }
    if (!self) {
        co_return;
    }
    // Acts only if no connect or disconnect has happened since the check began and the tunnel is
    // still a service one.
    if (refused && self->alive() && self->m_connectGeneration == g && !self->m_externalConnection &&
        !self->m_disconnecting) {
        // The controller's own stop: while it runs, a connect or reconnect
        // returns at once instead of racing it. The generation it takes is
        // the one a later connect or disconnect moves on from.
        QCoro::Task<void> stopping = self->disconnect();
        // disconnect() has already moved the counter before suspending, so this is the stop's own
        // generation.
        const int stopGeneration = self->m_connectGeneration;
        bool stopped = true;
        try {
            co_await std::move(stopping);
        } catch (...) {
            stopped = false;
        }
        // Writes the expired marker over the plain "disconnected" only when no newer step ran
        // during the stop.
        if (stopped && self && self->alive() && self->m_connectGeneration == stopGeneration) {
            self->setState(self->state().copyWith({.status = Status::Disconnected,
                                                   .errorMessage = kSubscriptionExpired,
                                                   .subscriptionExpired = true}));
            logControllerState(self->state());
        }
    }
    if (self) {
        // Cleared on every path that reaches here, so the next tick can check again.
        self->m_checkingSubscription = false;
    }
}

}  // namespace corvane
