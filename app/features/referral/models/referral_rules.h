#pragma once

// The rules of the referral and partner screen as plain functions.

#include <QString>

#include "core/json/ordered_json.h"

namespace corvane::referral {

// Only a JSON true selects the partner view ("true" as text does not).
bool isPartnerRecord(const JsonObject &partner);

// The referral code; none when the record has no usable one.
QString referralCode(const JsonObject &stats);
bool hasReferralCode(const JsonObject &stats);
// What the code box shows: the code, or "—" without one.
QString shownReferralCode(const JsonObject &stats);
// The bot's start link for the code: https://t.me/<bot>?start=ref_<code>.
QString referralLink(const QString &botUsername, const QString &code);
// A count of the record ("total_referred", ...) as text; 0 when missing.
QString countText(const JsonObject &record, const QString &key);
// "bonus_days_per_referral", 7 when missing or null.
QString bonusDaysText(const JsonObject &stats);

// A money figure: "0" for none; a number (or numeric text) without decimals
// when whole, else with exactly two; anything that is not a finite number
// ("inf", "nan", "n/a") exactly as received.
QString formatMoney(const JsonValue &value);
// A share in percent in its plain form (20, 12.5); 0 when missing.
QString formatPercent(const JsonValue &value);

}  // namespace corvane::referral
