#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/json/ordered_json.h"

namespace corvane {

// Whether a Telegram account is bound to the user, from
// "/me/telegram/bind/status". The Telegram fields come from the inner
// "telegram" object when there is one, otherwise from the body itself.
struct TelegramBindStatus {
    bool bound = false;
    std::optional<qint64> telegramId;
    std::optional<QString> username;
    std::optional<QString> firstName;
    std::optional<QString> lastName;

    static TelegramBindStatus fromJson(const JsonObject &json);

    // "@" + user name; else the non-empty first and last names joined by a
    // space; else "ID " + Telegram id; else none.
    std::optional<QString> displayName() const;

    // Lenient: a non-empty date-time text gives its moment, anything else
    // (absent, another type, text that does not parse) gives none.
    static std::optional<QDateTime> parseAt(const JsonValue &value);
};

// The start of a Telegram binding, from "/me/telegram/bind/start".
struct TelegramBindStart {
    QString code;
    QString deeplink;
    QString botUsername;

    static TelegramBindStart fromJson(const JsonObject &json);
};

}  // namespace corvane
