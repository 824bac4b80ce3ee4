#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/json/ordered_json.h"

namespace corvane {

// The current subscription, from "/subscriptions/current".
struct SubscriptionModel {
    QString status;  // "active", "trial", "expired", ...
    QDateTime expiresAt;
    std::optional<QString> planName;

    static SubscriptionModel fromJson(const JsonObject &json);

    // "active" or "trial", and not yet expired (compared in UTC).
    bool isActive(const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
    // Whole days until expiry, the rest dropped; 0 once expired.
    qint64 daysLeft(const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
};

}  // namespace corvane
