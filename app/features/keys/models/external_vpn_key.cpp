#include "features/keys/models/external_vpn_key.h"

#include <limits>

#include "core/errors/errors.h"

namespace corvane {
namespace {

JsonValue optionalText(const std::optional<QString> &value) {
    return value ? JsonValue(*value) : JsonValue();
}

[[noreturn]] void reject(const QString &member, const char *expected) {
    throw FormatError(
        QStringLiteral("Key record: \"%1\" must be %2").arg(member, QString::fromLatin1(expected)));
}

QString requiredText(const JsonObject &json, const QString &member) {
    const JsonValue &value = json.value(member);
    if (!value.isString()) {
        reject(member, "a text");
    }
    return value.toString();
}

std::optional<QString> optionalText(const JsonObject &json, const QString &member) {
    const JsonValue &value = json.value(member);
    if (value.isNull()) {
        return std::nullopt;
    }
    if (!value.isString()) {
        reject(member, "a text or null");
    }
    return value.toString();
}

// JSON integers that do not fit the record's int are refused like any other
// wrong value rather than cut short.
std::optional<int> optionalInteger(const JsonObject &json, const QString &member) {
    const JsonValue &value = json.value(member);
    if (value.isNull()) {
        return std::nullopt;
    }
    if (!value.isInteger() || value.toInteger() < std::numeric_limits<int>::min() ||
        value.toInteger() > std::numeric_limits<int>::max()) {
        reject(member, "an integer or null");
    }
    return int(value.toInteger());
}

}  // namespace

ExternalVpnKey ExternalVpnKey::copyWith(const QString &newName) const {
    ExternalVpnKey copy = *this;
    copy.name = newName;
    return copy;
}

JsonObject ExternalVpnKey::toJson() const {
    JsonObject json;
    json.set(QStringLiteral("id"), id);
    json.set(QStringLiteral("name"), name);
    json.set(QStringLiteral("protocol"), protocol.name());
    json.set(QStringLiteral("server"), server);
    json.set(QStringLiteral("port"), port);
    json.set(QStringLiteral("rawUri"), rawUri);
    json.set(QStringLiteral("uuid"), optionalText(uuid));
    json.set(QStringLiteral("password"), optionalText(password));
    json.set(QStringLiteral("method"), optionalText(method));
    json.set(QStringLiteral("alterId"), alterId ? JsonValue(*alterId) : JsonValue());
    json.set(QStringLiteral("security"), optionalText(security));
    json.set(QStringLiteral("transport"), transport);
    json.set(QStringLiteral("tls"), tls);
    json.set(QStringLiteral("sni"), optionalText(sni));
    json.set(QStringLiteral("fingerprint"), optionalText(fingerprint));
    json.set(QStringLiteral("publicKey"), optionalText(publicKey));
    json.set(QStringLiteral("shortId"), optionalText(shortId));
    json.set(QStringLiteral("flow"), optionalText(flow));
    json.set(QStringLiteral("path"), optionalText(path));
    json.set(QStringLiteral("host"), optionalText(host));
    json.set(QStringLiteral("serviceName"), optionalText(serviceName));
    json.set(QStringLiteral("note"), optionalText(note));
    json.set(QStringLiteral("createdAt"),
             createdAt ? JsonValue(createdAt->toIsoString()) : JsonValue());
    return json;
}

ExternalVpnKey ExternalVpnKey::fromJson(const JsonObject &json) {
    ExternalVpnKey key;
    key.id = requiredText(json, QStringLiteral("id"));
    key.name = requiredText(json, QStringLiteral("name"));
    key.protocol = VpnKeyProtocol::fromName(requiredText(json, QStringLiteral("protocol")));
    key.server = requiredText(json, QStringLiteral("server"));
    const std::optional<int> port = optionalInteger(json, QStringLiteral("port"));
    if (!port) {
        reject(QStringLiteral("port"), "an integer");
    }
    key.port = *port;
    key.rawUri = requiredText(json, QStringLiteral("rawUri"));
    key.uuid = optionalText(json, QStringLiteral("uuid"));
    key.password = optionalText(json, QStringLiteral("password"));
    key.method = optionalText(json, QStringLiteral("method"));
    key.alterId = optionalInteger(json, QStringLiteral("alterId"));
    key.security = optionalText(json, QStringLiteral("security"));
    key.transport = optionalText(json, QStringLiteral("transport")).value_or(QStringLiteral("tcp"));
    const JsonValue &tls = json.value(QStringLiteral("tls"));
    if (!tls.isNull() && !tls.isBool()) {
        reject(QStringLiteral("tls"), "true, false or null");
    }
    key.tls = tls.toBool(false);
    key.sni = optionalText(json, QStringLiteral("sni"));
    key.fingerprint = optionalText(json, QStringLiteral("fingerprint"));
    key.publicKey = optionalText(json, QStringLiteral("publicKey"));
    key.shortId = optionalText(json, QStringLiteral("shortId"));
    key.flow = optionalText(json, QStringLiteral("flow"));
    key.path = optionalText(json, QStringLiteral("path"));
    key.host = optionalText(json, QStringLiteral("host"));
    key.serviceName = optionalText(json, QStringLiteral("serviceName"));
    key.note = optionalText(json, QStringLiteral("note"));
    if (const std::optional<QString> createdAt = optionalText(json, QStringLiteral("createdAt"))) {
        key.createdAt = LocalDateTime::parse(*createdAt);
    }
    return key;
}

}  // namespace corvane
