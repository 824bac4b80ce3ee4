/*
 * Backs the connection doctor screen. It reads the VPN state from the provider container for the
 * status, profile and error texts, runs two HTTP reachability checks one after the other, drives a
 * reconnect through the VPN notifier, and builds a redacted report for the clipboard. runChecks
 * and reconnect each refuse to start while either the checking or the reconnecting flag is set.
 * Every coroutine holds a QPointer to the view model and stops after each await once it is gone.
 * The core information is read once, on attach, and only when the engine is a WindowsVpnEngine.
 */
#include "features/diagnostics/screens/connection_doctor_view_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QUrl>
#include <chrono>

#include "core/api/vpn_api_providers.h"
#include "core/api/vpn_api_service.h"
#include "core/config/app_version.h"
#include "core/config/build_settings.h"
#include "core/http/http_client.h"
#include "core/platform/clipboard.h"
#include "core/platform/link_opener.h"
#include "core/utils/diagnostic_text.h"
#include "features/diagnostics/models/doctor_text.h"
#include "features/diagnostics/services/doctor_checks.h"
#include "features/vpn/services/access_reuse.h"
#include "features/vpn/services/desktop_vpn_engine.h"
#include "features/vpn/services/vpn_service.h"

namespace corvane {

namespace {

qint64 nowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

ConnectionDoctorViewModel::ConnectionDoctorViewModel(QObject *parent) : AppViewModel(parent) {
    // A change in AppViewModel's texts re-emits all three property signals, so every translated
    // text is read again.
    connect(this, &AppViewModel::textsChanged, this, &ConnectionDoctorViewModel::stateChanged);
    connect(this, &AppViewModel::textsChanged, this, &ConnectionDoctorViewModel::resultsChanged);
    connect(this, &AppViewModel::textsChanged, this, &ConnectionDoctorViewModel::coreChanged);
}

ConnectionDoctorViewModel::~ConnectionDoctorViewModel() {
    // Checks still on the wire are abandoned with the screen.
    if (m_cancel) {
        // m_cancel is the same token that runChecksTask hands to both checks.
        m_cancel->cancel();
    }
}

void ConnectionDoctorViewModel::attached() {
    // Kept in m_vpnSubscription. Each change in the notifier re-emits stateChanged, which the
    // status, profile, error and canReconnect properties all notify on.
    m_vpnSubscription =
        container()->listenChanges(vpnNotifierProvider, [this] { emit stateChanged(); });
    emit stateChanged();
    // The engine knows which core it starts and whether through the launcher.
    if (const auto engine =
            std::dynamic_pointer_cast<WindowsVpnEngine>(container()->read(vpnEngineProvider))) {
        // This is set before the read starts, so coreText shows the checking text until m_core
        // arrives. Engines of any other type leave it false, and coreText stays empty.
        m_coreAsked = true;
        // The empty callback only ties the task to this object. readCoreTask stores the result
        // itself.
        QCoro::connect(readCoreTask(engine->corePath(), engine->launcherPath()), this, [] {});
    }
}

QCoro::Task<void> ConnectionDoctorViewModel::readCoreTask(QString corePath, QString launcherPath) {
    QPointer<ConnectionDoctorViewModel> self(this);
    const CoreInfo info = co_await readCoreInfo(corePath, launcherPath);
    // The view model may be destroyed during the await. self is then null, and nothing is written.
    if (!self) {
        co_return;
    }
    self->m_core = info;
    emit self->coreChanged();
}

QString ConnectionDoctorViewModel::coreText() const {
    if (!m_coreAsked) {
        return QString();
    }
    // The core was asked for but has not answered yet.
    if (!m_core) {
        return QCoreApplication::translate("ConnectionDoctorViewModel", "Core: checking…");
    }
    switch (m_core->state) {
        case CoreInfo::State::Installed:
            return QCoreApplication::translate("ConnectionDoctorViewModel", "Core: sing-box %1")
                .arg(m_core->version);
        case CoreInfo::State::Missing:
            return QCoreApplication::translate("ConnectionDoctorViewModel", "Core: not installed");
        // Unavailable leaves the switch and falls to the shared text that carries m_core->problem.
        case CoreInfo::State::Unavailable:
            break;
    }
    return QCoreApplication::translate("ConnectionDoctorViewModel", "Core: unavailable (%1)")
        .arg(m_core->problem);
}

namespace {

// Without a container there is no state, and every caller reads that as Disconnected.
std::optional<VpnState> currentState(ProviderContainer *providers) {
    if (providers == nullptr) {
        return std::nullopt;
    }
    return providers->read(vpnNotifierProvider);
}

}  // namespace

QString ConnectionDoctorViewModel::statusLabel() const {
    const std::optional<VpnState> state = currentState(container());
    switch (state ? state->status : VpnState::Status::Disconnected) {
        case VpnState::Status::Connected:
            return QCoreApplication::translate("ConnectionDoctorViewModel", "Tunnel is running");
        case VpnState::Status::Connecting:
            return QCoreApplication::translate("ConnectionDoctorViewModel", "Connecting");
        case VpnState::Status::Disconnecting:
            return QCoreApplication::translate("ConnectionDoctorViewModel", "Disconnecting");
        case VpnState::Status::Error:
            return QCoreApplication::translate("ConnectionDoctorViewModel", "Connection error");
        case VpnState::Status::Disconnected:
            break;
    }
    return QCoreApplication::translate("ConnectionDoctorViewModel", "VPN is off");
}

bool ConnectionDoctorViewModel::connected() const {
    const std::optional<VpnState> state = currentState(container());
    return state && state->isConnected();
}

QString ConnectionDoctorViewModel::profileText() const {
    ProviderContainer *providers = container();
    const bool external =
        providers != nullptr && providers->notifier(vpnNotifierProvider)->externalConnection();
    return QCoreApplication::translate("ConnectionDoctorViewModel", "Profile: ") +
           (external ? QCoreApplication::translate("ConnectionDoctorViewModel", "imported key")
                     : QCoreApplication::translate("ConnectionDoctorViewModel", "Corvane account"));
}

QString ConnectionDoctorViewModel::versionText() const {
    // "1.3.4+43" reads "Corvane 1.3.4 (43)".
    const QString version = appVersion();
    const qsizetype plus = version.indexOf(QLatin1Char('+'));
    // A version without '+' is shown whole.
    if (plus < 0) {
        return QStringLiteral("Corvane ") + version;
    }
    return QStringLiteral("Corvane ") + version.left(plus) + QStringLiteral(" (") +
           version.mid(plus + 1) + QLatin1Char(')');
}

QString ConnectionDoctorViewModel::errorText() const {
    // An error from the last reconnect attempt takes precedence over the state's own message.
    // reconnect clears it before each attempt.
    if (m_actionError) {
        return *m_actionError;
    }
    const std::optional<VpnState> state = currentState(container());
    return state && state->errorMessage ? *state->errorMessage : QString();
}

QString ConnectionDoctorViewModel::errorSummary() const {
    const QString text = errorText();
    // An empty error gives an empty summary, and connectionErrorSummary is never called for it.
    return text.isEmpty() ? QString() : connectionErrorSummary(text, russian());
}

QString ConnectionDoctorViewModel::errorDetail() const {
    return redactDiagnosticText(errorText());
}

bool ConnectionDoctorViewModel::canReconnect() const {
    // No reconnect while either action runs or while the state is connecting. A missing state
    // allows it.
    if (m_reconnecting || m_checking) {
        return false;
    }
    const std::optional<VpnState> state = currentState(container());
    return !(state && state->isConnecting());
}

void ConnectionDoctorViewModel::setChecking(bool checking) {
    if (checking != m_checking) {
        m_checking = checking;
        emit busyChanged();
        // stateChanged is emitted as well, because canReconnect depends on the busy flags but
        // notifies on stateChanged.
        emit stateChanged();
    }
}

void ConnectionDoctorViewModel::setReconnecting(bool reconnecting) {
    if (reconnecting != m_reconnecting) {
        m_reconnecting = reconnecting;
        emit busyChanged();
        emit stateChanged();
    }
}

void ConnectionDoctorViewModel::runChecks() {
    ProviderContainer *providers = container();
    if (m_checking || m_reconnecting || providers == nullptr) {
        return;
    }
    setChecking(true);
    // Old lines are cleared first, so the results fill in one at a time as each check finishes.
    m_lines.clear();
    emit resultsChanged();
    const QString apiBase = providers->read(vpnApiServiceProvider)->client()->baseUrl();
    // The health URL is derived from the API client's base address. The second check uses the
    // configured IP-echo address.
    QCoro::connect(runChecksTask(healthCheckUrl(apiBase), BuildSettings::ipEchoUrl()), this, [] {});
}

QCoro::Task<void> ConnectionDoctorViewModel::runChecksTask(QString healthUrl, QString ipEchoUrl) {
    QPointer<ConnectionDoctorViewModel> self(this);
    // A fresh token replaces the previous one, and the destructor cancels whichever token is
    // current.
    m_cancel = std::make_shared<HttpCancelToken>();
    const std::shared_ptr<HttpCancelToken> cancel = m_cancel;

    DoctorCheck health(DoctorCheck::Kind::Health, QStringLiteral("API Corvane"),
                       QCoreApplication::translate("ConnectionDoctorViewModel", "no response"),
                       healthUrl);
    // The limit is 8 seconds unless setCheckLimit shortened it.
    health.limit = m_checkLimit;
    health.cancel = cancel;
    DoctorCheck internet(DoctorCheck::Kind::IpEcho,
                         QCoreApplication::translate("ConnectionDoctorViewModel", "Internet"),
                         QCoreApplication::translate("ConnectionDoctorViewModel", "no response"),
                         ipEchoUrl);
    internet.limit = m_checkLimit;
    internet.cancel = cancel;

    // The checks run in sequence, API first, so m_lines keeps that order.
    const QString first = co_await runDoctorCheck(health);
    if (!self) {
        co_return;
    }
    self->m_lines << first;
    emit self->resultsChanged();

    const QString second = co_await runDoctorCheck(internet);
    if (!self) {
        co_return;
    }
    self->m_lines << second;
    emit self->resultsChanged();
    self->setChecking(false);
}

void ConnectionDoctorViewModel::reconnect() {
    if (m_reconnecting || m_checking || container() == nullptr) {
        return;
    }
    setReconnecting(true);
    m_actionError.reset();
    // setReconnecting already emitted, but that was before m_actionError was cleared. This second
    // emit lets the error card drop the old text.
    emit stateChanged();
    QCoro::connect(reconnectTask(), this, [] {});
}

QCoro::Task<void> ConnectionDoctorViewModel::reconnectTask() {
    QPointer<ConnectionDoctorViewModel> self(this);
    ProviderContainer *providers = container();
    QPointer<VpnNotifier> notifier = providers->notifier(vpnNotifierProvider);
    const std::shared_ptr<VpnApiService> api = providers->read(vpnApiServiceProvider);
    // canStart turns false once the view model is destroyed. The notifier decides when to ask it.
    const VpnNotifier::CanStart canStart = [self] { return !self.isNull(); };

    // This starts true, so a cancelled or failed attempt does not route to the region list. Only a
    // false from reconnectCurrent does.
    bool reconnected = true;
    std::optional<QString> failure;
    try {
        reconnected = co_await notifier->reconnectCurrent(api, canStart);
    } catch (const ProfileLookupCancelled &) {
        // The user started another connection meanwhile: nothing to report.
    } catch (...) {
        // Any other exception becomes a redacted display text, which errorText then prefers over
        // the state's error.
        failure = redactDiagnosticText(errorDisplayText(std::current_exception()));
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        self->m_actionError = failure;
    }
    self->setReconnecting(false);
    emit self->stateChanged();
    // A reconnect that returns false sends the user to choose a region.
    if (!reconnected) {
        self->go(QStringLiteral("/regions"));
    }
}

void ConnectionDoctorViewModel::chooseRegion() {
    go(QStringLiteral("/regions"));
}

void ConnectionDoctorViewModel::openLeakTest() {
    push(QStringLiteral("/leak-test"));
}

void ConnectionDoctorViewModel::openSpeedTest() {
    push(QStringLiteral("/speed-test"));
}

QString ConnectionDoctorViewModel::report() const {
    DoctorReportInput input;
    input.utcMicroseconds = nowMicroseconds();
    input.version = appVersion();
    ProviderContainer *providers = container();
    const std::optional<VpnState> state = currentState(providers);
    // A missing state reports as Disconnected, the same as statusLabel.
    input.status = VpnState::statusText(state ? state->status : VpnState::Status::Disconnected);
    input.externalConnection =
        providers != nullptr && providers->notifier(vpnNotifierProvider)->externalConnection();
    if (state) {
        input.regionId = state->selectedRegionId;
        input.error = state->errorMessage;
    }
    input.actionError = m_actionError;
    // input.core stays unset while the core is unread or was never asked for.
    if (m_core) {
        switch (m_core->state) {
            case CoreInfo::State::Installed:
                input.core = QStringLiteral("sing-box ") + m_core->version;
                break;
            case CoreInfo::State::Missing:
                input.core = QStringLiteral("not installed");
                break;
            case CoreInfo::State::Unavailable:
                input.core = QStringLiteral("unavailable");
                break;
        }
    }
    // The report carries only the lines that have finished so far.
    input.resultLines = m_lines;
    return buildDoctorReport(input);
}

void ConnectionDoctorViewModel::copyReport() {
    copy(false);
}

void ConnectionDoctorViewModel::openSupport() {
    copy(true);
}

void ConnectionDoctorViewModel::copy(bool openSupport) {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    // The report is copied and confirmed before any support link opens, so it stays on the
    // clipboard even when opening fails.
    copyDiagnosticText(*providers->read(clipboardProvider), report());
    showSuccess(QCoreApplication::translate("ConnectionDoctorViewModel",
                                            "Diagnostics copied. Keys and tokens are redacted."));
    if (!openSupport) {
        return;
    }
    const QUrl bot(QStringLiteral("https://t.me/") + BuildSettings::botUsername());
    bool opened = false;
    try {
        opened = openTrustedLink(*providers->read(linkOpenerProvider), bot);
    } catch (...) {
        // The opener's own failure: the report is on the clipboard anyway.
        return;
    }
    // A false from openTrustedLink falls through to telling the user to open the bot by hand.
    if (!opened) {
        showInformation(QCoreApplication::translate("ConnectionDoctorViewModel",
                                                    "Open @%1 in Telegram and paste the report.")
                            .arg(BuildSettings::botUsername()));
    }
}

}  // namespace corvane
