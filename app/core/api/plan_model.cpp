/*
 * Turns one "/plans" element into a PlanModel through the strict record readers. The price has its
 * own local reader because it alone may arrive either as a number or as numeric text. Every
 * failure is a FormatError naming PlanModel.
 */
#include "core/api/plan_model.h"

#include <QRegularExpression>
#include <cmath>

#include "core/api/model_json.h"
#include "core/errors/errors.h"

namespace corvane {

namespace {

// The price is read from its text form, so "199.00" and 199 both work; a
// text that is not a plain decimal number (or a null) fails the plan.
double parsePrice(const JsonValue &value) {
    // A JSON number is returned as is, without the text and finiteness checks below.
    if (value.isNumber()) {
        return value.toDouble();
    }
    // Accepts forms such as "199.00", "199.", ".5" or "-1e3"; spaces around the text are trimmed
    // before matching.
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString text = value.isString() ? value.toString().trimmed() : QString();
    bool ok = false;
    const double price = decimal.match(text).hasMatch() ? text.toDouble(&ok) : 0;
    // A non-string gives empty text, which never matches, so ok stays false and the plan fails; a
    // text whose value overflows fails here too.
    if (!ok || !std::isfinite(price)) {
        const QString shown = value.isString() ? value.toString()
                              : value.isNull() ? QStringLiteral("null")
                                               : QString::fromUtf8(toCompactJson(value));
        throw FormatError(QStringLiteral("PlanModel: \"price\" is not a number: %1").arg(shown));
    }
    return price;
}

}  // namespace

PlanModel PlanModel::fromJson(const JsonObject &json) {
    constexpr const char *kRecord = "PlanModel";
    PlanModel plan;
    plan.id = record::requiredInt(json, kRecord, QStringLiteral("id"));
    plan.name = record::requiredString(json, kRecord, QStringLiteral("name"));
    plan.durationDays = record::requiredInt(json, kRecord, QStringLiteral("duration_days"));
    plan.price = parsePrice(json.value(QStringLiteral("price")));
    // An absent or null "max_devices" gives 1.
    plan.maxDevices = record::optionalInt(json, kRecord, QStringLiteral("max_devices")).value_or(1);
    return plan;
}

}  // namespace corvane
