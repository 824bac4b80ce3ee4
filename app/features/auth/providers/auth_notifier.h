#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include "core/container/provider_container.h"

namespace corvane {

// Progress of the last sign-in operation: idle or done (data), running
// (loading), or failed (error, with the failure whose display text the
// screens show).
struct AuthStatus {
    enum class Kind { data, loading, error };
    Kind kind = Kind::data;
    std::exception_ptr error;

    bool isLoading() const { return kind == Kind::loading; }
    bool hasError() const { return kind == Kind::error; }
    QString errorText() const;
    bool operator==(const AuthStatus &other) const {
        return kind == other.kind && error == other.error;
    }
};

// Runs the sign-in operations for the screens. Each operation is one guarded
// step: loading, then data when the request and everything after it
// completed, or error with the first failure. The operations never fail to
// their caller: await them, then read state().
//
// One operation at a time: an operation asked for while another one runs is
// ignored (it returns at once, sends nothing and leaves the state alone), so
// a button pressed twice or an auto-submitted code cannot sign in twice.
class AuthNotifier : public Notifier<AuthStatus> {
    Q_OBJECT

public:
    QCoro::Task<> emailLogin(QString email, QString password);
    // Creates the account; the returned token is dropped, the user goes on
    // with the e-mail code.
    QCoro::Task<> emailRegister(QString email, QString password, QString firstName);
    QCoro::Task<> verifyEmailCode(QString email, QString code, std::optional<QString> deviceId);
    QCoro::Task<> requestTelegramCode(QString telegramUsername);
    QCoro::Task<> verifyTelegramCode(QString telegramUsername, QString code);
    // Removes the session keys and invalidates everything of the account;
    // does not change this notifier's state.
    QCoro::Task<> logout();

    // True while a sign-in operation runs (new ones are ignored meanwhile).
    bool inFlight() const { return m_inFlight; }

    // Stores the token and makes every reader of the account start over.
    static QCoro::Task<> saveToken(Ref ref, QString token);
    static void invalidateAccount(Ref ref);
    // Registers the device; a device-limit refusal is swallowed.
    static QCoro::Task<> registerDeviceOrRollback(Ref ref, std::optional<QString> fingerprint);

protected:
    AuthStatus build() override { return AuthStatus{}; }

private:
    // One sign-in step: the service call and what follows its success.
    using Operation = std::function<QCoro::Task<>(Ref)>;
    // Runs operation as one guarded step: loading, then data or error.
    QCoro::Task<> guarded(Operation operation);

    bool m_inFlight = false;
};

extern const NotifierProvider<AuthNotifier> authNotifierProvider;

}  // namespace corvane
