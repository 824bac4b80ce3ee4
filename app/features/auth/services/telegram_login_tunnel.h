#pragma once

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/container/provider_container.h"

class QTimer;

namespace corvane {

struct TelegramLoginLease;

// The temporary VPN for signing in where Telegram cannot be reached without
// one. start() asks the service for a short-lived access (the bootstrap
// function), connects it through the connection controller and counts down;
// the connection ends at the lease's expiry, after five minutes at the most,
// on stop(), or on dispose().
//
// States: idle -> starting (start) -> active (connected in time) -> idle
// (stop: the user, the deadline, a finished sign-in, dispose). A failed start
// goes back to idle with `error` set to the one start failure text.
//
// Every start and every stop raises a generation; a start that was overtaken
// (by stop or dispose) never becomes active and disconnects whatever it
// still connects, even when this object has been deleted meanwhile: the
// coroutines keep their own copies of the functions and of the handle.
//
// The deadline is kept on the monotonic clock from the moment the lease
// arrived, so a change of the computer's clock neither shortens nor extends
// the connection.
class TelegramLoginTunnel : public QObject {
    Q_OBJECT

    Q_PROPERTY(bool starting READ starting NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    // The last failure text (start or stop), empty when none.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // Whole seconds left before the tunnel stops by itself, rounded up.
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY changed)

public:
    // access value -> handle of the login-only connection.
    using Connect = std::function<QCoro::Task<int>(QString)>;
    // Ends the connection of that handle.
    using Disconnect = std::function<QCoro::Task<void>(int)>;
    using Bootstrap = std::function<QCoro::Task<TelegramLoginLease>()>;

    // The longest the tunnel stays up, whatever the lease says.
    static constexpr qint64 kMaxDurationMs = 5 * 60 * 1000;

    TelegramLoginTunnel(Connect connect, Disconnect disconnect, Bootstrap bootstrap,
                        QObject *parent = nullptr);
    // Disposes (which stops a connection that is up).
    ~TelegramLoginTunnel() override;

    bool starting() const { return m_starting; }
    bool active() const { return m_active; }
    QString error() const { return m_error; }
    int secondsLeft() const;
    bool disposed() const { return m_disposed; }

    // Does nothing once disposed, while starting or while active.
    QCoro::Task<void> start();
    // Idle at once; then disconnects the connection that was up, if any. A
    // failing disconnect leaves the stop failure text in `error`.
    QCoro::Task<void> stop();
    // Stops without waiting and goes quiet: no notification afterwards, and
    // start() does nothing any more.
    void dispose();

    // The texts shown for a failure, the same in every language.
    static QString startFailureText();
    static QString stopFailureText();

signals:
    void changed();

private:
    void notify();
    void startTicker();
    void stopTicker();
    void tick();

    Connect m_connect;
    Disconnect m_disconnect;
    Bootstrap m_bootstrap;
    quint64 m_generation = 0;
    bool m_disposed = false;
    bool m_starting = false;
    bool m_active = false;
    std::optional<int> m_handle;
    std::optional<QDeadlineTimer> m_deadline;
    QTimer *m_ticker = nullptr;
    QString m_error;
};

// What the code screen builds its tunnel from. The application's: the
// connection controller's connectLoginTunnel / disconnectLoginTunnel and
// bootstrapTelegramLogin; tests put fakes here.
struct LoginTunnelFunctions {
    using BootstrapFor = std::function<QCoro::Task<TelegramLoginLease>(QString username)>;

    LoginTunnelFunctions(TelegramLoginTunnel::Connect connectFn,
                         TelegramLoginTunnel::Disconnect disconnectFn, BootstrapFor bootstrapFn)
        : connect(std::move(connectFn)),
          disconnect(std::move(disconnectFn)),
          bootstrap(std::move(bootstrapFn)) {}

    TelegramLoginTunnel::Connect connect;
    TelegramLoginTunnel::Disconnect disconnect;
    BootstrapFor bootstrap;
};

extern const Provider<LoginTunnelFunctions> loginTunnelFunctionsProvider;

// A tunnel for the user name, owned by whoever holds the pointer: when the
// last holder lets go it is disposed (its connection stops) and deleted after
// the current event. The code screen and a running sign-in share it, so the
// connection outlives the screen until the sign-in is done with it.
std::shared_ptr<TelegramLoginTunnel> makeTelegramLoginTunnel(const LoginTunnelFunctions &functions,
                                                             QString username);

}  // namespace corvane
