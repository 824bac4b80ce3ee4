#pragma once

// The rules of the plans and promo code screens as plain functions.

#include <QList>
#include <QString>
#include <exception>
#include <optional>

#include "core/api/plan_model.h"
#include "core/json/ordered_json.h"

namespace corvane::plans {

// The plans worth listing: those with a price above 0, in the order given
// (a free or trial plan cannot be bought).
QList<PlanModel> listedPlans(const QList<PlanModel> &plans);
// "Standard" in any case and with spaces around gets the "Popular" chip.
bool isPopularPlan(const QString &name);
// The price rounded to a whole number, an exact half upwards, then "₽".
QString priceText(double price);
// "30 days · 3 devices"; "/ 30d".
QString planLine(const PlanModel &plan);
QString periodText(const PlanModel &plan);

// The longest promo code the field takes.
inline constexpr int kPromoCodeMaxLength = 32;
// The field's text after an edit or a paste: only A-Z, a-z, 0-9, "_" and
// "-" stay (everything else is dropped, not the whole text), in capitals,
// cut to 32 characters.
QString filterPromoCode(const QString &text);
// The local check before asking the service: none when the code may be sent.
std::optional<QString> promoFieldError(const QString &text);

// What a failed promo request means to the user; fallback when nothing in
// the failure says more.
QString promoErrorText(const std::exception_ptr &failure, const QString &fallback);

// A benefit of a promo answer as text: days ("bonus_days", else "days") or
// percent ("discount_pct", else "percent"). None when absent, null, empty or
// zero (a number 0 and a text "0" alike), so the success text and the card
// never disagree about a zero.
std::optional<QString> promoDays(const JsonObject &answer);
std::optional<QString> promoPercent(const JsonObject &answer);
// The green snack bar after a redemption.
QString promoSuccessText(const JsonObject &answer);
// Whether a validation answer accepts the code: a 200 answer that says
// "valid": false does not.
bool promoAnswerValid(const JsonObject &answer);
// The validated card's description: "description", else "title", else the
// default; empty when the service sent an empty one.
QString promoDescription(const JsonObject &answer);

}  // namespace corvane::plans
