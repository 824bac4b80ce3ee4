/*
 * Turns the profile's reads (user, subscription, Telegram binding status, a failed request, a JSON
 * value) into the texts, badge kinds and yes/no checks that the account screens show. Each one is
 * a stateless function, and those whose answer depends on time take the current moment as a
 * parameter. The subscription-based functions share the active() helper, so a missing subscription
 * and an expired one read the same. Nothing here keeps state or calls the service: callers pass
 * the reads in and place the results.
 */
#include "features/profile/models/profile_rules.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "core/errors/errors.h"
#include "core/http/http_error.h"

namespace corvane::profile {
namespace {

// A missing subscription counts as inactive; otherwise isActive decides against the given time, so
// callers passing one fixed now get matching answers across labels.
bool active(const std::optional<SubscriptionModel> &subscription, const QDateTime &now) {
    return subscription.has_value() && subscription->isActive(now);
}

}  // namespace

QString planLabel(const std::optional<UserModel> &user,
                  const std::optional<SubscriptionModel> &subscription, const QDateTime &now) {
    // The VIP flag outranks any subscription: a VIP user with an active plan still reads as VIP.
    if (user && user->isVipSecret) {
        return QCoreApplication::translate("ProfileRules", "👑 VIP — unlimited");
    }
    if (active(subscription, now)) {
        // A missing or blank plan name falls back to "Pro", so a name of only spaces shows as "Pro
        // · N days left"; a real name is shown untrimmed.
        const QString plan = subscription->planName && !subscription->planName->trimmed().isEmpty()
                                 ? *subscription->planName
                                 : QStringLiteral("Pro");
        return QCoreApplication::translate("ProfileRules", "%1 · %2 days left")
            .arg(plan)
            .arg(subscription->daysLeft(now));
    }
    // Both no subscription and an expired one land here.
    return QCoreApplication::translate("ProfileRules", "Free plan · 0 days left");
}

SubscriptionBadge subscriptionBadge(bool vip, const std::optional<SubscriptionModel> &subscription,
                                    const QDateTime &now) {
    // vip comes from the caller rather than from a user read, and wins over the subscription as in
    // planLabel.
    if (vip) {
        return {QCoreApplication::translate("ProfileRules", "VIP active"), BadgeKind::VipActive};
    }
    if (active(subscription, now)) {
        return {QCoreApplication::translate("ProfileRules", "Active"), BadgeKind::Active};
    }
    return {QCoreApplication::translate("ProfileRules", "Inactive"), BadgeKind::Inactive};
}

QString subscriptionButtonText(const std::optional<SubscriptionModel> &subscription,
                               const QDateTime &now) {
    return active(subscription, now)
               ? QCoreApplication::translate("ProfileRules", "Renew subscription")
               : QCoreApplication::translate("ProfileRules", "Buy subscription");
}

QString avatarLetter(const QString &firstName) {
    if (firstName.isEmpty()) {
        return QStringLiteral("U");
    }
    // A name may start with a character outside the basic plane (an emoji):
    // take the whole code point, not half of it.
    const qsizetype length = firstName.at(0).isHighSurrogate() && firstName.size() > 1 ? 2 : 1;
    // toUpper runs on the whole taken part, so a surrogate pair stays intact; "anna" gives "A".
    return firstName.left(length).toUpper();
}

QString emailSubtitle(const std::optional<UserModel> &user) {
    // No user, no e-mail and an empty e-mail all get the invitation to bind.
    if (!user || !user->email || user->email->isEmpty()) {
        return QStringLiteral("Привязать почту для входа");
    }
    return *user->email + QStringLiteral(" · ") +
           (user->emailVerified ? QStringLiteral("подтверждена")
                                : QStringLiteral("не подтверждена"));
}

TelegramRow telegramRow(bool loading, bool hasError,
                        const std::optional<TelegramBindStatus> &status) {
    if (loading) {
        return {TelegramRowState::Loading, QString()};
    }
    // Loading is checked first, so a reload in progress hides an earlier error; an error, or a
    // finished read without a status, shows a dash.
    if (hasError || !status) {
        return {TelegramRowState::Error, QStringLiteral("—")};
    }
    if (status->bound) {
        // A bound status without a display name falls back to the generic bound text.
        return {TelegramRowState::Bound,
                status->displayName().value_or(QStringLiteral("Привязан"))};
    }
    return {TelegramRowState::Unbound, QStringLiteral("Не привязан")};
}

QString languageName(const QString &code) {
    // Only "ru" maps to Russian; any other code reads as English.
    return code == QLatin1String("ru") ? QStringLiteral("Русский") : QStringLiteral("English");
}

bool isOpenableBindingLink(const QUrl &url) {
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return !url.host().isEmpty();
    }
    if (scheme == QLatin1String("tg")) {
        // A tg link may carry its target in the host or in the path, so either one being non-empty
        // is enough.
        return !url.host().isEmpty() || !url.path().isEmpty();
    }
    return false;
}

bool isValidBindingEmail(const QString &email) {
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return pattern.match(email).hasMatch();
}

bool isValidBindingCode(const QString &code) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{6}$"));
    // Exactly six ASCII digits: "012345" passes, while "12345" and " 123456" fail, so callers trim
    // first.
    return pattern.match(code).hasMatch();
}

QString emailBindingErrorText(const std::exception_ptr &failure) {
    try {
        // Rethrowing lets the catch clauses sort the failure by its type.
        std::rethrow_exception(failure);
    } catch (const HttpError &error) {
        // An HTTP error without a status code maps to 0 and so to the connection message.
        switch (error.statusCode().value_or(0)) {
            case 400:
            case 422:
                return QStringLiteral("Проверь почту и код. Если код истёк, запроси новый.");
            case 409:
                return QStringLiteral(
                    "Эта почта уже связана с другим аккаунтом. Обратись в поддержку.");
            case 429:
                return QStringLiteral("Слишком много попыток. Попробуй позже.");
            default:
                return QStringLiteral("Не удалось связаться с сервером. Повтори попытку.");
        }
    } catch (...) {
    }
    // Any exception other than HttpError falls through the empty catch to this general text.
    return QStringLiteral("Не удалось подтвердить почту. Повтори попытку.");
}

QString jsonText(const JsonValue &value) {
    switch (value.type()) {
        case JsonValue::Type::Null:
            return QStringLiteral("null");
        case JsonValue::Type::Bool:
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case JsonValue::Type::Integer:
            return QString::number(value.toInteger());
        case JsonValue::Type::Double: {
            const double number = value.toDouble();
            // Whole doubles below 1e15 in magnitude print through the integer path, so 20.0 gives
            // "20", while 12.5 goes to the shortest form "12.5"; the bound keeps the cast within
            // qint64, and NaN and infinities skip it.
            if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15) {
                return QString::number(static_cast<qint64>(number));
            }
            return QString::number(number, 'g', QLocale::FloatingPointShortest);
        }
        case JsonValue::Type::String:
            return value.toString();
        case JsonValue::Type::Array:
        case JsonValue::Type::Object:
            // Arrays and objects come back as compact JSON text.
            return QString::fromUtf8(toCompactJson(value));
    }
    // Reached only for a type value outside the listed enumerators.
    return QString();
}

}  // namespace corvane::profile
