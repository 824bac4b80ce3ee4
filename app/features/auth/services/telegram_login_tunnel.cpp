#include "features/auth/services/telegram_login_tunnel.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "core/errors/errors.h"
#include "features/auth/models/telegram_login_lease.h"
#include "features/auth/services/telegram_bootstrap.h"
#include "features/vpn/services/vpn_service.h"

namespace corvane {
namespace {

// Shown in every language as they are.
const QString kStartFailed =
    QStringLiteral("Временное подключение недоступно. Повторите позже или войдите по почте.");
const QString kStopFailed = QStringLiteral(
    "Не удалось остановить временный VPN. Сервер ограничивает его срок пятью минутами.");

constexpr int kTickMs = 1000;

}  // namespace

TelegramLoginTunnel::TelegramLoginTunnel(Connect connect, Disconnect disconnect,
                                         Bootstrap bootstrap, QObject *parent)
    : QObject(parent),
      m_connect(std::move(connect)),
      m_disconnect(std::move(disconnect)),
      m_bootstrap(std::move(bootstrap)) {}

TelegramLoginTunnel::~TelegramLoginTunnel() {
    dispose();
}

QString TelegramLoginTunnel::startFailureText() {
    return kStartFailed;
}

QString TelegramLoginTunnel::stopFailureText() {
    return kStopFailed;
}

int TelegramLoginTunnel::secondsLeft() const {
    if (!m_deadline) {
        return 0;
    }
    const qint64 ms = m_deadline->remainingTime();
    if (ms <= 0) {
        return 0;
    }
    return static_cast<int>((ms + 999) / 1000);
}

void TelegramLoginTunnel::notify() {
    if (!m_disposed) {
        emit changed();
    }
}

void TelegramLoginTunnel::startTicker() {
    stopTicker();
    m_ticker = new QTimer(this);
    m_ticker->setInterval(kTickMs);
    connect(m_ticker, &QTimer::timeout, this, &TelegramLoginTunnel::tick);
    m_ticker->start();
}

void TelegramLoginTunnel::stopTicker() {
    if (m_ticker != nullptr) {
        m_ticker->stop();
        m_ticker->deleteLater();
        m_ticker = nullptr;
    }
}

void TelegramLoginTunnel::tick() {
    if (secondsLeft() > 0) {
        notify();  // the countdown moved on
        return;
    }
    QCoro::connect(stop(), this, [] {});
}

QCoro::Task<void> TelegramLoginTunnel::start() {
    if (m_disposed || m_starting || m_active) {
        co_return;
    }
    QPointer<TelegramLoginTunnel> self(this);
    // Copies in this frame: a connection made after this object went away
    // must still be taken down.
    const Connect connect = m_connect;
    const Disconnect disconnect = m_disconnect;
    const Bootstrap bootstrap = m_bootstrap;
    const quint64 generation = ++m_generation;
    m_starting = true;
    m_error.clear();
    notify();

    const auto current = [&self, generation] {
        return self && !self->m_disposed && self->m_generation == generation;
    };
    const auto stillGeneration = [&self, generation] {
        return self && self->m_generation == generation;
    };

    int handle = 0;
    try {
        const TelegramLoginLease lease = co_await bootstrap();
        if (!current()) {
            if (stillGeneration()) {
                self->m_starting = false;
            }
            if (self) {
                self->notify();
            }
            co_return;
        }
        // Measured from now on the monotonic clock; never longer than the
        // lease and never longer than five minutes.
        const qint64 untilExpiry = QDateTime::currentDateTimeUtc().msecsTo(lease.expiresAt);
        // (A negative span would mean "never" to QDeadlineTimer.)
        self->m_deadline.emplace(std::clamp<qint64>(untilExpiry, 0, kMaxDurationMs));
        if (self->secondsLeft() == 0) {
            throw StateError(QStringLiteral("Expired login lease"));
        }
        self->startTicker();
        const QString accessValue = lease.accessValue;
        handle = co_await connect(accessValue);
    } catch (...) {
        // The reason (no VPN possible, a refused bootstrap, an expired
        // lease) is not shown: there is one text for all of them.
        if (current()) {
            self->m_error = kStartFailed;
            self->stopTicker();
            self->m_deadline.reset();
        }
        if (stillGeneration()) {
            self->m_starting = false;
        }
        if (self) {
            self->notify();
        }
        co_return;
    }

    if (current() && self->secondsLeft() > 0) {
        self->m_handle = handle;
        self->m_active = true;
        self->m_starting = false;
        self->notify();
        co_return;
    }
    // Overtaken by stop or dispose, or out of time: this connection must
    // not stay up.
    bool disconnected = true;
    try {
        co_await disconnect(handle);
    } catch (...) {
        disconnected = false;
    }
    if (stillGeneration()) {
        self->m_starting = false;
        if (!disconnected && !self->m_disposed) {
            self->m_error = kStopFailed;
        }
    }
    if (self) {
        self->notify();
    }
}

QCoro::Task<void> TelegramLoginTunnel::stop() {
    QPointer<TelegramLoginTunnel> self(this);
    // The object may be gone when the disconnect completes (dispose).
    const Disconnect disconnect = m_disconnect;
    ++m_generation;
    stopTicker();
    const std::optional<int> handle = std::exchange(m_handle, std::nullopt);
    m_active = false;
    m_starting = false;
    m_deadline.reset();
    notify();
    if (!handle) {
        co_return;
    }
    const int connection = *handle;
    bool failed = false;
    try {
        co_await disconnect(connection);
    } catch (...) {
        failed = true;
    }
    if (failed && self) {
        self->m_error = kStopFailed;
        self->notify();
    }
}

void TelegramLoginTunnel::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    // Not awaited: the stop coroutine keeps what it needs by value and does
    // not touch this object once it is gone.
    QCoro::Task<void> stopping = stop();
    Q_UNUSED(stopping);
}

// The application's functions: the connection controller of the container
// (looked up when called, as the controller may be rebuilt meanwhile) and
// the bootstrap request.
const Provider<LoginTunnelFunctions> loginTunnelFunctionsProvider{
    "loginTunnelFunctions", [](Ref ref) {
        QPointer<ProviderContainer> container(ref.container());
        TelegramLoginTunnel::Connect connect = [container](QString accessValue) {
            if (!container) {
                throw StateError(QStringLiteral("The provider container is gone"));
            }
            return container->notifier(vpnNotifierProvider)->connectLoginTunnel(accessValue);
        };
        TelegramLoginTunnel::Disconnect disconnect = [container](int handle) {
            if (!container) {
                throw StateError(QStringLiteral("The provider container is gone"));
            }
            return container->notifier(vpnNotifierProvider)->disconnectLoginTunnel(handle);
        };
        LoginTunnelFunctions::BootstrapFor bootstrap = [container](QString username) {
            return bootstrapTelegramLogin(container, username);
        };
        return LoginTunnelFunctions(std::move(connect), std::move(disconnect),
                                    std::move(bootstrap));
    }};

std::shared_ptr<TelegramLoginTunnel> makeTelegramLoginTunnel(const LoginTunnelFunctions &functions,
                                                             QString username) {
    LoginTunnelFunctions::BootstrapFor bootstrapFor = functions.bootstrap;
    TelegramLoginTunnel::Bootstrap bootstrap = [bootstrapFor, username] {
        return bootstrapFor(username);
    };
    auto *tunnel =
        new TelegramLoginTunnel(functions.connect, functions.disconnect, std::move(bootstrap));
    return std::shared_ptr<TelegramLoginTunnel>(tunnel, [](TelegramLoginTunnel *last) {
        last->dispose();
        last->deleteLater();
    });
}

}  // namespace corvane
