// The rules of the account screens as tables: the plan label and badge, the
// plan cards, the promo field and the promo texts, the referral and partner
// figures, the binding sheets' checks and the Telegram row.
#include <QTest>

#include "core/http/http_error.h"
#include "features/plans/models/plan_rules.h"
#include "features/profile/models/profile_rules.h"
#include "features/referral/models/referral_rules.h"

using namespace corvane;

namespace {

const QDateTime kNow = QDateTime(QDate(2026, 12, 17), QTime(12, 0), Qt::UTC);

// Builds the subscription argument from the table columns. An empty status stands for "no
// subscription" and gives nullopt, so a row can express absence without a separate flag.
std::optional<SubscriptionModel> subscription(const QString &status, double daysLeft,
                                              std::optional<QString> plan) {
    if (status.isEmpty()) {
        return std::nullopt;
    }
    SubscriptionModel model;
    model.status = status;
    // daysLeft may be fractional: 3.5 becomes 302400 seconds after kNow, and -0.5 puts the expiry
    // 12 hours before kNow. The qint64 cast drops any sub-second remainder.
    model.expiresAt = kNow.addSecs(qint64(daysLeft * 86400));
    model.planName = std::move(plan);
    return model;
}

// Returns nullopt when present is false, so rows can test rules that must work with no loaded
// account. Otherwise it returns a fixed account with id 42 in which only the VIP flag varies.
std::optional<UserModel> user(bool present, bool vip) {
    if (!present) {
        return std::nullopt;
    }
    UserModel model;
    model.id = 42;
    model.firstName = QStringLiteral("Demo");
    model.isVipSecret = vip;
    return model;
}

// Wraps a refused HTTP answer as an exception_ptr, the form in which the rules receive failures.
// An empty body leaves the decoded payload as a default JsonValue instead of parsing an empty
// document.
std::exception_ptr httpFailure(int status, const QByteArray &body) {
    const JsonValue decoded = body.isEmpty() ? JsonValue() : parseJson(body);
    return std::make_exception_ptr(
        HttpError(HttpErrorKind::BadResponse, QStringLiteral("refused"), status, decoded));
}

JsonObject object(const QByteArray &json) {
    return parseJson(json).toObject();
}

}  // namespace

class AccountRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Each row checks three outputs from one subscription: the label, the badge kind and the
    // buy/renew button text. VIP wins over any subscription for the label and the badge, but the
    // button follows the subscription alone. "trial" counts like "active", an expiry in the past
    // overrides an "active" status, and a missing user still gets a label from the subscription.
    void planLabelAndBadge_data() {
        QTest::addColumn<bool>("hasUser");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("daysLeft");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("badge");
        QTest::addColumn<QString>("button");

        // QTest columns hold the enum values as int, and planLabelAndBadge compares int(kind)
        // against them.
        const int vip = int(profile::BadgeKind::VipActive);
        const int active = int(profile::BadgeKind::Active);
        const int inactive = int(profile::BadgeKind::Inactive);
        QTest::newRow("VIP without a subscription")
            << true << true << QString() << 0.0 << QString() << "👑 VIP — unlimited" << vip
            << "Buy subscription";
        QTest::newRow("VIP with an active one")
            << true << true << "active" << 10.0 << "Year"
            << "👑 VIP — unlimited" << vip << "Renew subscription";
        // With no plan name the label falls back to "Pro". Fractional days are cut down to whole
        // days, so 3.5 shows as 3 and 6.2 as 6, never rounded up.
        QTest::newRow("active, no plan name, 3.5 days")
            << true << false << "active" << 3.5 << QString() << "Pro · 3 days left" << active
            << "Renew subscription";
        QTest::newRow("trial counts as active")
            << true << false << "trial" << 6.2 << "Trial"
            << "Trial · 6 days left" << active << "Renew subscription";
        // A plan name made only of spaces counts as missing and also reads "Pro".
        QTest::newRow("blank plan name reads Pro")
            << true << false << "active" << 1.0 << "  "
            << "Pro · 1 days left" << active << "Renew subscription";
        // The status string says active but the expiry is half a day before kNow. The label, badge
        // and button therefore all behave as if there were no subscription, showing 0 days.
        QTest::newRow("active status but expired")
            << true << false << "active" << -0.5 << "Month"
            << "Free plan · 0 days left" << inactive << "Buy subscription";
        // A status other than active or trial gives the inactive badge and 0 days, even with 5
        // days still left before the expiry.
        QTest::newRow("expired status")
            << true << false << "expired" << 5.0 << "Month"
            << "Free plan · 0 days left" << inactive << "Buy subscription";
        QTest::newRow("no subscription")
            << true << false << QString() << 0.0 << QString() << "Free plan · 0 days left"
            << inactive << "Buy subscription";
        // With no user, the label comes from the subscription alone: plan "Month" with 2.5 days
        // gives "Month · 2 days left". The badge is active because vip is false.
        QTest::newRow("no user, active subscription")
            << false << false << "active" << 2.5 << "Month"
            << "Month · 2 days left" << active << "Renew subscription";
    }
    void planLabelAndBadge() {
        QFETCH(bool, hasUser);
        QFETCH(bool, vip);
        QFETCH(QString, status);
        QFETCH(double, daysLeft);
        QFETCH(QString, plan);
        QFETCH(QString, label);
        QFETCH(int, badge);
        QFETCH(QString, button);
        // isNull tells QString() apart from a real string, so QString() means no plan name while "
        // " reaches the rule as a blank name.
        const auto sub = subscription(status, daysLeft,
                                      plan.isNull() ? std::nullopt : std::optional<QString>(plan));
        QCOMPARE(profile::planLabel(user(hasUser, vip), sub, kNow), label);
        // The badge takes the VIP flag directly rather than the user, so the "no user" row still
        // passes vip=false here.
        QCOMPARE(int(profile::subscriptionBadge(vip, sub, kNow).kind), badge);
        QCOMPARE(profile::subscriptionButtonText(sub, kNow), button);
    }

    // avatarLetter upper-cases the first letter, including Cyrillic, and falls back to "U" for an
    // empty name.
    void avatarAndEmail() {
        QCOMPARE(profile::avatarLetter(QStringLiteral("demo")), QStringLiteral("D"));
        QCOMPARE(profile::avatarLetter(QString()), QStringLiteral("U"));
        QCOMPARE(profile::avatarLetter(QStringLiteral("ёж")), QStringLiteral("Ё"));
        // The emoji takes two UTF-16 code units, and the expected result is the whole emoji. The
        // rule must therefore take the first code point, not the first QChar, or it would return
        // half a surrogate pair.
        QCOMPARE(profile::avatarLetter(QStringLiteral("😀x")), QStringLiteral("😀"));

        // One account is changed step by step: no email gives the bind prompt, an unverified email
        // gives the address with "not confirmed", and a verified one gives "confirmed". A missing
        // account also gives the bind prompt.
        auto account = user(true, false);
        QCOMPARE(profile::emailSubtitle(account), QStringLiteral("Привязать почту для входа"));
        account->email = QStringLiteral("a@b.c");
        QCOMPARE(profile::emailSubtitle(account), QStringLiteral("a@b.c · не подтверждена"));
        account->emailVerified = true;
        QCOMPARE(profile::emailSubtitle(account), QStringLiteral("a@b.c · подтверждена"));
        QCOMPARE(profile::emailSubtitle(std::nullopt), QStringLiteral("Привязать почту для входа"));
    }

    // Loading wins over a cached value, so the spinner stays during a reload, and an error also
    // wins over a cached value. Only after both does the status decide Bound or Unbound. Bound
    // shows "@username" when the record has one and a generic bound text otherwise. Loading rows
    // expect empty text and error rows a dash.
    void telegramRow_data() {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("hasError");
        QTest::addColumn<QByteArray>("status");  // empty: no value
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");

        const int loading = int(profile::TelegramRowState::Loading);
        const int error = int(profile::TelegramRowState::Error);
        const int bound = int(profile::TelegramRowState::Bound);
        const int unbound = int(profile::TelegramRowState::Unbound);
        QTest::newRow("first load") << true << false << QByteArray() << loading << QString();
        QTest::newRow("reload keeps the spinner")
            << true << false << QByteArray(R"({"bound": false})") << loading << QString();
        QTest::newRow("failed") << false << true << QByteArray() << error << "—";
        QTest::newRow("failed reload")
            << false << true << QByteArray(R"({"bound": true})") << error << "—";
        QTest::newRow("bound with a user name")
            << false << false
            << QByteArray(R"({"bound": true, "telegram": {"username": "corvane_demo"}})") << bound
            << "@corvane_demo";
        QTest::newRow("bound without a name")
            << false << false << QByteArray(R"({"bound": true})") << bound << "Привязан";
        QTest::newRow("not bound")
            << false << false << QByteArray(R"({"bound": false})") << unbound << "Не привязан";
    }
    void telegramRow() {
        QFETCH(bool, loading);
        QFETCH(bool, hasError);
        QFETCH(QByteArray, status);
        QFETCH(int, state);
        QFETCH(QString, text);
        std::optional<TelegramBindStatus> value;
        // An empty status column means no value at all. The optional then stays empty instead of
        // holding a status parsed from an empty object.
        if (!status.isEmpty()) {
            value = TelegramBindStatus::fromJson(object(status));
        }
        const profile::TelegramRow row = profile::telegramRow(loading, hasError, value);
        QCOMPARE(int(row.state), state);
        QCOMPARE(row.text, text);
    }

    // Only https links with a host and tg links are openable. Plain http, file, custom schemes,
    // javascript, https with an empty host and an empty URL are all refused.
    void bindingLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https bot link") << "https://t.me/corvanevpn_bot?start=bind_ab" << true;
        QTest::newRow("tg link") << "tg://resolve?domain=corvanevpn_bot&start=bind_ab" << true;
        QTest::newRow("plain http") << "http://t.me/corvanevpn_bot" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("custom scheme") << "ms-settings:network" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("https without host") << "https:///path" << false;
        QTest::newRow("empty") << "" << false;
    }
    void bindingLinks() {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        QCOMPARE(profile::isOpenableBindingLink(QUrl(link)), opens);
    }

    // An email needs exactly one @, something before it, a dot after it and no spaces. The code
    // must be exactly six ASCII digits: five digits, seven digits, a letter, an empty string and
    // six Arabic-Indic digits are all rejected. A check that accepts any Unicode digit would
    // wrongly pass the last row.
    void bindingChecks_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("emailValid");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("codeValid");
        QTest::newRow("good") << "user@mail.example" << true << "123456" << true;
        QTest::newRow("no dot after @") << "user@mail" << false << "12345" << false;
        QTest::newRow("space inside") << "us er@mail.ru" << false << "12345a" << false;
        QTest::newRow("two @") << "a@b@c.d" << false << "1234567" << false;
        QTest::newRow("nothing before @") << "@mail.ru" << false << "" << false;
        QTest::newRow("arabic digits are not the code")
            << "x@y.z" << true << QString::fromUtf8("١٢٣٤٥٦") << false;
    }
    void bindingChecks() {
        QFETCH(QString, email);
        QFETCH(bool, emailValid);
        QFETCH(QString, code);
        QFETCH(bool, codeValid);
        QCOMPARE(profile::isValidBindingEmail(email), emailValid);
        QCOMPARE(profile::isValidBindingCode(code), codeValid);
    }

    // The status column chooses which failure bindingErrors builds. A positive value gives an HTTP
    // BadResponse with that status and no body, -1 gives a connection error with no status, and 0
    // gives a plain std::runtime_error. 400 and 422 share the "check email and code" text, and 500
    // shares the server text with a missing answer.
    void bindingErrors_data() {
        QTest::addColumn<int>("status");  // 0: not an HTTP failure; -1: no answer
        QTest::addColumn<QString>("text");
        const QString check = QStringLiteral("Проверь почту и код. Если код истёк, запроси новый.");
        const QString server = QStringLiteral("Не удалось связаться с сервером. Повтори попытку.");
        QTest::newRow("400") << 400 << check;
        QTest::newRow("422") << 422 << check;
        QTest::newRow("409") << 409
                             << "Эта почта уже связана с другим аккаунтом. Обратись в поддержку.";
        QTest::newRow("429") << 429 << "Слишком много попыток. Попробуй позже.";
        QTest::newRow("500") << 500 << server;
        QTest::newRow("no answer") << -1 << server;
        QTest::newRow("other failure") << 0 << "Не удалось подтвердить почту. Повтори попытку.";
    }
    void bindingErrors() {
        QFETCH(int, status);
        QFETCH(QString, text);
        std::exception_ptr failure;
        if (status > 0) {
            failure = httpFailure(status, QByteArray());
        } else if (status < 0) {
            failure = std::make_exception_ptr(
                HttpError(HttpErrorKind::ConnectionError, QStringLiteral("refused")));
        } else {
            // The failure is not an HttpError, yet the rule must still return its generic
            // email-confirmation text rather than rethrow.
            failure = std::make_exception_ptr(std::runtime_error("broken"));
        }
        QCOMPARE(profile::emailBindingErrorText(failure), text);
    }

    // Each row parses one plan from JSON and checks four rules. listedPlans drops a zero price.
    // isPopularPlan matches "standard" ignoring case and surrounding spaces, but not "Standard
    // plus". priceText rounds to whole rubles with a half rounding up (199.5→200, 99.49→99) and
    // accepts a price sent as text. planLine uses 1 device when max_devices is absent.
    void planCards_data() {
        QTest::addColumn<QByteArray>("plan");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("popular");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("line");
        QTest::newRow("text price 199.00")
            << QByteArray(
                   R"({"id": 1, "name": "Month", "duration_days": 30, "price": "199.00", "max_devices": 3})")
            << true << false << "199₽"
            << "30 days · 3 devices";
        // A price of 0 is left out of the list but still formats as "0₽", because the listing
        // filter and the price text are separate rules.
        QTest::newRow("price 0 is hidden")
            << QByteArray(R"({"id": 2, "name": "Trial", "duration_days": 7, "price": 0})") << false
            << false << "0₽"
            << "7 days · 1 devices";
        QTest::newRow("' Standard ' is popular")
            << QByteArray(R"({"id": 3, "name": " Standard ", "duration_days": 90, "price": 499})")
            << true << true << "499₽"
            << "90 days · 1 devices";
        QTest::newRow("a half rounds up")
            << QByteArray(R"({"id": 4, "name": "STANDARD", "duration_days": 30, "price": 199.5})")
            << true << true << "200₽"
            << "30 days · 1 devices";
        QTest::newRow("below a half rounds down")
            << QByteArray(
                   R"({"id": 5, "name": "Standard plus", "duration_days": 30, "price": 99.49})")
            << true << false << "99₽"
            << "30 days · 1 devices";
    }
    void planCards() {
        QFETCH(QByteArray, plan);
        QFETCH(bool, listed);
        QFETCH(bool, popular);
        QFETCH(QString, price);
        QFETCH(QString, line);
        const PlanModel model = PlanModel::fromJson(object(plan));
        // listedPlans gets a one-element list, so its size is 1 when the plan is kept and 0 when
        // it is filtered out.
        QCOMPARE(plans::listedPlans({model}).size(), listed ? 1 : 0);
        QCOMPARE(plans::isPopularPlan(model.name), popular);
        QCOMPARE(plans::priceText(model.price), price);
        QCOMPARE(plans::planLine(model), line);
    }

    // filterPromoCode keeps Latin letters, digits, underscore and dash, upper-cases the letters
    // and drops everything else, including spaces, newlines, Cyrillic and punctuation. The
    // 32-character cap applies after filtering: a leading space plus 33 'a' gives 32 'A', where
    // cutting first would leave 31.
    void promoFilter_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("code");
        QTest::newRow("lower case becomes capitals") << "welcome7"
                                                     << "WELCOME7";
        QTest::newRow("pasted with spaces") << "  WELCOME 7\n"
                                            << "WELCOME7";
        QTest::newRow("cyrillic dropped") << "ПРОМОcode"
                                          << "CODE";
        QTest::newRow("underscore and dash stay") << "a_b-c"
                                                  << "A_B-C";
        QTest::newRow("other signs dropped") << "sale#20!"
                                             << "SALE20";
        QTest::newRow("cut to 32")
            << QString(40, QLatin1Char('x')) << QString(32, QLatin1Char('X'));
        QTest::newRow("cut after filtering")
            << QString(" ") + QString(33, QLatin1Char('a')) << QString(32, QLatin1Char('A'));
        QTest::newRow("nothing allowed") << "   "
                                         << "";
    }
    void promoFilter() {
        QFETCH(QString, input);
        QFETCH(QString, code);
        QCOMPARE(plans::filterPromoCode(input), code);
    }

    // Null and whitespace-only input both give "enter a code", so "  " counts as empty rather than
    // as two characters. "AB" is too short and "ABC" is accepted, which makes three characters the
    // minimum.
    void promoFieldErrors() {
        QCOMPARE(plans::promoFieldError(QString()), std::optional<QString>("Введи промокод"));
        QCOMPARE(plans::promoFieldError(QStringLiteral("  ")),
                 std::optional<QString>("Введи промокод"));
        QCOMPARE(plans::promoFieldError(QStringLiteral("AB")),
                 std::optional<QString>("Слишком короткий код"));
        QCOMPARE(plans::promoFieldError(QStringLiteral("ABC")), std::nullopt);
    }

    // A known error_code inside an object detail maps to its own text, and any other error_code
    // shows the object's message. An object without a message, a body without detail, or an empty
    // list falls back to a text chosen by status (404, 409, 410). A string detail is shown as it
    // is, and a list shows the first entry's msg or its first string. An unmapped status with
    // nothing usable gives the caller's fallback.
    void promoErrors_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // Each row copies this template and puts its error_code in place of %1.
        // QByteArray::replace changes the copy in place and leaves the template untouched.
        const QByteArray coded = R"({"detail": {"error_code": "%1", "message": "msg"}})";
        QTest::newRow("user already used")
            << 409 << QByteArray(coded).replace("%1", "promo_user_already_used")
            << "Вы уже использовали этот промокод";
        QTest::newRow("device already used")
            << 409 << QByteArray(coded).replace("%1", "promo_device_already_used")
            << "Этот промокод уже был использован с этого устройства";
        QTest::newRow("conflict") << 409 << QByteArray(coded).replace("%1", "promo_conflict")
                                  << "Промокод уже использован";
        QTest::newRow("other code: its message")
            << 404 << QByteArray(coded).replace("%1", "promo_not_found") << "msg";
        QTest::newRow("object without a message: by status")
            << 410 << QByteArray(R"({"detail": {"error_code": "x"}})")
            << "Срок действия промокода истёк";
        QTest::newRow("detail text")
            << 400 << QByteArray(R"({"detail": "Bad code"})") << "Bad code";
        QTest::newRow("validation list")
            << 422 << QByteArray(R"({"detail": [{"loc": ["body", "code"], "msg": "too long"}]})")
            << "too long";
        QTest::newRow("list of texts")
            << 422 << QByteArray(R"({"detail": ["first", "second"]})") << "first";
        // An empty detail list with 409 gives the status text, which differs from the text for the
        // promo_conflict code under the same status.
        QTest::newRow("empty list: by status")
            << 409 << QByteArray(R"({"detail": []})") << "Этот промокод уже использован";
        QTest::newRow("404 without body") << 404 << QByteArray() << "Промокод не найден";
        // The "error" key is not read, so 410 gives the expired text from the status alone.
        QTest::newRow("410") << 410 << QByteArray(R"({"error": "gone"})")
                             << "Срок действия промокода истёк";
        QTest::newRow("500: fallback") << 500 << QByteArray() << "fallback";
    }
    void promoErrors() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QCOMPARE(plans::promoErrorText(httpFailure(status, body), QStringLiteral("fallback")),
                 text);
    }

    // A failure that is not an HttpError, here a FormatError, bypasses both the promo texts and
    // the fallback and is shown exactly as errorDisplayText shows it.
    void promoErrorOfAnotherKind() {
        const auto failure = std::make_exception_ptr(FormatError(QStringLiteral("bad shape")));
        QCOMPARE(plans::promoErrorText(failure, QStringLiteral("fallback")),
                 errorDisplayText(failure));
    }

    // promoDays reads bonus_days, or days when bonus_days is absent or null, and accepts both
    // numbers and numeric text. Zero counts as no line, whether written as 0 or as "0". The
    // success text prefers the days, then the discount from discount_pct, then the generic
    // "applied" text. A fractional discount keeps its decimals, so 12.5 shows as 12.5.
    void promoTexts_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("success");
        QTest::addColumn<QString>("days");     // empty: no line
        QTest::addColumn<QString>("percent");  // empty: no line
        QTest::newRow("bonus days")
            << QByteArray(R"({"bonus_days": 7})") << "+7 дней добавлено к подписке"
            << "7"
            << "";
        QTest::newRow("days fallback key")
            << QByteArray(R"({"days": "14"})") << "+14 дней добавлено к подписке"
            << "14"
            << "";
        QTest::newRow("zero days, a discount")
            << QByteArray(R"({"bonus_days": 0, "discount_pct": 15})") << "Скидка 15% активирована"
            << ""
            << "15";
        QTest::newRow("zero as text is zero too")
            << QByteArray(R"({"bonus_days": "0", "percent": "0.0"})") << "Промокод применён"
            << ""
            << "";
        QTest::newRow("null days fall back to days")
            << QByteArray(R"({"bonus_days": null, "days": 3})") << "+3 дней добавлено к подписке"
            << "3"
            << "";
        QTest::newRow("neither") << QByteArray(R"({"ok": true})") << "Промокод применён"
                                 << ""
                                 << "";
        QTest::newRow("fractional percent")
            << QByteArray(R"({"discount_pct": 12.5})") << "Скидка 12.5% активирована"
            << ""
            << "12.5";
    }
    void promoTexts() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, success);
        QFETCH(QString, days);
        QFETCH(QString, percent);
        const JsonObject json = object(answer);
        QCOMPARE(plans::promoSuccessText(json), success);
        // value_or(QString()) turns a missing line into an empty string, so it can be compared
        // with the empty column.
        QCOMPARE(plans::promoDays(json).value_or(QString()), days);
        QCOMPARE(plans::promoPercent(json).value_or(QString()), percent);
    }

    // An answer is valid unless valid is explicitly false, so an answer without the key passes.
    // The description prefers description over title and falls back to a fixed text when both are
    // missing.
    void promoValidity() {
        QVERIFY(plans::promoAnswerValid(object(R"({"valid": true, "bonus_days": 7})")));
        QVERIFY(!plans::promoAnswerValid(object(R"({"valid": false})")));
        QVERIFY(plans::promoAnswerValid(object(R"({"bonus_days": 7})")));
        QCOMPARE(plans::promoDescription(object(R"({"title": "T", "description": "D"})")),
                 QStringLiteral("D"));
        QCOMPARE(plans::promoDescription(object(R"({"title": "T"})")), QStringLiteral("T"));
        QCOMPARE(plans::promoDescription(object(R"({})")), QStringLiteral("Промокод действителен"));
    }

    // formatMoney shows missing or null as "0" and drops ".00" from whole values. It pads other
    // values to two decimals and rounds to two (2.345678 → 2.35), for numbers and numeric text
    // alike. Text that is not a finite number, such as "inf", "nan", "Infinity" or "n/a", comes
    // back unchanged instead of being printed as a number.
    void money_data() {
        QTest::addColumn<QByteArray>("value");  // a JSON document with "v"
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << QByteArray(R"({})") << "0";
        QTest::newRow("null") << QByteArray(R"({"v": null})") << "0";
        QTest::newRow("whole number") << QByteArray(R"({"v": 1500})") << "1500";
        QTest::newRow("fraction") << QByteArray(R"({"v": 1500.5})") << "1500.50";
        QTest::newRow("whole text") << QByteArray(R"({"v": "1500.00"})") << "1500";
        QTest::newRow("fraction text") << QByteArray(R"({"v": "0.1"})") << "0.10";
        QTest::newRow("rounded to two") << QByteArray(R"({"v": 2.345678})") << "2.35";
        QTest::newRow("negative") << QByteArray(R"({"v": -20.5})") << "-20.50";
        QTest::newRow("inf as text stays") << QByteArray(R"({"v": "inf"})") << "inf";
        QTest::newRow("nan as text stays") << QByteArray(R"({"v": "nan"})") << "nan";
        QTest::newRow("Infinity as text stays") << QByteArray(R"({"v": "Infinity"})") << "Infinity";
        QTest::newRow("not a number") << QByteArray(R"({"v": "n/a"})") << "n/a";
    }
    void money() {
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        QCOMPARE(referral::formatMoney(object(value).value(QStringLiteral("v"))), text);
    }

    // formatPercent shows a missing value as "0", writes 20 and 20.0 both as "20" and keeps 12.5.
    // Unlike formatMoney, it shows text exactly as sent, so "15.50" keeps its trailing zero.
    void percent_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << QByteArray(R"({})") << "0";
        QTest::newRow("whole") << QByteArray(R"({"v": 20})") << "20";
        QTest::newRow("whole as double") << QByteArray(R"({"v": 20.0})") << "20";
        QTest::newRow("fraction") << QByteArray(R"({"v": 12.5})") << "12.5";
        QTest::newRow("text as sent") << QByteArray(R"({"v": "15.50"})") << "15.50";
    }
    void percent() {
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        QCOMPARE(referral::formatPercent(object(value).value(QStringLiteral("v"))), text);
    }

    // A code counts only when referral_code is a non-blank string. Otherwise the shown code is a
    // dash and no link is checked. bonus_days_per_referral defaults to 7. The link puts "ref_" and
    // the percent-encoded code in the bot's start parameter, so a space becomes %20 and & becomes
    // %26.
    void referralRecord_data() {
        QTest::addColumn<QByteArray>("stats");
        QTest::addColumn<bool>("hasCode");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("link");  // empty: none
        QTest::addColumn<QString>("bonus");
        QTest::newRow("full")
            << QByteArray(R"({"referral_code": "DEMO42", "bonus_days_per_referral": 10})") << true
            << "DEMO42"
            << "https://t.me/bot?start=ref_DEMO42"
            << "10";
        QTest::newRow("no code, default bonus") << QByteArray(R"({})") << false << "—"
                                                << ""
                                                << "7";
        QTest::newRow("null code") << QByteArray(R"({"referral_code": null})") << false << "—"
                                   << ""
                                   << "7";
        QTest::newRow("blank code") << QByteArray(R"({"referral_code": "  "})") << false << "—"
                                    << ""
                                    << "7";
        QTest::newRow("a code that needs escaping")
            << QByteArray(R"({"referral_code": "A B&C"})") << true << "A B&C"
            << "https://t.me/bot?start=ref_A%20B%26C"
            << "7";
    }
    void referralRecord() {
        QFETCH(QByteArray, stats);
        QFETCH(bool, hasCode);
        QFETCH(QString, shown);
        QFETCH(QString, link);
        QFETCH(QString, bonus);
        const JsonObject json = object(stats);
        QCOMPARE(referral::hasReferralCode(json), hasCode);
        QCOMPARE(referral::shownReferralCode(json), shown);
        // The link is compared only for rows that have a code; the empty link column of the other
        // rows is never used.
        if (hasCode) {
            QCOMPARE(referral::referralLink(QStringLiteral("bot"), referral::referralCode(json)),
                     link);
        }
        QCOMPARE(referral::bonusDaysText(json), bonus);
    }

    // Only a JSON boolean true makes a partner record. The string "true", the number 1 and a
    // missing key all give false.
    void partnerFlag_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("partner");
        QTest::newRow("true") << QByteArray(R"({"is_partner": true})") << true;
        QTest::newRow("false") << QByteArray(R"({"is_partner": false})") << false;
        QTest::newRow("text true") << QByteArray(R"({"is_partner": "true"})") << false;
        QTest::newRow("one") << QByteArray(R"({"is_partner": 1})") << false;
        QTest::newRow("missing") << QByteArray(R"({"partner_status": "none"})") << false;
    }
    void partnerFlag() {
        QFETCH(QByteArray, record);
        QFETCH(bool, partner);
        QCOMPARE(referral::isPartnerRecord(object(record)), partner);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, since none of these rules needs a
// GUI.
QTEST_GUILESS_MAIN(AccountRulesTest)
#include "tst_account_rules.moc"
