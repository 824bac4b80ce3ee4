/*
 * Builds the compact JSON tunnel configuration for an imported key. A VLESS key is rebuilt from
 * its stored link by buildVlessOutbound; any other key gets an outbound assembled here from the
 * record's fields. buildOutbound writes the type, the fixed tag "proxy", the server and the port,
 * then the protocol's credentials. For VMess and Trojan it adds the optional transport and tls
 * objects through attachTransport and attachTls. The finished outbound goes to
 * buildWindowsConfigFromOutbound together with the ad-blocker flag, and toCompactJson serialises
 * the result.
 */
#include "features/keys/services/sing_box_builder.h"

#include "core/json/ordered_json.h"
#include "features/keys/models/external_vpn_key.h"
#include "features/vpn/services/vless_outbound.h"
#include "features/vpn/services/windows_config.h"

namespace corvane {
namespace {

// A missing value and an empty one count the same, so an empty link parameter writes no member at
// all.
bool hasText(const std::optional<QString> &value) {
    return value && !value->isEmpty();
}

// A Shadowsocks link writes an IPv6 server in brackets and the record keeps
// it that way; the core wants the bare address (brackets would make it look
// the text up as a host name).
QString outboundServer(const QString &server) {
    // The size must exceed 2, so "[]" is left alone; "[::1]" gives "::1", while a host name or an
    // IPv4 address passes through unchanged.
    if (server.size() > 2 && server.startsWith(QLatin1Char('[')) &&
        server.endsWith(QLatin1Char(']'))) {
        return server.mid(1, server.size() - 2);
    }
    return server;
}

void attachTransport(JsonObject &outbound, const ExternalVpnKey &key) {
    // The comparison is case-insensitive, so "WS" and "ws" both give a websocket transport.
    const QString kind = key.transport.toLower();
    JsonObject transport;
    if (kind == QLatin1String("ws")) {
        transport.set(QStringLiteral("type"), QStringLiteral("ws"));
        if (hasText(key.path)) {
            transport.set(QStringLiteral("path"), *key.path);
        }
        if (hasText(key.host)) {
            // For websocket, the host becomes a Host header inside a "headers" object.
            transport.set(QStringLiteral("headers"),
                          JsonObject{{QStringLiteral("Host"), *key.host}});
        }
    } else if (kind == QLatin1String("grpc")) {
        transport.set(QStringLiteral("type"), QStringLiteral("grpc"));
        if (hasText(key.serviceName)) {
            transport.set(QStringLiteral("service_name"), *key.serviceName);
        }
    } else if (kind == QLatin1String("http") || kind == QLatin1String("h2")) {
        transport.set(QStringLiteral("type"), QStringLiteral("http"));
        if (hasText(key.path)) {
            transport.set(QStringLiteral("path"), *key.path);
        }
        if (hasText(key.host)) {
            // For the http transport, the host goes into a one-element array rather than a plain
            // string.
            transport.set(QStringLiteral("host"), JsonArray{JsonValue(*key.host)});
        }
    } else {
        return;  // tcp, quic and the rest need no transport object
    }
    // Reached only by ws, grpc, http and h2, so any other transport adds no "transport" member to
    // the outbound.
    outbound.set(QStringLiteral("transport"), std::move(transport));
}

void attachTls(JsonObject &outbound, const ExternalVpnKey &key) {
    // With TLS off, no tls object is written, and the reality and utls settings are dropped along
    // with it.
    if (!key.tls) {
        return;
    }
    JsonObject tls;
    tls.set(QStringLiteral("enabled"), true);
    if (hasText(key.sni)) {
        tls.set(QStringLiteral("server_name"), *key.sni);
    }
    // Reality needs the exact lowercase "reality" and a non-empty public key; otherwise the result
    // is plain TLS with an optional server_name.
    if (key.security == QLatin1String("reality") && hasText(key.publicKey)) {
        JsonObject reality;
        reality.set(QStringLiteral("enabled"), true);
        reality.set(QStringLiteral("public_key"), *key.publicKey);
        if (hasText(key.shortId)) {
            reality.set(QStringLiteral("short_id"), *key.shortId);
        }
        tls.set(QStringLiteral("reality"), std::move(reality));
    }
    // A fingerprint turns on uTLS, with or without reality.
    if (hasText(key.fingerprint)) {
        tls.set(QStringLiteral("utls"),
                JsonObject{{QStringLiteral("enabled"), true},
                           {QStringLiteral("fingerprint"), *key.fingerprint}});
    }
    outbound.set(QStringLiteral("tls"), std::move(tls));
}

// The outbound of a VMess, Trojan or Shadowsocks key.
JsonObject buildOutbound(const ExternalVpnKey &key) {
    JsonObject outbound;
    QString type;
    switch (key.protocol) {
        case VpnKeyProtocol::Vmess:
            type = QStringLiteral("vmess");
            break;
        case VpnKeyProtocol::Trojan:
            type = QStringLiteral("trojan");
            break;
        // Only VMess, Trojan and Shadowsocks keys arrive here, because the caller sends VLESS to
        // buildVlessOutbound.
        default:
            type = QStringLiteral("shadowsocks");
            break;
    }
    outbound.set(QStringLiteral("type"), type);
    outbound.set(QStringLiteral("tag"), QStringLiteral("proxy"));
    outbound.set(QStringLiteral("server"), outboundServer(key.server));
    outbound.set(QStringLiteral("server_port"), key.port);

    if (key.protocol == VpnKeyProtocol::Shadowsocks) {
        // Without a method the outbound uses aes-128-gcm, and a missing password becomes an empty
        // string.
        outbound.set(QStringLiteral("method"), key.method.value_or(QStringLiteral("aes-128-gcm")));
        outbound.set(QStringLiteral("password"), key.password.value_or(QString()));
        // Returning here means a Shadowsocks outbound never carries a transport or tls object,
        // whatever the record holds.
        return outbound;
    }
    if (key.protocol == VpnKeyProtocol::Trojan) {
        outbound.set(QStringLiteral("password"), key.password.value_or(QString()));
    } else {
        outbound.set(QStringLiteral("uuid"), key.uuid.value_or(QString()));
        // A missing alter id is written as 0, and the security member is written only when it has
        // text.
        outbound.set(QStringLiteral("alter_id"), key.alterId.value_or(0));
        if (hasText(key.security)) {
            outbound.set(QStringLiteral("security"), *key.security);
        }
    }
    attachTransport(outbound, key);
    attachTls(outbound, key);
    return outbound;
}

}  // namespace

QByteArray buildSingBoxConfigForExternalKey(const ExternalVpnKey &key, bool adBlocker) {
    // Only the VLESS path can throw, through the checks in buildVlessOutbound; the field-based
    // path always produces an object.
    const JsonObject outbound =
        key.protocol == VpnKeyProtocol::Vless ? buildVlessOutbound(key.rawUri) : buildOutbound(key);
    return toCompactJson(buildWindowsConfigFromOutbound(outbound, adBlocker));
}

}  // namespace corvane
