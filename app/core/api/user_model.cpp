/*
 * Builds the signed-in account from "/me" and picks the name to show for it. Only the id is
 * required. Every other key may be absent or null, but a present value of another type fails the
 * whole record.
 */
#include "core/api/user_model.h"

#include "core/api/model_json.h"

namespace corvane {

UserModel UserModel::fromJson(const JsonObject &json) {
    constexpr const char *kRecord = "UserModel";
    UserModel user;
    user.id = record::requiredInt(json, kRecord, QStringLiteral("id"));
    user.firstName =
        record::optionalString(json, kRecord, QStringLiteral("first_name")).value_or(QString());
    user.username = record::optionalString(json, kRecord, QStringLiteral("username"));
    user.email = record::optionalString(json, kRecord, QStringLiteral("email"));
    user.isVipSecret =
        record::optionalBool(json, kRecord, QStringLiteral("is_vip_secret")).value_or(false);
    user.emailVerified =
        record::optionalBool(json, kRecord, QStringLiteral("email_verified")).value_or(false);
    // Checked for their type, not kept.
    record::optionalBool(json, kRecord, QStringLiteral("is_admin"));
    record::optionalString(json, kRecord, QStringLiteral("referral_code"));
    record::optionalNumberAsInt(json, kRecord, QStringLiteral("telegram_id"));
    record::optionalBool(json, kRecord, QStringLiteral("has_password"));
    return user;
}

QString UserModel::displayName() const {
    // A blank first name such as "  " is skipped, yet a non-blank one is returned untrimmed.
    if (!firstName.trimmed().isEmpty()) {
        return firstName;
    }
    if (username && !username->isEmpty()) {
        return QStringLiteral("@") + *username;
    }
    if (email) {
        return *email;
    }
    // Example: id 42 with no names and no e-mail gives "ID 42".
    return QStringLiteral("ID %1").arg(id);
}

}  // namespace corvane
