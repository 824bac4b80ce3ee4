#pragma once

#include <QByteArray>

namespace corvane {

struct ExternalVpnKey;

// The whole tunnel configuration document (compact JSON) for an imported key.
// VLESS keys are built from their stored link by buildVlessOutbound, with its
// strict checks and format errors; VMess, Trojan and Shadowsocks outbounds are
// built from the record's fields and never fail. The ad-blocker flag picks the
// DNS resolver of the document. Pure: no state, no I/O.
QByteArray buildSingBoxConfigForExternalKey(const ExternalVpnKey &key, bool adBlocker);

}  // namespace corvane
