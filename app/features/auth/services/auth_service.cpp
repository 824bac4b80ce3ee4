/*
 * Wraps the authentication HTTP endpoints. Each public method builds a JSON body and posts it
 * through the shared HttpClient. call() turns any HttpError into an AuthException whose text
 * mapHttpError picks for the operation. postForToken also requires an access token in the answer,
 * while postIgnoringAnswer only awaits success. Device registration bypasses call(), so only a 403
 * reaches the caller, as a DeviceLimitException, and every other failure is dropped.
 */
#include "features/auth/services/auth_service.h"

#include "core/http/http_client.h"
#include "core/http/http_error.h"
#include "core/json/ordered_json.h"
#include "features/auth/models/auth_exception.h"

namespace corvane {
namespace {

// Fixed messages shown to the user as they are, without translation. mapHttpError picks one per
// failure, and registerCurrentDevice uses kDeviceLimit when the service sends no message of its
// own.
const QString kNoAnswer =
    QStringLiteral("Сервер не отвечает. Проверь интернет и попробуй ещё раз.");
const QString kBadCertificate = QStringLiteral("Проблема с сертификатом сервера.");
const QString kCancelled = QStringLiteral("Запрос отменён.");
const QString kNoConnection = QStringLiteral("Нет соединения с сервером. Проверь интернет.");
const QString kTooMany = QStringLiteral("Слишком много попыток. Подожди минуту и попробуй снова.");
const QString kServerDown = QStringLiteral("Сервер временно недоступен. Попробуй позже.");
const QString kWrongLogin = QStringLiteral("Неверный email или пароль.");
const QString kEmailTaken = QStringLiteral("Этот email уже зарегистрирован.");
const QString kBadPassword = QStringLiteral("Пароль не подходит. Минимум 8 символов.");
const QString kBadEmail = QStringLiteral("Введи корректный email.");
const QString kCheckInput = QStringLiteral("Проверь введённые данные.");
const QString kCodeExpired = QStringLiteral("Код истёк. Запроси новый.");
const QString kCodeUsed = QStringLiteral("Код уже использован. Запроси новый.");
const QString kWrongCode = QStringLiteral("Неверный код подтверждения.");
const QString kCodeNotFound = QStringLiteral("Код не найден. Запроси новый.");
const QString kWrongOrExpiredCode = QStringLiteral("Неверный или просроченный код.");
const QString kTelegramNotFound =
    QStringLiteral("Не нашёл такой Telegram. Сначала напиши боту /start.");
const QString kBadTelegram = QStringLiteral("Неверный username Telegram.");
const QString kGeneral = QStringLiteral("Не удалось выполнить запрос. Попробуй ещё раз.");
const QString kDeviceLimit = QStringLiteral(
    "Превышен лимит устройств. Отзови одно из устройств в Личном Кабинете или повысь тариф.");

// Status codes treated as bad input; the operations then look at the detail text to narrow the
// message.
bool isValidation(int status) {
    return status == 400 || status == 422;
}

// A plain substring test per needle in order. Callers pass a lowercased text, so the needles must
// be lowercase too.
bool containsAny(const QString &text, std::initializer_list<const char *> needles) {
    for (const char *needle : needles) {
        if (text.contains(QLatin1String(needle))) {
            return true;
        }
    }
    return false;
}

// The text form of one element of a "detail" list: a text as it is, anything
// else as its JSON.
QString textForm(const JsonValue &value) {
    if (value.isString()) {
        return value.toString();
    }
    // An object element, for example, comes back as its compact JSON text, so later substring
    // tests still see the words inside it.
    return QString::fromUtf8(toCompactJson(value));
}

QString tokenFrom(const JsonValue &answer) {
    const JsonValue &token = answer.toObject().value(QStringLiteral("access_token"));
    // An empty token string counts as missing too.
    if (!answer.isObject() || !token.isString() || token.toString().isEmpty()) {
        // Not a sign-in failure of the user's making: the service answered
        // something we cannot use.
        throw FormatError(QStringLiteral("The sign-in answer carries no access token"));
    }
    return token.toString();
}

}  // namespace

AuthService::AuthService(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

// Looks for the service's explanation in order: a "detail" string, then the first element of a
// non-empty "detail" list, then a "message" string. An empty list falls through to "message". A
// body that is a bare JSON string is used whole. Anything else gives an empty text, which matches
// no keyword in mapHttpError.
QString AuthService::extractDetail(const JsonValue &body) {
    if (body.isObject()) {
        const JsonObject &object = body.toObject();
        const JsonValue &detail = object.value(QStringLiteral("detail"));
        if (detail.isString()) {
            return detail.toString();
        }
        if (detail.isArray() && !detail.toArray().empty()) {
            return textForm(detail.toArray().front());
        }
        const JsonValue &message = object.value(QStringLiteral("message"));
        if (message.isString()) {
            return message.toString();
        }
        return QString();
    }
    if (body.isString()) {
        return body.toString();
    }
    return QString();
}

QString AuthService::mapHttpError(const HttpError &error, AuthOp op) {
    // Transport failures are mapped by kind alone; only BadResponse and Unknown go on to the
    // status code and body.
    switch (error.kind()) {
        case HttpErrorKind::ConnectionTimeout:
        case HttpErrorKind::SendTimeout:
        case HttpErrorKind::ReceiveTimeout:
            return kNoAnswer;
        case HttpErrorKind::BadCertificate:
            return kBadCertificate;
        case HttpErrorKind::Cancel:
            return kCancelled;
        case HttpErrorKind::ConnectionError:
            return kNoConnection;
        case HttpErrorKind::BadResponse:
        case HttpErrorKind::Unknown:
            break;
    }

    // A missing status becomes 0, which matches no rule below and ends in kGeneral.
    const int status = error.statusCode().value_or(0);
    // Lowercased once so that every keyword test below ignores case.
    const QString detail = extractDetail(error.body()).toLower();
    // Rate limiting and server errors take precedence over every operation-specific rule.
    if (status == 429) {
        return kTooMany;
    }
    if (status >= 500) {
        return kServerDown;
    }
    switch (op) {
        case AuthOp::login:
            // A wrong login and a malformed or refused one get the same message.
            if (status == 400 || status == 401 || status == 403 || status == 422) {
                return kWrongLogin;
            }
            break;
        case AuthOp::register_:
            // A 409 means taken outright. For 400/422 the detail decides, and the order of the
            // tests matters: "Email already registered" lowercases to contain "registered" and
            // gives kEmailTaken before the "email" test could give kBadEmail.
            if (status == 409) {
                return kEmailTaken;
            }
            if (isValidation(status)) {
                if (containsAny(detail, {"exist", "registered", "taken"}))
                    return kEmailTaken;
                if (detail.contains(QLatin1String("password")))
                    return kBadPassword;
                if (detail.contains(QLatin1String("email")))
                    return kBadEmail;
                return kCheckInput;
            }
            break;
        case AuthOp::verify:
            if (isValidation(status)) {
                // The stem "expir" matches both "expired" and "expiry". It is tested before
                // "used", so a detail mentioning both gives the expiry message.
                if (detail.contains(QLatin1String("expir")))
                    return kCodeExpired;
                if (detail.contains(QLatin1String("used")))
                    return kCodeUsed;
                return kWrongCode;
            }
            if (status == 404)
                return kCodeNotFound;
            if (status == 410)
                return kCodeExpired;
            break;
        // The same code checks as verify plus a password rule, with a combined wrong-or-expired
        // message as the fallback.
        case AuthOp::forgotReset:
            if (isValidation(status)) {
                if (detail.contains(QLatin1String("expir")))
                    return kCodeExpired;
                if (detail.contains(QLatin1String("used")))
                    return kCodeUsed;
                if (detail.contains(QLatin1String("password")))
                    return kBadPassword;
                return kWrongOrExpiredCode;
            }
            break;
        case AuthOp::telegramRequest:
            // A 404 gets the message telling the user to message the bot first; any other bad
            // input counts as a bad username.
            if (status == 404)
                return kTelegramNotFound;
            if (isValidation(status))
                return kBadTelegram;
            break;
        case AuthOp::telegramVerify:
            if (isValidation(status)) {
                if (detail.contains(QLatin1String("expir")))
                    return kCodeExpired;
                return kWrongCode;
            }
            break;
        case AuthOp::forgotRequest:
            // Apart from 429 and 5xx, no status gets a specific message for this operation.
            break;
    }
    return kGeneral;
}

QCoro::Task<HttpResponse> AuthService::call(AuthOp op, QCoro::Task<HttpResponse> request) {
    try {
        // Only HttpError is translated here; any other exception passes through unchanged.
        co_return co_await std::move(request);
    } catch (const HttpError &error) {
        throw AuthException(mapHttpError(error, op));
    }
}

QCoro::Task<QString> AuthService::postForToken(AuthOp op, QString path, JsonObject body) {
    // The client is copied into a local so the shared pointer stays held across the await.
    std::shared_ptr<HttpClient> client = m_client;
    const HttpResponse response = co_await call(op, client->post(path, JsonValue(std::move(body))));
    // A successful answer without a usable token throws FormatError, not AuthException.
    co_return tokenFrom(response.data);
}

QCoro::Task<> AuthService::postIgnoringAnswer(AuthOp op, QString path, JsonObject body) {
    std::shared_ptr<HttpClient> client = m_client;
    co_await call(op, client->post(path, JsonValue(std::move(body))));
}

QCoro::Task<QString> AuthService::emailLogin(QString email, QString password) {
    return postForToken(AuthOp::login, QStringLiteral("/auth/email/login"),
                        JsonObject{{"email", email}, {"password", password}});
}

QCoro::Task<QString> AuthService::emailRegister(QString email, QString firstName,
                                                QString password) {
    return postForToken(
        AuthOp::register_, QStringLiteral("/auth/email/register"),
        JsonObject{{"email", email}, {"password", password}, {"first_name", firstName}});
}

QCoro::Task<QString> AuthService::verifyEmailCode(QString code, std::optional<QString> deviceId,
                                                  QString email) {
    JsonObject body{{"email", email}, {"code", code}};
    if (deviceId && !deviceId->isEmpty()) {
        body.set(QStringLiteral("device_id"), *deviceId);
    }
    return postForToken(AuthOp::verify, QStringLiteral("/auth/email/verify"), std::move(body));
}

QCoro::Task<> AuthService::requestPasswordResetOtp(QString email) {
    return postIgnoringAnswer(AuthOp::forgotRequest, QStringLiteral("/auth/email/forgot-otp"),
                              JsonObject{{"email", email}});
}

QCoro::Task<> AuthService::resetPasswordByOtp(QString code, QString email, QString newPassword) {
    return postIgnoringAnswer(
        AuthOp::forgotReset, QStringLiteral("/auth/email/reset-otp"),
        JsonObject{{"email", email}, {"code", code}, {"new_password", newPassword}});
}

QCoro::Task<> AuthService::requestTelegramCode(QString telegramUsername) {
    return postIgnoringAnswer(AuthOp::telegramRequest,
                              QStringLiteral("/auth/telegram/request-code"),
                              JsonObject{{"telegram_username", telegramUsername}});
}

QCoro::Task<QString> AuthService::verifyTelegramCode(QString code, QString telegramUsername) {
    return postForToken(AuthOp::telegramVerify, QStringLiteral("/auth/telegram/verify-code"),
                        JsonObject{{"telegram_username", telegramUsername}, {"code", code}});
}

QCoro::Task<> AuthService::registerCurrentDevice(std::optional<QString> fingerprint) {
    std::shared_ptr<HttpClient> client = m_client;
    // Name and platform are fixed for every device; the fingerprint is added only when present and
    // non-empty.
    JsonObject body{{"name", "Windows PC"}, {"platform", "windows"}};
    if (fingerprint && !fingerprint->isEmpty()) {
        body.set(QStringLiteral("fingerprint"), *fingerprint);
    }
    try {
        co_await client->post(QStringLiteral("/devices/register"), JsonValue(std::move(body)));
    } catch (const HttpError &error) {
        // The comparison is made on the optional, so a missing status also counts as not 403 and
        // is swallowed.
        if (error.statusCode() != 403) {
            // Any other failure counts as done: registration must never keep
            // a user from signing in.
            co_return;
        }
        // The default text is used unless the body is an object whose "detail" is an object with a
        // string "message", such as {"detail": {"message": "..."}}; that text is then passed on as
        // it is.
        QString message = kDeviceLimit;
        const JsonValue &detail = error.body().toObject().value(QStringLiteral("detail"));
        if (error.body().isObject() && detail.isObject()) {
            const JsonValue &text = detail.toObject().value(QStringLiteral("message"));
            if (text.isString()) {
                message = text.toString();
            }
        }
        throw DeviceLimitException(message);
    }
}

}  // namespace corvane
