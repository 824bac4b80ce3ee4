/*
 * Parses the binding status and the start of a binding into their structs, and turns the status
 * into a label for display. The status reader is lenient and takes every Telegram field as
 * optional. The start reader requires each key and fails with a FormatError otherwise.
 */
#include "core/api/telegram_bind_models.h"

#include <QStringList>

#include "core/api/model_json.h"
#include "core/utils/date_time_text.h"

namespace corvane {

TelegramBindStatus TelegramBindStatus::fromJson(const JsonObject &json) {
    constexpr const char *kRecord = "TelegramBindStatus";
    const JsonValue &inner = json.value(QStringLiteral("telegram"));
    // A "telegram" value that is absent or not an object falls back to the body itself.
    const JsonObject &source = inner.isObject() ? inner.toObject() : json;

    TelegramBindStatus status;
    // "bound" is always read from the outer body, even when the other fields come from the inner
    // object.
    status.bound = record::optionalBool(json, kRecord, QStringLiteral("bound")).value_or(false);
    status.telegramId = record::optionalNumberAsInt(source, kRecord, QStringLiteral("telegram_id"));
    status.username = record::optionalString(source, kRecord, QStringLiteral("username"));
    status.firstName = record::optionalString(source, kRecord, QStringLiteral("first_name"));
    status.lastName = record::optionalString(source, kRecord, QStringLiteral("last_name"));
    parseAt(source.value(QStringLiteral("bound_at")));
    return status;
}

std::optional<QString> TelegramBindStatus::displayName() const {
    // An empty user name counts as none, so the next choice is tried.
    if (username && !username->isEmpty()) {
        return QStringLiteral("@") + *username;
    }
    QStringList names;
    for (const std::optional<QString> &name : {firstName, lastName}) {
        if (name && !name->isEmpty()) {
            names << *name;
        }
    }
    // Example: first name "X" with an empty last name gives "X"; both set give "X Y".
    if (!names.isEmpty()) {
        return names.join(QLatin1Char(' '));
    }
    // A fractional telegram_id was already cut towards zero by optionalNumberAsInt.
    if (telegramId) {
        return QStringLiteral("ID %1").arg(*telegramId);
    }
    return std::nullopt;
}

std::optional<QDateTime> TelegramBindStatus::parseAt(const JsonValue &value) {
    if (!value.isString() || value.toString().isEmpty()) {
        return std::nullopt;
    }
    return parseIsoDateTime(value.toString());
}

TelegramBindStart TelegramBindStart::fromJson(const JsonObject &json) {
    constexpr const char *kRecord = "TelegramBindStart";
    TelegramBindStart start;
    start.code = record::requiredString(json, kRecord, QStringLiteral("code"));
    start.deeplink = record::requiredString(json, kRecord, QStringLiteral("deeplink"));
    start.botUsername = record::requiredString(json, kRecord, QStringLiteral("bot_username"));
    // session_id, token, ttl_seconds and expires_at are checked for their type but not kept.
    record::requireNumber(json, kRecord, QStringLiteral("session_id"));
    record::requiredString(json, kRecord, QStringLiteral("token"));
    record::requireNumber(json, kRecord, QStringLiteral("ttl_seconds"));
    record::requiredDateTime(json, kRecord, QStringLiteral("expires_at"));
    return start;
}

}  // namespace corvane
