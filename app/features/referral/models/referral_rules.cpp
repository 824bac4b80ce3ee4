/*
 * Turns the JSON records of the referral and partner service into the texts the screen shows.
 * Every function reads a single value and falls back to a fixed default when it is null: "0" for
 * counts and money, "7" for bonus days, and "—" or empty for the code. Values become text through
 * profile::jsonText. Money alone is reparsed as a number, so whole and fractional sums are
 * formatted differently.
 */
#include "features/referral/models/referral_rules.h"

#include <QUrl>
#include <cmath>

#include "features/profile/models/profile_rules.h"

namespace corvane::referral {

bool isPartnerRecord(const JsonObject &partner) {
    const JsonValue &flag = partner.value(QStringLiteral("is_partner"));
    // Checking isBool first makes a string "true" or a number 1 count as not a partner.
    return flag.isBool() && flag.toBool();
}

QString referralCode(const JsonObject &stats) {
    const JsonValue &code = stats.value(QStringLiteral("referral_code"));
    if (code.isNull()) {
        return QString();
    }
    // The text is trimmed before the placeholder test, so " — " is also treated as no code.
    const QString text = profile::jsonText(code).trimmed();
    // The service's own placeholder for "no code" is not a code either.
    return text == QStringLiteral("—") ? QString() : text;
}

bool hasReferralCode(const JsonObject &stats) {
    return !referralCode(stats).isEmpty();
}

QString shownReferralCode(const JsonObject &stats) {
    const QString code = referralCode(stats);
    return code.isEmpty() ? QStringLiteral("—") : code;
}

QString referralLink(const QString &botUsername, const QString &code) {
    // The code is percent-encoded, so "a b" becomes ref_a%20b. The bot name is inserted as given.
    return QStringLiteral("https://t.me/%1?start=ref_%2")
        .arg(botUsername, QString::fromLatin1(QUrl::toPercentEncoding(code)));
}

QString countText(const JsonObject &record, const QString &key) {
    const JsonValue &value = record.value(key);
    return value.isNull() ? QStringLiteral("0") : profile::jsonText(value);
}

QString bonusDaysText(const JsonObject &stats) {
    const JsonValue &value = stats.value(QStringLiteral("bonus_days_per_referral"));
    return value.isNull() ? QStringLiteral("7") : profile::jsonText(value);
}

QString formatMoney(const JsonValue &value) {
    if (value.isNull()) {
        return QStringLiteral("0");
    }
    const QString text = profile::jsonText(value);
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        return text;
    }
    // A whole number below 1e15 is cast to qint64, which holds it exactly. For example, "1500.0"
    // gives "1500" and 12.5 gives "12.50". Larger whole numbers go through the two-decimal path
    // instead of overflowing the cast.
    if (number == std::trunc(number) && std::abs(number) < 1e15) {
        return QString::number(static_cast<qint64>(number));
    }
    return QString::number(number, 'f', 2);
}

QString formatPercent(const JsonValue &value) {
    return value.isNull() ? QStringLiteral("0") : profile::jsonText(value);
}

}  // namespace corvane::referral
