#pragma once

#include <QByteArray>
#include <QString>

#include "core/json/ordered_json.h"

namespace corvane {

// The whole tunnel configuration document around one outbound: logging, DNS,
// the TUN inbound, the proxy and direct outbounds and the routing rules. The
// ad-blocker flag picks the DNS-over-HTTPS resolver of the "dns-proxy" server.
// The given outbound is copied; "tag" is set to "proxy" (in place when
// present) and "domain_resolver" to "dns-direct".
JsonObject buildWindowsConfigFromOutbound(const JsonObject &outbound, bool adBlocker);

// The document for a VLESS profile link, as compact JSON text. Format errors
// of the link pass through unchanged.
QByteArray buildWindowsConfig(const QString &uri, bool adBlocker);

// The variant for the temporary sign-in tunnel: the general resolver, and
// every name resolved by the plain resolver outside the tunnel ("final" is
// "dns-direct", "rules" an empty list).
QByteArray buildWindowsLoginConfig(const QString &uri);

}  // namespace corvane
