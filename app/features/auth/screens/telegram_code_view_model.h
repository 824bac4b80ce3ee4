#pragma once

#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>

#include "features/auth/screens/code_view_model.h"

class QTimer;

namespace corvane {

class TelegramLoginTunnel;

// The Telegram code screen ("/auth/telegram-code?username=...") with the
// resend countdown and the temporary sign-in VPN.
//
// For the screen:
//   app                 set to App
//   username            the route's "username" argument; shown and sent
//                       without a leading "@"
//   explanation         "We sent a 6-digit code to @name"
//   code, canVerify, verify(), codeRejected()   see CodeViewModel
//   busy                a sign-in operation runs (a resend too): the verify
//                       button shows progress
//   resendSeconds       60 on opening, down to 0 once a second
//   canResend           resendSeconds is 0: show the link instead of the
//                       countdown
//   resendText          the countdown text, or the link's caption at 0
//   resend()            the link; a failed resend shows its failure in the
//                       red snack bar and offers the link again at once
//   tunnelExplanation, tunnelButtonText, tunnelButtonEnabled, tunnelError,
//   tunnelStarting, tunnelActive, tunnelSecondsLeft
//                       the sign-in VPN block; toggleTunnel() is its button
//
// The tunnel is shared between this view-model and a running verification:
// a successful sign-in removes this screen at once (the router is rebuilt),
// but the temporary VPN stays up until the sign-in and the device
// registration that follows it are done, and the verification stops it
// then. Without a verification running, closing the screen stops it.
class TelegramCodeViewModel : public corvane::CodeViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString explanation READ explanation NOTIFY explanationChanged)
    Q_PROPERTY(int resendSeconds READ resendSeconds NOTIFY resendChanged)
    Q_PROPERTY(bool canResend READ canResend NOTIFY resendChanged)
    Q_PROPERTY(QString resendText READ resendText NOTIFY resendChanged)
    Q_PROPERTY(QString tunnelExplanation READ tunnelExplanation CONSTANT)
    Q_PROPERTY(QString tunnelButtonText READ tunnelButtonText NOTIFY tunnelChanged)
    Q_PROPERTY(bool tunnelButtonEnabled READ tunnelButtonEnabled NOTIFY tunnelChanged)
    Q_PROPERTY(QString tunnelError READ tunnelError NOTIFY tunnelChanged)
    Q_PROPERTY(bool tunnelStarting READ tunnelStarting NOTIFY tunnelChanged)
    Q_PROPERTY(bool tunnelActive READ tunnelActive NOTIFY tunnelChanged)
    Q_PROPERTY(int tunnelSecondsLeft READ tunnelSecondsLeft NOTIFY tunnelChanged)

public:
    static constexpr int kResendSeconds = 60;

    explicit TelegramCodeViewModel(QObject *parent = nullptr);
    ~TelegramCodeViewModel() override;

    QString username() const { return m_username; }
    void setUsername(const QString &username);
    QString explanation() const;
    int resendSeconds() const { return m_resendSeconds; }
    bool canResend() const { return m_resendSeconds == 0; }
    QString resendText() const;
    QString tunnelExplanation() const;
    QString tunnelButtonText() const;
    bool tunnelButtonEnabled() const;
    QString tunnelError() const;
    bool tunnelStarting() const;
    bool tunnelActive() const;
    int tunnelSecondsLeft() const;

    Q_INVOKABLE void resend();
    Q_INVOKABLE void toggleTunnel();

    // The tunnel of this screen (made on first use); for tests.
    TelegramLoginTunnel *tunnel() const { return m_tunnel.get(); }
    // One step of the resend countdown, a second; tests shorten it.
    void setResendTickInterval(std::chrono::milliseconds interval);

signals:
    void usernameChanged();
    void explanationChanged();
    void resendChanged();
    void tunnelChanged();

protected:
    void startVerification(const QString &code) override;

private:
    void ensureTunnel();
    void tickResend();
    void setResendSeconds(int seconds);
    QCoro::Task<void> runVerify(QString username, QString code);
    QCoro::Task<void> runResend(QString username);

    QString m_username;
    int m_resendSeconds = kResendSeconds;
    QTimer *m_resendTimer = nullptr;
    std::shared_ptr<TelegramLoginTunnel> m_tunnel;
};

}  // namespace corvane
