/*
 * Drives the Telegram code screen. A one-second timer counts the resend delay down from
 * kResendSeconds to zero. resend() asks the AuthNotifier for a new code and restarts the countdown
 * only if one went out. startVerification(), called through CodeViewModel, verifies the typed
 * code. The sign-in tunnel is created on the first toggleTunnel(); its state is read straight from
 * the tunnel and re-announced through tunnelChanged. runVerify copies the shared tunnel pointer,
 * so the tunnel can outlive this view-model until the sign-in and the session refresh after it
 * finish.
 */
#include "features/auth/screens/telegram_code_view_model.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "core/container/provider_container.h"
#include "core/providers/session_provider.h"
#include "features/auth/providers/auth_notifier.h"
#include "features/auth/screens/login_view_model.h"
#include "features/auth/services/telegram_login_tunnel.h"

namespace corvane {
namespace {

constexpr char kContext[] = "TelegramCodeScreen";
const char *const kSentTo =
    QT_TRANSLATE_NOOP("TelegramCodeScreen", "We sent a 6-digit code to\n@%1");
const char *const kResendIn = QT_TRANSLATE_NOOP("TelegramCodeScreen", "Resend code in %1s");
const char *const kResendLink = QT_TRANSLATE_NOOP("TelegramCodeScreen", "Resend code");
const char *const kInvalidCode = QT_TRANSLATE_NOOP("TelegramCodeScreen", "Invalid or expired code");

// Takes no null, unlike the register screen's helper; every caller passes one of the constants
// above.
QString translated(const char *source) {
    return QCoreApplication::translate(kContext, source);
}

}  // namespace

TelegramCodeViewModel::TelegramCodeViewModel(QObject *parent) : CodeViewModel(parent) {
    // The explanation and resend texts are rebuilt on every read, so re-emitting their signals on
    // a text change is enough.
    connect(this, &AuthViewModel::textsChanged, this, &TelegramCodeViewModel::explanationChanged);
    connect(this, &AuthViewModel::textsChanged, this, &TelegramCodeViewModel::resendChanged);
    // The countdown runs from the moment the screen opens.
    m_resendTimer = new QTimer(this);
    // One tick per second; setResendTickInterval changes only this interval, not the number of
    // steps.
    m_resendTimer->setInterval(1000);
    connect(m_resendTimer, &QTimer::timeout, this, &TelegramCodeViewModel::tickResend);
    m_resendTimer->start();
}

// Letting go of the tunnel stops it, unless a verification still holds it.
TelegramCodeViewModel::~TelegramCodeViewModel() = default;

void TelegramCodeViewModel::setResendTickInterval(std::chrono::milliseconds interval) {
    m_resendTimer->setInterval(interval);
}

void TelegramCodeViewModel::setUsername(const QString &username) {
    // Normalizing first makes "@name" and "name" equal, so setting one after the other emits
    // nothing.
    const QString normalized = normalizedTelegramUsername(username);
    if (normalized != m_username) {
        m_username = normalized;
        emit usernameChanged();
        emit explanationChanged();
    }
}

QString TelegramCodeViewModel::explanation() const {
    // %1 receives the name without "@", which the translated text adds itself.
    return translated(kSentTo).arg(m_username);
}

QString TelegramCodeViewModel::resendText() const {
    if (m_resendSeconds > 0) {
        return translated(kResendIn).arg(m_resendSeconds);
    }
    return translated(kResendLink);
}

void TelegramCodeViewModel::setResendSeconds(int seconds) {
    // Clamped to 0..kResendSeconds, so the count can never go below zero or above the full delay.
    const int bounded = std::clamp(seconds, 0, kResendSeconds);
    if (bounded != m_resendSeconds) {
        m_resendSeconds = bounded;
        emit resendChanged();
    }
}

void TelegramCodeViewModel::tickResend() {
    setResendSeconds(m_resendSeconds - 1);
    // Stopping at zero leaves canResend true without further ticks; runResend starts the timer
    // again.
    if (m_resendSeconds == 0) {
        m_resendTimer->stop();
    }
}

void TelegramCodeViewModel::resend() {
    // Refused while the countdown runs, while another operation is busy, or without a notifier.
    if (busy() || m_resendSeconds > 0 || notifier() == nullptr) {
        return;
    }
    QCoro::connect(runResend(m_username), this, [] {});
}

QCoro::Task<void> TelegramCodeViewModel::runResend(QString username) {
    QPointer<TelegramCodeViewModel> self(this);
    QPointer<AuthNotifier> auth(notifier());
    // The countdown shows again at once and runs once the code is out.
    m_resendTimer->stop();
    setResendSeconds(kResendSeconds);
    co_await auth->requestTelegramCode(username);
    if (!self) {
        co_return;
    }
    // Kind::data is taken as the code having gone out; only then does the countdown run again from
    // the full count.
    if (auth && auth->state().kind == AuthStatus::Kind::data) {
        self->m_resendTimer->start();
        co_return;
    }
    // No code went out: waiting a minute for it would be pointless.
    self->setResendSeconds(0);
    if (auth && auth->state().hasError()) {
        self->showFailure(auth->state().errorText());
    }
}

QString TelegramCodeViewModel::tunnelExplanation() const {
    // A fixed text, not passed through translate(), matching its CONSTANT property.
    return QStringLiteral(
        "Telegram не открывается? Включите доступ только для входа на 5 минут. После входа "
        "выберите страну и подключите обычный VPN.");
}

bool TelegramCodeViewModel::tunnelStarting() const {
    return m_tunnel && m_tunnel->starting();
}

bool TelegramCodeViewModel::tunnelActive() const {
    return m_tunnel && m_tunnel->active();
}

int TelegramCodeViewModel::tunnelSecondsLeft() const {
    return m_tunnel ? m_tunnel->secondsLeft() : 0;
}

QString TelegramCodeViewModel::tunnelError() const {
    return m_tunnel ? m_tunnel->error() : QString();
}

bool TelegramCodeViewModel::tunnelButtonEnabled() const {
    // An active tunnel keeps the button enabled so it can stop the tunnel; only a start in
    // progress disables it.
    return !tunnelStarting();
}

QString TelegramCodeViewModel::tunnelButtonText() const {
    // The same in every language.
    if (tunnelStarting()) {
        return QStringLiteral("Подключение для входа…");
    }
    if (tunnelActive()) {
        return QStringLiteral("Отключить · %1 с").arg(tunnelSecondsLeft());
    }
    return QStringLiteral("VPN для входа · 5 минут");
}

void TelegramCodeViewModel::ensureTunnel() {
    // Made once per screen, on the first toggle, with the username at that moment.
    if (m_tunnel) {
        return;
    }
    ProviderContainer *providers = container();
    // Without a container no tunnel is made, and toggleTunnel() does nothing.
    if (providers == nullptr) {
        return;
    }
    m_tunnel = makeTelegramLoginTunnel(providers->read(loginTunnelFunctionsProvider), m_username);
    connect(m_tunnel.get(), &TelegramLoginTunnel::changed, this,
            &TelegramCodeViewModel::tunnelChanged);
}

void TelegramCodeViewModel::toggleTunnel() {
    ensureTunnel();
    // A press while starting is ignored; otherwise it stops an active tunnel or starts an idle
    // one.
    if (!m_tunnel || m_tunnel->starting()) {
        return;
    }
    if (m_tunnel->active()) {
        QCoro::connect(m_tunnel->stop(), this, [] {});
    } else {
        QCoro::connect(m_tunnel->start(), this, [] {});
    }
}

void TelegramCodeViewModel::startVerification(const QString &code) {
    QCoro::connect(runVerify(m_username, code), this, [] {});
}

QCoro::Task<void> TelegramCodeViewModel::runVerify(QString username, QString code) {
    QPointer<TelegramCodeViewModel> self(this);
    QPointer<AuthNotifier> auth(notifier());
    QPointer<ProviderContainer> providers(container());
    // This verification holds the tunnel too (see the class comment).
    std::shared_ptr<TelegramLoginTunnel> tunnel = m_tunnel;
    setVerifying(true);
    co_await auth->verifyTelegramCode(username, code);
    // This is read before self is checked, because the success branch must go on even when the
    // sign-in has already destroyed the screen.
    const bool signedIn = auth && auth->state().kind == AuthStatus::Kind::data;
    if (signedIn) {
        if (tunnel && providers) {
            // The session is evaluated again after the token was saved, and
            // registers this computer once more: that request goes through
            // the tunnel as well.
            try {
                // Any failure of this wait is swallowed so that the tunnel is still stopped below.
                co_await providers->future(authStateProvider);
            } catch (...) {
            }
        }
        if (tunnel) {
            // The local copy keeps the tunnel alive here even if the screen, and m_tunnel with it,
            // is gone.
            co_await tunnel->stop();
        }
        if (self) {
            self->setVerifying(false);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    // After a failure the screen must still exist to show anything. A rejected code shows one
    // fixed message instead of the service's text, then rejectCode() reports the rejection through
    // CodeViewModel.
    self->setVerifying(false);
    if (auth && auth->state().hasError()) {
        self->showFailure(translated(kInvalidCode));
        self->rejectCode();
    }
}

}  // namespace corvane
