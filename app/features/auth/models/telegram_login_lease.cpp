#include "features/auth/models/telegram_login_lease.h"

#include "core/api/model_json.h"
#include "core/errors/errors.h"
#include "core/json/ordered_json.h"
#include "core/utils/date_time_text.h"

namespace corvane {

std::optional<QDateTime> parseUtcDateTime(const QString &text) {
    const std::optional<QDateTime> parsed = parseIsoDateTime(text);
    if (parsed && parsed->timeSpec() == Qt::UTC) {
        return parsed;  // it named its zone
    }
    // No zone. Read as local time it could even be refused (a time inside a
    // daylight-saving jump), so read it again with the zone spelled out.
    if (std::optional<QDateTime> utc = parseIsoDateTime(text + QLatin1Char('Z'))) {
        return utc;
    }
    if (parsed) {
        // A bare date, which cannot carry a zone: its midnight in UTC.
        return QDateTime(parsed->date(), parsed->time(), Qt::UTC);
    }
    return std::nullopt;
}

TelegramLoginLease TelegramLoginLease::fromJson(const JsonValue &answer) {
    constexpr const char *kRecord = "TelegramLoginLease";
    const JsonObject &json = record::objectBody(answer, kRecord);
    QString accessValue = record::requiredString(json, kRecord, QStringLiteral("access_value"));
    const QString expiry = record::requiredString(json, kRecord, QStringLiteral("expires_at"));
    std::optional<QDateTime> expiresAt = parseUtcDateTime(expiry);
    if (!expiresAt) {
        throw FormatError(
            QStringLiteral("TelegramLoginLease: \"expires_at\" is not an ISO 8601 date-time: %1")
                .arg(expiry));
    }
    return TelegramLoginLease(std::move(accessValue), std::move(*expiresAt));
}

}  // namespace corvane
