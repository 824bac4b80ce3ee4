#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace corvane {

class JsonValue;

// The service's answer to the Telegram sign-in bootstrap: the access value of
// a connection that may only reach the sign-in, and when it runs out.
struct TelegramLoginLease {
    TelegramLoginLease(QString value, QDateTime expiry)
        : accessValue(std::move(value)), expiresAt(std::move(expiry)) {}

    QString accessValue;
    // Always in UTC.
    QDateTime expiresAt;

    // Reads {"access_value": text, "expires_at": ISO 8601 text}. Anything
    // else fails with FormatError. An expiry written without a zone is UTC:
    // the service's clock, not this computer's.
    static TelegramLoginLease fromJson(const JsonValue &answer);
};

// Reads an ISO 8601 date-time; one without a zone is taken as UTC. The
// result is in UTC; nullopt for anything that is not exactly one moment.
std::optional<QDateTime> parseUtcDateTime(const QString &text);

}  // namespace corvane
