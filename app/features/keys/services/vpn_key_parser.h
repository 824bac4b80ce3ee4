#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "core/errors/errors.h"
#include "features/keys/models/external_vpn_key.h"

namespace corvane {

struct ParsedUri;

// A share link that cannot become a key record. message() is the short
// English text the add-key screen shows under the link field; the display
// text adds the kind: "VpnKeyParseException: " + message.
class VpnKeyParseException : public AppError {
public:
    explicit VpnKeyParseException(QString message) : m_message(std::move(message)) {}
    const QString &message() const { return m_message; }
    QString displayText() const override;

private:
    QString m_message;
};

// Turns one share link (vless://, vmess://, trojan://, ss://) into a key
// record. Lenient: it copies what the link carries and checks only what a
// record cannot do without (server, port, user identity); the strict check of
// a VLESS link happens when its outbound is built. Stateless and free of I/O,
// cheap enough to run on every keystroke.
class VpnKeyParser {
public:
    // input: the link text (trimmed here); name: a display name that wins over
    // the one in the link. Raises VpnKeyParseException; errors of the URI
    // reader and of percent-decoding (FormatError) pass through unchanged.
    static ExternalVpnKey parse(const QString &input,
                                const std::optional<QString> &name = std::nullopt);

private:
    static QString extractScheme(const QString &text);
    static ExternalVpnKey parseVless(const QString &text, const std::optional<QString> &name);
    static ExternalVpnKey parseTrojan(const QString &text, const std::optional<QString> &name);
    static ExternalVpnKey parseVmess(const QString &text, const std::optional<QString> &name);
    static ExternalVpnKey parseShadowsocks(const QString &text, const std::optional<QString> &name);
    static QString decodeFragment(const ParsedUri &uri);
    static std::optional<QString> tryDecodeBase64(QStringView text);
    static QString padBase64(QStringView text);
    static QString newId(qint64 microsecondsSinceEpoch);
    // A record with a new id, the creation time and the accepted link.
    static ExternalVpnKey newRecord(VpnKeyProtocol protocol, const QString &text);
};

}  // namespace corvane
