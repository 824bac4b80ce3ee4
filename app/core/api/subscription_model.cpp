/*
 * Reads the current subscription strictly and answers, against a given moment, whether it is live
 * and how many whole days remain.
 */
#include "core/api/subscription_model.h"

#include "core/api/model_json.h"

namespace corvane {

SubscriptionModel SubscriptionModel::fromJson(const JsonObject &json) {
    constexpr const char *kRecord = "SubscriptionModel";
    SubscriptionModel subscription;
    subscription.status = record::requiredString(json, kRecord, QStringLiteral("status"));
    subscription.expiresAt = record::requiredDateTime(json, kRecord, QStringLiteral("expires_at"));
    // The id, the start time and the plan's duration are only checked for their type, so a
    // malformed value still fails the record although none is kept.
    record::requiredInt(json, kRecord, QStringLiteral("id"));
    record::requiredDateTime(json, kRecord, QStringLiteral("starts_at"));
    if (const JsonObject *plan = record::optionalObject(json, kRecord, QStringLiteral("plan"))) {
        subscription.planName = record::optionalString(*plan, kRecord, QStringLiteral("name"));
        record::optionalInt(*plan, kRecord, QStringLiteral("duration_days"));
    }
    return subscription;
}

bool SubscriptionModel::isActive(const QDateTime &now) const {
    const bool live = status == QLatin1String("active") || status == QLatin1String("trial");
    return live && expiresAt.toUTC() > now.toUTC();
}

qint64 SubscriptionModel::daysLeft(const QDateTime &now) const {
    constexpr qint64 kDayMs = 86'400'000;
    const qint64 remaining = now.toUTC().msecsTo(expiresAt.toUTC());
    // Example: 36 hours left is 129,600,000 ms, which divides to 1; a past expiry gives a negative
    // difference and so 0.
    return remaining > 0 ? remaining / kDayMs : 0;
}

}  // namespace corvane
