#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace corvane {

// The kind of an imported key's link. The order of the values is the order in
// which protocols are listed and looked up.
class VpnKeyProtocol {
public:
    enum Value : quint8 { Vless, Vmess, Trojan, Shadowsocks };

    constexpr VpnKeyProtocol(Value value = Vless) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Value, 4> values() { return {Vless, Vmess, Trojan, Shadowsocks}; }

    // The first protocol whose stored name equals name exactly; any other text,
    // the empty text included, gives Vless.
    static VpnKeyProtocol fromName(QStringView name);
    // The protocol of a link scheme ("vless", "vmess", "trojan", "ss"),
    // compared without regard to letter case; nothing for any other scheme.
    static std::optional<VpnKeyProtocol> fromScheme(QStringView scheme);

    // Stored form: "vless", "vmess", "trojan", "shadowsocks".
    QString name() const;
    // Shown to users: "VLESS", "VMess", "Trojan", "Shadowsocks".
    QString label() const;
    // For diagnostics: "VpnKeyProtocol." + name().
    QString toString() const;

private:
    Value m_value;
};

}  // namespace corvane
