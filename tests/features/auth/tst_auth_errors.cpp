// Failure messages of the sign-in requests.
#include <QTest>

#include "core/http/http_error.h"
#include "core/json/ordered_json.h"
#include "features/auth/services/auth_service.h"

using namespace corvane;
using Op = AuthService::AuthOp;

// Registers both enum types with the meta-type system so QTest data columns can carry them through
// addColumn and QFETCH.
Q_DECLARE_METATYPE(corvane::AuthService::AuthOp)
Q_DECLARE_METATYPE(corvane::HttpErrorKind)

namespace {
// Shared expected messages, used where several rows map to the same text; one-off messages are
// written inline in their rows.
const QString kNoAnswer = "Сервер не отвечает. Проверь интернет и попробуй ещё раз.";
const QString kTooMany = "Слишком много попыток. Подожди минуту и попробуй снова.";
const QString kServerDown = "Сервер временно недоступен. Попробуй позже.";
const QString kGeneral = "Не удалось выполнить запрос. Попробуй ещё раз.";
const QString kWrongLogin = "Неверный email или пароль.";
const QString kEmailTaken = "Этот email уже зарегистрирован.";
const QString kBadPassword = "Пароль не подходит. Минимум 8 символов.";
const QString kBadEmail = "Введи корректный email.";
const QString kCheckInput = "Проверь введённые данные.";
const QString kCodeExpired = "Код истёк. Запроси новый.";
const QString kCodeUsed = "Код уже использован. Запроси новый.";
const QString kWrongCode = "Неверный код подтверждения.";
}  // namespace

class AuthErrorsTest : public QObject {
    Q_OBJECT

private slots:
    void extractDetail_data() {
        // An empty body stands for "no JSON at all"; the test then passes a default JsonValue
        // instead of parsing empty text.
        QTest::addColumn<QByteArray>("body");  // JSON text; empty for no body
        QTest::addColumn<QString>("expected");
        // A string detail is returned as it is.
        QTest::newRow("detail string")
            << QByteArray("{\"detail\":\"User exists\"}") << "User exists";
        // For a detail list only the first element counts; an object element comes back as its
        // compact JSON text, so later elements such as {"x":1} are ignored.
        QTest::newRow("detail list of objects")
            << QByteArray("{\"detail\":[{\"loc\":[\"body\",\"email\"],\"msg\":\"bad\"},{\"x\":1}]}")
            << "{\"loc\":[\"body\",\"email\"],\"msg\":\"bad\"}";
        QTest::newRow("detail list of texts")
            << QByteArray("{\"detail\":[\"first\",\"second\"]}") << "first";
        // An empty detail list, or a detail that is an object, yields nothing, so the top-level
        // "message" is used instead.
        QTest::newRow("empty list falls to message")
            << QByteArray("{\"detail\":[],\"message\":\"m\"}") << "m";
        QTest::newRow("detail object falls to message")
            << QByteArray("{\"detail\":{\"a\":1},\"message\":\"m\"}") << "m";
        // A detail that is neither text nor list, with no "message" beside it, gives an empty
        // string rather than its number as text.
        QTest::newRow("nothing usable") << QByteArray("{\"detail\":5}") << "";
        // A whole body that is a JSON string is itself the detail; a number or list as the whole
        // body gives nothing.
        QTest::newRow("string body") << QByteArray("\"plain text\"") << "plain text";
        QTest::newRow("number body") << QByteArray("42") << "";
        QTest::newRow("list body") << QByteArray("[\"a\"]") << "";
        QTest::newRow("no body") << QByteArray() << "";
    }

    void extractDetail() {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // Parsing is skipped for an empty body so the "no body" row checks extractDetail on a null
        // value.
        const JsonValue value = body.isEmpty() ? JsonValue() : parseJson(body);
        QCOMPARE(AuthService::extractDetail(value), expected);
    }

    void mapHttpError_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<HttpErrorKind>("kind");
        // Status 0 in a row means the error carries no status at all; mapHttpError builds it with
        // std::nullopt.
        QTest::addColumn<int>("status");  // 0: no response
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        using K = HttpErrorKind;
        const QByteArray none;

        // Connection, send and receive timeouts all give the same no-answer text whatever the
        // operation.
        QTest::newRow("connect timeout")
            << Op::login << K::ConnectionTimeout << 0 << none << kNoAnswer;
        QTest::newRow("send timeout") << Op::verify << K::SendTimeout << 0 << none << kNoAnswer;
        QTest::newRow("receive timeout")
            << Op::register_ << K::ReceiveTimeout << 0 << none << kNoAnswer;
        QTest::newRow("certificate") << Op::login << K::BadCertificate << 0 << none
                                     << QString("Проблема с сертификатом сервера.");
        QTest::newRow("cancel") << Op::login << K::Cancel << 0 << none
                                << QString("Запрос отменён.");
        QTest::newRow("connection error")
            << Op::telegramVerify << K::ConnectionError << 0 << none
            << QString("Нет соединения с сервером. Проверь интернет.");
        // Kind Unknown without a status falls through to the general message.
        QTest::newRow("unknown without response")
            << Op::login << K::Unknown << 0 << none << kGeneral;

        // Status 429 decides before the body: "email exists" would otherwise give kEmailTaken for
        // registration.
        QTest::newRow("429 wins") << Op::register_ << K::BadResponse << 429
                                  << QByteArray("{\"detail\":\"email exists\"}") << kTooMany;
        // 500 and 503 both give the server-down text, and the 503 row shows that the body's
        // "expired" is not consulted.
        QTest::newRow("500") << Op::login << K::BadResponse << 500 << none << kServerDown;
        QTest::newRow("503 wins") << Op::verify << K::BadResponse << 503
                                  << QByteArray("{\"detail\":\"expired\"}") << kServerDown;

        // addRow formats the row names, giving "login 400", "login 401" and so on; every one of
        // these statuses gives kWrongLogin for login, whatever the detail says.
        for (int status : {400, 401, 403, 422}) {
            QTest::addRow("login %d", status)
                << Op::login << K::BadResponse << status << QByteArray("{\"detail\":\"whatever\"}")
                << kWrongLogin;
        }
        // A login status outside that set, here 404, gives the general message.
        QTest::newRow("login 404") << Op::login << K::BadResponse << 404 << none << kGeneral;

        // For registration, status 409 alone means the e-mail is taken, with no body needed.
        QTest::newRow("register 409")
            << Op::register_ << K::BadResponse << 409 << none << kEmailTaken;
        // Detail words are matched regardless of case, so "EXISTS" counts the same as "exists".
        QTest::newRow("register exists")
            << Op::register_ << K::BadResponse << 422
            << QByteArray("{\"detail\":\"User already EXISTS\"}") << kEmailTaken;
        QTest::newRow("register taken") << Op::register_ << K::BadResponse << 400
                                        << QByteArray("{\"detail\":\"taken\"}") << kEmailTaken;
        // The "registered" text wins even though "password" also appears, so the taken check is
        // made before the password check.
        QTest::newRow("register email registered password")
            << Op::register_ << K::BadResponse << 400
            << QByteArray("{\"detail\":\"password for registered email\"}") << kEmailTaken;
        // "Password" wins over "email" in the same text, so the password check comes before the
        // e-mail check.
        QTest::newRow("register password")
            << Op::register_ << K::BadResponse << 422
            << QByteArray("{\"detail\":\"Password too short for email\"}") << kBadPassword;
        // The list's first object becomes JSON text whose "loc" contains "email", which is enough
        // to choose kBadEmail.
        QTest::newRow("register email from list")
            << Op::register_ << K::BadResponse << 400
            << QByteArray(
                   "{\"detail\":[{\"loc\":[\"body\",\"email\"],\"msg\":\"value is not valid\"}]}")
            << kBadEmail;
        // With no detail, the top-level "message" is matched in the same way as a detail.
        QTest::newRow("register message fallback")
            << Op::register_ << K::BadResponse << 422 << QByteArray("{\"message\":\"Bad EMAIL\"}")
            << kBadEmail;
        // A registration detail that matches no word gives kCheckInput; a 404 still gives the
        // general text.
        QTest::newRow("register other") << Op::register_ << K::BadResponse << 400
                                        << QByteArray("{\"detail\":\"nope\"}") << kCheckInput;
        QTest::newRow("register 404") << Op::register_ << K::BadResponse << 404 << none << kGeneral;

        QTest::newRow("verify expired capitals")
            << Op::verify << K::BadResponse << 400 << QByteArray("{\"detail\":\"Code EXPIRED\"}")
            << kCodeExpired;
        QTest::newRow("verify used") << Op::verify << K::BadResponse << 422
                                     << QByteArray("{\"detail\":\"already used\"}") << kCodeUsed;
        // A verify error with no recognised word gives kWrongCode; 404 and 410 have their own
        // texts even with no body.
        QTest::newRow("verify other") << Op::verify << K::BadResponse << 400 << none << kWrongCode;
        QTest::newRow("verify 404") << Op::verify << K::BadResponse << 404 << none
                                    << QString("Код не найден. Запроси новый.");
        QTest::newRow("verify 410 no body")
            << Op::verify << K::BadResponse << 410 << none << kCodeExpired;

        // The password reset uses the same expired and used checks, but its own fallback text.
        QTest::newRow("reset expired") << Op::forgotReset << K::BadResponse << 400
                                       << QByteArray("{\"detail\":\"expired\"}") << kCodeExpired;
        QTest::newRow("reset used") << Op::forgotReset << K::BadResponse << 400
                                    << QByteArray("{\"detail\":\"used\"}") << kCodeUsed;
        QTest::newRow("reset password")
            << Op::forgotReset << K::BadResponse << 422
            << QByteArray("{\"detail\":\"weak password\"}") << kBadPassword;
        QTest::newRow("reset other")
            << Op::forgotReset << K::BadResponse << 400 << QByteArray("{\"detail\":\"bad\"}")
            << QString("Неверный или просроченный код.");
        // Requesting a reset code has no specific messages: both 404 and 400 give the general
        // text.
        QTest::newRow("forgot request 404")
            << Op::forgotRequest << K::BadResponse << 404 << none << kGeneral;
        QTest::newRow("forgot request 400")
            << Op::forgotRequest << K::BadResponse << 400 << none << kGeneral;

        // For a Telegram code request, 404 and 422 each have their own text without a body.
        QTest::newRow("telegram request 404")
            << Op::telegramRequest << K::BadResponse << 404 << none
            << QString("Не нашёл такой Telegram. Сначала напиши боту /start.");
        QTest::newRow("telegram request 422") << Op::telegramRequest << K::BadResponse << 422
                                              << none << QString("Неверный username Telegram.");
        // The body here is a plain JSON string, which becomes the detail and is matched for
        // "expired".
        QTest::newRow("telegram verify expired") << Op::telegramVerify << K::BadResponse << 400
                                                 << QByteArray("\"Expired code\"") << kCodeExpired;
        QTest::newRow("telegram verify other")
            << Op::telegramVerify << K::BadResponse << 422 << none << kWrongCode;
        // 401 is not among the Telegram verify statuses that give kWrongCode, so it falls to the
        // general text.
        QTest::newRow("telegram verify 401")
            << Op::telegramVerify << K::BadResponse << 401 << none << kGeneral;
        // The status is used even when the kind is Unknown, so a 422 still reads as wrong login.
        QTest::newRow("unknown kind with 422 body")
            << Op::login << K::Unknown << 422 << none << kWrongLogin;
    }

    void mapHttpError() {
        QFETCH(Op, op);
        QFETCH(HttpErrorKind, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        const JsonValue value = body.isEmpty() ? JsonValue() : parseJson(body);
        // The message text is irrelevant to the mapping; only kind, status and body vary across
        // the rows.
        const HttpError error(kind, QStringLiteral("test"),
                              status == 0 ? std::nullopt : std::optional<int>(status), value);
        QCOMPARE(AuthService::mapHttpError(error, op), expected);
    }
};

QTEST_GUILESS_MAIN(AuthErrorsTest)
#include "tst_auth_errors.moc"
