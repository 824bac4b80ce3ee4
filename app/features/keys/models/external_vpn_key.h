#pragma once

#include <QString>
#include <optional>

#include "core/json/ordered_json.h"
#include "core/utils/local_date_time.h"
#include "features/keys/models/vpn_key_protocol.h"

namespace corvane {

// One imported key: a connection link of any provider that the user added.
// An immutable value: a change is a new record (copyWith).
struct ExternalVpnKey {
    QString id;  // unique within the key store
    QString name;
    VpnKeyProtocol protocol;
    QString server;
    int port = 0;
    QString rawUri;  // the link as accepted (trimmed); VLESS outbounds are built from it again
    std::optional<QString> uuid;
    std::optional<QString> password;
    std::optional<QString> method;
    std::optional<int> alterId;
    // VLESS and Trojan: none, tls, reality, ...; VMess: the VMess cipher.
    std::optional<QString> security;
    QString transport = QStringLiteral("tcp");
    bool tls = false;
    std::optional<QString> sni;
    std::optional<QString> fingerprint;
    std::optional<QString> publicKey;
    std::optional<QString> shortId;
    std::optional<QString> flow;
    std::optional<QString> path;
    std::optional<QString> host;
    std::optional<QString> serviceName;
    // Set by no operation of the app; carried unchanged through every save.
    std::optional<QString> note;
    std::optional<LocalDateTime> createdAt;

    // A copy with another name; id and creation time stay, so a rename
    // neither moves nor re-dates the key.
    ExternalVpnKey copyWith(const QString &newName) const;

    // All 23 members in declaration order, absent ones as null; "createdAt"
    // as local ISO text with microseconds and no zone.
    JsonObject toJson() const;

    // Reads a record written by toJson. Raises FormatError when a required
    // member is missing or null, or any member has the wrong JSON type. A
    // "createdAt" text that is no date gives no date.
    static ExternalVpnKey fromJson(const JsonObject &json);

    bool operator==(const ExternalVpnKey &other) const = default;
};

}  // namespace corvane
