#pragma once

#include <QString>
#include <optional>

#include "core/json/ordered_json.h"

namespace corvane {

// The signed-in account, from "/me".
struct UserModel {
    qint64 id = 0;
    QString firstName;
    std::optional<QString> username;
    std::optional<QString> email;
    bool isVipSecret = false;  // shown as VIP access
    bool emailVerified = false;

    // Fails with FormatError when "id" is missing or a key has the wrong type.
    static UserModel fromJson(const JsonObject &json);

    // The first name when it is not blank, else "@" + user name when there is
    // one, else the e-mail address (even an empty one), else "ID " + id.
    QString displayName() const;
};

}  // namespace corvane
