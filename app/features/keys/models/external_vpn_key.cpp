/*
 * Converts ExternalVpnKey records to and from ordered JSON objects. toJson writes every member
 * under a fixed key, with absent optional values as JSON null. fromJson reads them back through
 * small checked readers that raise FormatError naming the member and the expected type. Required
 * texts must be strings and optional ones strings or null; integers must fit an int, and port must
 * be present.
 */
#include "features/keys/models/external_vpn_key.h"

#include <limits>

#include "core/errors/errors.h"

namespace corvane {
namespace {

// Maps an absent value to JSON null, so every key is written even when it holds nothing.
JsonValue optionalText(const std::optional<QString> &value) {
    return value ? JsonValue(*value) : JsonValue();
}

// Every read failure ends here; the message names the member and what it must be, e.g. "port" must
// be an integer.
[[noreturn]] void reject(const QString &member, const char *expected) {
    throw FormatError(
        QStringLiteral("Key record: \"%1\" must be %2").arg(member, QString::fromLatin1(expected)));
}

// Anything but a JSON string is refused; an empty string is accepted as it is.
QString requiredText(const JsonValue &value, const QString &member) {
    if (!value.isString()) {
        reject(member, "a text");
    }
    return value.toString();
}

// A null member gives no value; a string of any content, empty included, is kept.
std::optional<QString> optionalText(const JsonValue &value, const QString &member) {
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
std::optional<int> optionalInteger(const JsonValue &value, const QString &member) {
    if (value.isNull()) {
        return std::nullopt;
    }
    // For example 3000000000 passes isInteger but exceeds the int maximum of 2147483647, so it is
    // refused.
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
    // alterId is the only optional integer, so it gets its own null mapping instead of
    // optionalText.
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
    // An absent time is written as null, a present one as the text toIsoString gives.
    json.set(QStringLiteral("createdAt"),
             createdAt ? JsonValue(createdAt->toIsoString()) : JsonValue());
    return json;
}

ExternalVpnKey ExternalVpnKey::fromJson(const JsonObject &json) {
    // A stored record holds its members in the order toJson writes them, so
    // each is looked for at its own position first: a list of thousands of
    // records reads without searching every record's members 23 times.
    // Members in another order are found all the same.
    const auto member = [&json](qsizetype position, const QString &name) -> const JsonValue & {
        // The position is checked against the size first, so a record with fewer members goes
        // straight to the lookup by name.
        if (position < json.size()) {
            const JsonMember &at = *(json.begin() + position);
            if (at.key == name) {
                return at.value;
            }
        }
        // The lookup by name also finds a member moved from its slot, at the cost of a search.
        return json.value(name);
    };
    ExternalVpnKey key;
    key.id = requiredText(member(0, QStringLiteral("id")), QStringLiteral("id"));
    key.name = requiredText(member(1, QStringLiteral("name")), QStringLiteral("name"));
    // fromName maps any unknown protocol text to Vless, so a record with an unrecognised protocol
    // still loads.
    key.protocol = VpnKeyProtocol::fromName(
        requiredText(member(2, QStringLiteral("protocol")), QStringLiteral("protocol")));
    key.server = requiredText(member(3, QStringLiteral("server")), QStringLiteral("server"));
    const std::optional<int> port =
        optionalInteger(member(4, QStringLiteral("port")), QStringLiteral("port"));
    // port goes through the optional reader to reuse its range check, and null is then refused
    // here because port is required.
    if (!port) {
        reject(QStringLiteral("port"), "an integer");
    }
    key.port = *port;
    key.rawUri = requiredText(member(5, QStringLiteral("rawUri")), QStringLiteral("rawUri"));
    key.uuid = optionalText(member(6, QStringLiteral("uuid")), QStringLiteral("uuid"));
    key.password = optionalText(member(7, QStringLiteral("password")), QStringLiteral("password"));
    key.method = optionalText(member(8, QStringLiteral("method")), QStringLiteral("method"));
    key.alterId = optionalInteger(member(9, QStringLiteral("alterId")), QStringLiteral("alterId"));
    key.security = optionalText(member(10, QStringLiteral("security")), QStringLiteral("security"));
    // A null transport becomes tcp, the same default the struct declares.
    key.transport =
        optionalText(member(11, QStringLiteral("transport")), QStringLiteral("transport"))
            .value_or(QStringLiteral("tcp"));
    const JsonValue &tls = member(12, QStringLiteral("tls"));
    if (!tls.isNull() && !tls.isBool()) {
        reject(QStringLiteral("tls"), "true, false or null");
    }
    // Only JSON true or false passes the check above; null reads as false.
    key.tls = tls.toBool(false);
    key.sni = optionalText(member(13, QStringLiteral("sni")), QStringLiteral("sni"));
    key.fingerprint =
        optionalText(member(14, QStringLiteral("fingerprint")), QStringLiteral("fingerprint"));
    key.publicKey =
        optionalText(member(15, QStringLiteral("publicKey")), QStringLiteral("publicKey"));
    key.shortId = optionalText(member(16, QStringLiteral("shortId")), QStringLiteral("shortId"));
    key.flow = optionalText(member(17, QStringLiteral("flow")), QStringLiteral("flow"));
    key.path = optionalText(member(18, QStringLiteral("path")), QStringLiteral("path"));
    key.host = optionalText(member(19, QStringLiteral("host")), QStringLiteral("host"));
    key.serviceName =
        optionalText(member(20, QStringLiteral("serviceName")), QStringLiteral("serviceName"));
    key.note = optionalText(member(21, QStringLiteral("note")), QStringLiteral("note"));
    // A null createdAt leaves the member empty; otherwise the text goes to LocalDateTime::parse,
    // and its result is kept as it is.
    if (const std::optional<QString> createdAt =
            optionalText(member(22, QStringLiteral("createdAt")), QStringLiteral("createdAt"))) {
        key.createdAt = LocalDateTime::parse(*createdAt);
    }
    return key;
}

}  // namespace corvane
