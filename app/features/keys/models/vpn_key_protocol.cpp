/*
 * Maps VpnKeyProtocol values to and from their stored names, display labels and link schemes.
 * fromName matches stored names exactly, in values() order. fromScheme compares schemes without
 * regard to case, for ASCII letters only. The Shadowsocks scheme is "ss" while its stored name is
 * "shadowsocks".
 */
#include "features/keys/models/vpn_key_protocol.h"

namespace corvane {
namespace {

// Letter case is ignored for ASCII letters only, the way a link scheme is
// lower-cased; Unicode case folding would also let look-alikes such as the
// long s through.
bool equalsAsciiLower(QStringView text, QLatin1String lower) {
    // Different lengths fail at once, so the loop can index both texts with the same i.
    if (text.size() != lower.size()) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text.at(i).unicode();
        if (c >= u'A' && c <= u'Z') {
            // Only A to Z are shifted, by 32 to their lower-case form; e.g. 'V' (86) becomes 'v'
            // (118), and every other character is compared unchanged.
            c = static_cast<char16_t>(c + 32);
        }
        if (c != static_cast<unsigned char>(lower.at(i).toLatin1())) {
            return false;
        }
    }
    return true;
}

}  // namespace

VpnKeyProtocol VpnKeyProtocol::fromName(QStringView name) {
    for (const Value value : values()) {
        // The comparison is exact, so "VLESS" or "Vless" fall through to the Vless default like
        // any unknown text.
        if (name == VpnKeyProtocol(value).name()) {
            return value;
        }
    }
    return Vless;
}

std::optional<VpnKeyProtocol> VpnKeyProtocol::fromScheme(QStringView scheme) {
    if (equalsAsciiLower(scheme, QLatin1String("vless"))) {
        return Vless;
    }
    if (equalsAsciiLower(scheme, QLatin1String("vmess"))) {
        return Vmess;
    }
    if (equalsAsciiLower(scheme, QLatin1String("trojan"))) {
        return Trojan;
    }
    if (equalsAsciiLower(scheme, QLatin1String("ss"))) {
        return Shadowsocks;
    }
    return std::nullopt;
}

QString VpnKeyProtocol::name() const {
    switch (m_value) {
        case Vless:
            return QStringLiteral("vless");
        case Vmess:
            return QStringLiteral("vmess");
        case Trojan:
            return QStringLiteral("trojan");
        case Shadowsocks:
            return QStringLiteral("shadowsocks");
    }
    // Reached only for a value outside the four cases, which is then named like Vless.
    return QStringLiteral("vless");
}

QString VpnKeyProtocol::label() const {
    switch (m_value) {
        case Vless:
            return QStringLiteral("VLESS");
        case Vmess:
            return QStringLiteral("VMess");
        case Trojan:
            return QStringLiteral("Trojan");
        case Shadowsocks:
            return QStringLiteral("Shadowsocks");
    }
    return QStringLiteral("VLESS");
}

QString VpnKeyProtocol::toString() const {
    return QStringLiteral("VpnKeyProtocol.") + name();
}

}  // namespace corvane
