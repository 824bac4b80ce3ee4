#pragma once

// The connection controller: the one place through which screens connect and
// disconnect, and the published connection state every screen watches.

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QString>
#include <QStringView>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/container/provider_container.h"
#include "features/vpn/services/vpn_engine.h"

class QTimer;

namespace corvane {

class VpnApiService;

// The published connection state. Immutable: every change makes a new value.
struct VpnState {
    Q_GADGET

public:
    // Where the connection is. How it moves:
    //   any           -> Connecting     a connect starts; the engine starts or
    //                                   restarts the core
    //   Connecting    -> Connected      the engine proved that traffic flows
    //   any           -> Error          the engine reports a failure, or the
    //                                   newest connect fails
    //   any           -> Disconnecting  a disconnect starts (the user's, or the
    //                                   stop after the service refused the account)
    //   Disconnecting -> Disconnected   the engine has stopped; after a refusal
    //                                   subscriptionExpired is set with it
    // Screens and the command line show it as statusText().
    enum class Status { Disconnected, Connecting, Connected, Disconnecting, Error };
    Q_ENUM(Status)

    Status status = Status::Disconnected;
    // The latest statistics sample copied from the engine; kept after a
    // disconnect.
    VpnStats stats;
    // Region of the current or last service connection.
    std::optional<qint64> selectedRegionId;
    // Display text of the last failure (redacted), or "subscription_expired".
    std::optional<QString> errorMessage;
    // The service refused the account's access while connected, or when a
    // connect asked it for one.
    bool subscriptionExpired = false;
    // The region the user picked for the next service connection, shared by
    // every screen that offers one; none means "Auto" (the account's current
    // access, else the best region). Unlike selectedRegionId it can go back
    // to none, and a connect leaves it as it is.
    std::optional<qint64> regionChoice;

    bool isConnected() const { return status == Status::Connected; }
    bool isConnecting() const {
        return status == Status::Connecting || status == Status::Disconnecting;
    }

    // "disconnected", "connecting", "connected", "disconnecting" or "error".
    QString statusText() const { return statusText(status); }
    static QString statusText(Status status);
    // The status an engine's state text names; none for a text it does not use.
    static std::optional<Status> statusFromText(QStringView text);

    // The fields copyWith may change. A missing status, stats, region or
    // expiry flag keeps the old value (so the region can never be cleared);
    // errorMessage is always replaced, a missing one clearing it.
    struct Changes {
        std::optional<Status> status = std::nullopt;
        std::optional<VpnStats> stats = std::nullopt;
        std::optional<qint64> selectedRegionId = std::nullopt;
        std::optional<QString> errorMessage = std::nullopt;
        std::optional<bool> subscriptionExpired = std::nullopt;
    };
    VpnState copyWith(Changes changes) const;

    bool operator==(const VpnState &) const = default;
};

// The controller's periods; tests shorten them.
struct VpnNotifierTimings {
    std::chrono::milliseconds statsCopyInterval{1'000};
    std::chrono::milliseconds subscriptionInterval{60'000};
};

// Turns the engine's state texts, errors and statistics into one VpnState.
// Remembers the last connection for reconnects, runs cancellable profile
// lookups, connects the temporary sign-in tunnel and checks once a minute
// that the account may still use the VPN.
//
// Every connection failure is raised to the caller; it is also published
// (status "error", redacted text) when it belongs to the newest connection.
// A disconnect always wins over a running connect.
class VpnNotifier : public Notifier<VpnState> {
    Q_OBJECT

public:
    // A caller's last-moment veto: false stops the start, true goes on. An
    // empty callback always agrees.
    using CanStart = std::function<bool()>;

    explicit VpnNotifier(VpnNotifierTimings timings = {});
    ~VpnNotifier() override;

    // Connects a service profile (a VLESS link) for the region (none: the
    // selected region stays). Returns at once while another connect or
    // disconnect runs.
    QCoro::Task<void> connect(QString accessValue, std::optional<qint64> regionId);
    // Connects a ready configuration document of an imported key. Returns
    // at once while another connect or disconnect runs. The selected region
    // stays as it was.
    QCoro::Task<void> connectWithRawConfig(QString config, QString keyId);
    // Connects the temporary sign-in tunnel; returns the token that
    // disconnectLoginTunnel needs. Raises StateError while the VPN runs.
    QCoro::Task<int> connectLoginTunnel(QString accessValue);
    // Stops the sign-in tunnel, but only while it is still the newest
    // connection and nothing replaced it.
    QCoro::Task<void> disconnectLoginTunnel(int token);
    // Completes when the engine has stopped; the engine's failure is raised.
    QCoro::Task<void> disconnect();
    // Restarts the last connection. False only when there is nothing to
    // reconnect; true also when nothing was done because a connect or
    // disconnect runs or canStart vetoed.
    QCoro::Task<bool> reconnectLast(CanStart canStart = {});
    // The connection doctor's reconnect: the last connection, or else the
    // account's current access. False when no usable current access exists.
    QCoro::Task<bool> reconnectCurrent(std::shared_ptr<VpnApiService> api, CanStart canStart);

    // Publishes the user's region pick (none: "Auto"); a connection that
    // runs is left alone.
    void chooseRegion(std::optional<qint64> regionId);
    // The service refused to hand out an access because the subscription
    // ran out: published as the expired notice, until the next connect.
    // Ignored while a connection runs or moves (the minute check owns
    // that case).
    void markSubscriptionExpired();

    // Starts a profile lookup; the callback answers true while it is the
    // newest lookup and the controller is alive.
    std::function<bool()> beginProfileLookup();
    void cancelProfileLookup();

    // Stops listening and both timers. The engine is left running.
    void dispose();

    // The last connection was not built from a service profile (an
    // imported key or the sign-in tunnel).
    bool externalConnection() const { return m_externalConnection; }

    // A connect or disconnect runs: a new connect would be ignored now.
    bool operationRunning() const { return busy(); }

    // The imported key keyId was deleted: reconnectLast no longer restarts
    // its configuration. A connection that is up with it stays up.
    void forgetImportedKey(const QString &keyId);

protected:
    VpnState build() override;

private:
    QCoro::Task<void> connectConfig(std::function<QByteArray()> buildConfig, bool loginOnly,
                                    std::optional<qint64> regionId);
    QCoro::Task<void> restartOwned(std::function<QCoro::Task<void>()> start, CanStart canStart);
    QCoro::Task<void> checkSubscription();
    void copyStats();
    void onEngineState(const QString &status);
    void onEngineError(const std::exception_ptr &error);
    bool alive() const { return !m_disposed && mounted(); }
    bool busy() const;
    void publishFailure(const std::exception_ptr &error);

    VpnNotifierTimings m_timings;
    std::shared_ptr<VpnEngine> m_engine;
    QMetaObject::Connection m_stateTextSub;
    QMetaObject::Connection m_stateErrorSub;
    QTimer *m_statsCopyTimer = nullptr;
    QTimer *m_subscriptionTimer = nullptr;
    bool m_checkingSubscription = false;
    bool m_externalConnection = false;
    bool m_connecting = false;
    bool m_disconnecting = false;
    bool m_disposed = false;
    int m_connectGeneration = 0;
    int m_lookupGeneration = 0;
    std::optional<QString> m_lastAccessValue;
    std::optional<qint64> m_lastRegionId;
    std::optional<QString> m_lastRawConfig;
    std::optional<QString> m_lastRawConfigId;
};

// The platform's tunnel engine (the core beside the executable).
extern const Provider<std::shared_ptr<VpnEngine>> vpnEngineProvider;
// The controller; rebuilt with a new engine when vpnEngineProvider changes.
extern const NotifierProvider<VpnNotifier> vpnNotifierProvider;

}  // namespace corvane
