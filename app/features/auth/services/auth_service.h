#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace corvane {

class HttpClient;
class HttpError;
struct HttpResponse;
class JsonObject;
class JsonValue;

// Every sign-in related request of the service API. HTTP failures of the
// sign-in operations become AuthException with a ready-to-show message chosen
// by the kind of operation, the status code and the server's error text.
class AuthService {
public:
    // The kinds of operation, used only to choose a failure message.
    enum class AuthOp {
        login,
        register_,
        verify,
        forgotRequest,
        forgotReset,
        telegramRequest,
        telegramVerify
    };

    explicit AuthService(std::shared_ptr<HttpClient> client);

    // Each returns the "access_token" of the answer; an answer without a
    // non-empty string token fails with an error that is not an AuthException.
    QCoro::Task<QString> emailLogin(QString email, QString password);
    QCoro::Task<QString> emailRegister(QString email, QString firstName, QString password);
    QCoro::Task<QString> verifyEmailCode(QString code, std::optional<QString> deviceId,
                                         QString email);
    QCoro::Task<> requestPasswordResetOtp(QString email);
    QCoro::Task<> resetPasswordByOtp(QString code, QString email, QString newPassword);
    QCoro::Task<> requestTelegramCode(QString telegramUsername);
    QCoro::Task<QString> verifyTelegramCode(QString code, QString telegramUsername);

    // Registers this computer as one of the account's devices. Raises
    // DeviceLimitException on 403; every other HTTP failure counts as done.
    QCoro::Task<> registerCurrentDevice(std::optional<QString> fingerprint);

    // The error text of a decoded error body: "detail" (a string, or the
    // first element of a list), else "message", else empty.
    static QString extractDetail(const JsonValue &body);
    // The message shown for an HTTP failure of the given kind of operation.
    static QString mapHttpError(const HttpError &error, AuthOp op);

private:
    // Runs one sign-in request; its HTTP failures become AuthException with
    // the message for op, any other failure passes unchanged.
    static QCoro::Task<HttpResponse> call(AuthOp op, QCoro::Task<HttpResponse> request);
    QCoro::Task<QString> postForToken(AuthOp op, QString path, JsonObject body);
    QCoro::Task<> postIgnoringAnswer(AuthOp op, QString path, JsonObject body);

    std::shared_ptr<HttpClient> m_client;
};

}  // namespace corvane
