/*
 * Turns one share link into an ExternalVpnKey record. parse trims the text, reads the scheme and
 * hands off to one of four readers. VLESS and Trojan links go through the URI reader: readUriKey
 * for the required parts, and readUriKeyParams for the query parameters both share. VMess decodes
 * a base64 JSON object, and Shadowsocks accepts both the "userinfo@host:port" form and the fully
 * base64 legacy form. Base64 text first goes through padBase64, which adds padding and maps
 * URL-safe characters, then through decodeStrictBase64 and isStrictUtf8. Every reader builds on
 * newRecord, which takes the id and the creation time from a single clock reading.
 */
#include "features/keys/services/vpn_key_parser.h"

#include <chrono>

#include "core/json/ordered_json.h"
#include "core/utils/uri_reader.h"

namespace corvane {
namespace {

// Standard base64 with padding, all or nothing: a character outside the
// alphabet, padding anywhere but in the last two places (so "a===" fails too),
// or a length that is not a multiple of 4 gives no result.
std::optional<QByteArray> decodeStrictBase64(QStringView text) {
    // Callers pass text from padBase64, which is always a multiple of 4 long, so this check
    // matters only for other callers.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    auto sextet = [](char16_t c) -> int {
        if (c >= u'A' && c <= u'Z')
            return c - u'A';
        if (c >= u'a' && c <= u'z')
            return c - u'a' + 26;
        if (c >= u'0' && c <= u'9')
            return c - u'0' + 52;
        if (c == u'+')
            return 62;
        if (c == u'/')
            return 63;
        return -1;
    };
    // Only the trailing "=" signs count as padding; an "=" anywhere earlier falls in the data
    // range, where sextet returns -1 and the whole decode fails.
    qsizetype padding = 0;
    if (text.endsWith(u'=')) {
        padding = text.endsWith(QLatin1String("==")) ? 2 : 1;
    }
    const qsizetype dataLength = text.size() - padding;
    // The size is exact for each valid data length. For "TWE=", dataLength is 3 and the buffer
    // holds 2 bytes; the values 19, 22 and 4 give 0x4D 0x61, that is "Ma".
    QByteArray bytes(dataLength * 3 / 4, Qt::Uninitialized);
    char *out = bytes.data();
    quint32 buffer = 0;
    int bits = 0;
    for (qsizetype i = 0; i < dataLength; ++i) {
        const int value = sextet(text.at(i).unicode());
        if (value < 0) {
            return std::nullopt;
        }
        // The buffer may wrap past 32 bits, which is well defined for an unsigned type. Each byte
        // is read from the low bits+8 bits only, so the wrap does not matter.
        buffer = (buffer << 6) | quint32(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            *out++ = char((buffer >> bits) & 0xFF);
        }
    }
    // Leftover bits under 8 after the last character are dropped unchecked.
    return bytes;
}

// Well-formed UTF-8 only: no overlong forms, no encoded surrogates, nothing
// above U+10FFFF, no cut sequence.
bool isStrictUtf8(const QByteArray &bytes) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 are refused as lead bytes because they can only start overlong two-byte forms;
        // F5 and above are refused because they would go past U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // After E0 the second byte must be at least A0, which rules out overlong three-byte
            // forms. After ED it may be at most 9F, which rules out the surrogates U+D800 to
            // U+DFFF.
            if (c == 0xE0) {
                low = 0xA0;
            } else if (c == 0xED) {
                high = 0x9F;
            }
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            // F0 needs a second byte of 90 or more, which rules out overlong four-byte forms; F4
            // allows at most 8F, which caps the result at U+10FFFF.
            if (c == 0xF0) {
                low = 0x90;
            } else if (c == 0xF4) {
                high = 0x8F;
            }
        } else {
            return false;
        }
        // The length test runs before p[1] is read, so a lead byte at the very end never reads
        // past the buffer. For example, "C3 A9" passes, while "ED A0 80" fails on its second byte.
        if (end - p < length || p[1] < low || p[1] > high) {
            return false;
        }
        for (int i = 2; i < length; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF) {
                return false;
            }
        }
        p += length;
    }
    return true;
}

// Decimal integer with an optional sign; nothing when it does not read or
// does not fit an int.
std::optional<int> parseDecimal(QStringView text) {
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.at(0) == u'+' || text.at(0) == u'-')) {
        negative = text.at(0) == u'-';
        i = 1;
    }
    // An empty text, or a sign with no digits after it, gives nothing.
    if (i >= text.size()) {
        return std::nullopt;
    }
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c - u'0');
        // The running value may reach int max + 1, so "-2147483648" still reads. Stopping there
        // keeps the qint64 from overflowing on long digit runs.
        if (value > qint64(std::numeric_limits<int>::max()) + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    // "2147483648" gets through the loop but fails here, because without a minus sign it is above
    // int max.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return int(value);
}

// The ordinary text form of a JSON value, as a link generator that wrote a
// number or a flag where text belongs means it: 443 reads as "443", true as
// "true". Null counts as missing.
QString textForm(const JsonValue &value) {
    switch (value.type()) {
        case JsonValue::Type::Null:
            return QString();
        case JsonValue::Type::Bool:
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case JsonValue::Type::Integer:
            return QString::number(value.toInteger());
        case JsonValue::Type::Double: {
            // The shortest form of 443.0 is "443", which becomes "443.0"; 1e21 gives "1e+21" and
            // is left alone because it contains an "e".
            QString text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
            if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
                !text.contains(QLatin1String("inf")) && !text.contains(QLatin1String("nan"))) {
                text += QLatin1String(".0");
            }
            return text;
        }
        case JsonValue::Type::String:
            return value.toString();
        case JsonValue::Type::Array: {
            QStringList items;
            for (const JsonValue &item : value.toArray()) {
                // textForm returns an empty string for null, so inside arrays and objects a null
                // is spelled out as "null" to keep its place: [1, null] reads "[1, null]".
                items.append(item.isNull() ? QStringLiteral("null") : textForm(item));
            }
            return QLatin1Char('[') + items.join(QLatin1String(", ")) + QLatin1Char(']');
        }
        case JsonValue::Type::Object: {
            QStringList items;
            for (const JsonMember &member : value.toObject()) {
                items.append(
                    member.key + QLatin1String(": ") +
                    (member.value.isNull() ? QStringLiteral("null") : textForm(member.value)));
            }
            return QLatin1Char('{') + items.join(QLatin1String(", ")) + QLatin1Char('}');
        }
    }
    return QString();
}

// A member's text form; nothing when missing or null.
std::optional<QString> memberText(const JsonObject &object, const char *name) {
    const JsonValue *value = object.find(QLatin1String(name));
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    // A member that is present but holds an empty string gives "", not nothing; nonEmpty is the
    // step that drops it.
    return textForm(*value);
}

std::optional<QString> nonEmpty(std::optional<QString> text) {
    if (text && text->isEmpty()) {
        return std::nullopt;
    }
    return text;
}

// The parts that VLESS and Trojan links share.
struct UriKeyParts {
    ParsedUri uri;
    QString userInfo;
    qint64 port = 0;
};

// The checks run in a fixed order (identity, then server, then port), so a link missing several
// parts reports only the first.
UriKeyParts readUriKey(const QString &text, const QString &idMessage, const QString &serverMessage,
                       const QString &portMessage) {
    UriKeyParts parts;
    parts.uri = parseUri(text);
    parts.userInfo = percentDecode(parts.uri.userInfo);
    // A missing port becomes 0, so it fails with the same message as an explicit port 0.
    parts.port = parts.uri.port.value_or(0);
    if (parts.userInfo.isEmpty()) {
        throw VpnKeyParseException(idMessage);
    }
    if (parts.uri.host.isEmpty()) {
        throw VpnKeyParseException(serverMessage);
    }
    if (parts.port == 0) {
        throw VpnKeyParseException(portMessage);
    }
    return parts;
}

// The query parameters of a VLESS or Trojan link.
struct UriKeyParams {
    QList<QPair<QString, QString>> items;

    std::optional<QString> value(const char *key) const {
        return queryValue(items, QLatin1String(key));
    }
};

// Fills in what VLESS and Trojan links share: the address, the security
// (defaultSecurity when the link names none), the transport and its
// parameters, and the name: the given one, else the link's fragment, else
// the prefix and the server.
template <class DecodeFragment>
UriKeyParams readUriKeyParams(ExternalVpnKey &key, const UriKeyParts &parts,
                              const QString &defaultSecurity, const std::optional<QString> &name,
                              const QString &namePrefix, DecodeFragment decodeFragment) {
    // Every field below reads from this one copy of the query items.
    const UriKeyParams params{parts.uri.queryItems()};
    key.server = parts.uri.host;
    key.port = int(parts.port);
    // Both the security and the transport are lowercased, so later comparisons against "tls",
    // "reality" or "ws" do not depend on how the link wrote them.
    key.security = params.value("security").value_or(defaultSecurity).toLower();
    key.transport = params.value("type").value_or(QStringLiteral("tcp")).toLower();
    key.sni = params.value("sni");
    // "peer" is used only when "sni" is absent; an sni that is present but empty still wins.
    if (!key.sni) {
        key.sni = params.value("peer");
    }
    key.fingerprint = params.value("fp");
    key.path = params.value("path");
    key.host = params.value("host");
    key.serviceName = params.value("serviceName");
    if (!key.serviceName) {
        key.serviceName = params.value("service-name");
    }
    if (name) {
        key.name = *name;
    } else if (const QString fragment = decodeFragment(); !fragment.isEmpty()) {
        key.name = fragment;
    } else {
        key.name = namePrefix + key.server;
    }
    // Returning the parameters lets the VLESS reader pick up its reality and flow values without
    // parsing the query again.
    return params;
}

}  // namespace

QString VpnKeyParseException::displayText() const {
    return QStringLiteral("VpnKeyParseException: ") + m_message;
}

ExternalVpnKey VpnKeyParser::parse(const QString &input, const std::optional<QString> &name) {
    // Trimming comes first, so a link pasted with spaces or a newline reads the same as the bare
    // link.
    const QString text = input.trimmed();
    if (text.isEmpty()) {
        throw VpnKeyParseException(QStringLiteral("Empty input"));
    }
    const QString scheme = extractScheme(text);
    const std::optional<VpnKeyProtocol> protocol = VpnKeyProtocol::fromScheme(scheme);
    if (!protocol) {
        throw VpnKeyParseException(
            QStringLiteral("Unknown protocol \"") + scheme +
            QStringLiteral("\". Supported: vless://, vmess://, trojan://, ss://"));
    }
    switch (*protocol) {
        case VpnKeyProtocol::Vless:
            return parseVless(text, name);
        case VpnKeyProtocol::Vmess:
            return parseVmess(text, name);
        case VpnKeyProtocol::Trojan:
            return parseTrojan(text, name);
        case VpnKeyProtocol::Shadowsocks:
            return parseShadowsocks(text, name);
    }
    // Reached only if the protocol holds a value that none of the cases above names.
    throw VpnKeyParseException(QStringLiteral("Unknown protocol"));
}

QString VpnKeyParser::extractScheme(const QString &text) {
    const qsizetype separator = text.indexOf(QLatin1String("://"));
    // A missing "://" and a "://" at position 0 both fail, so "://host" never gives an empty
    // scheme.
    if (separator <= 0) {
        throw VpnKeyParseException(QStringLiteral("Scheme not found (vless://, vmess://, ...)"));
    }
    return text.left(separator);
}

ExternalVpnKey VpnKeyParser::parseVless(const QString &text, const std::optional<QString> &name) {
    const UriKeyParts parts = readUriKey(text, QStringLiteral("VLESS: UUID not found"),
                                         QStringLiteral("VLESS: server not found"),
                                         QStringLiteral("VLESS: port not found"));
    ExternalVpnKey key = newRecord(VpnKeyProtocol::Vless, text);
    key.uuid = parts.userInfo;
    const UriKeyParams params =
        readUriKeyParams(key, parts, QStringLiteral("none"), name, QStringLiteral("VLESS "),
                         [&parts] { return decodeFragment(parts.uri); });
    // VLESS defaults to "none", so TLS is on only when the link names tls or reality.
    key.tls = key.security == QLatin1String("tls") || key.security == QLatin1String("reality");
    key.publicKey = params.value("pbk");
    key.shortId = params.value("sid");
    key.flow = params.value("flow");
    return key;
}

ExternalVpnKey VpnKeyParser::parseTrojan(const QString &text, const std::optional<QString> &name) {
    const UriKeyParts parts = readUriKey(text, QStringLiteral("Trojan: password not found"),
                                         QStringLiteral("Trojan: server not found"),
                                         QStringLiteral("Trojan: port not found"));
    ExternalVpnKey key = newRecord(VpnKeyProtocol::Trojan, text);
    key.password = parts.userInfo;
    readUriKeyParams(key, parts, QStringLiteral("tls"), name, QStringLiteral("Trojan "),
                     [&parts] { return decodeFragment(parts.uri); });
    // Trojan defaults to "tls", so TLS stays on unless the link says security=none.
    key.tls = key.security != QLatin1String("none");
    return key;
}

ExternalVpnKey VpnKeyParser::parseVmess(const QString &text, const std::optional<QString> &name) {
    // Eight characters skip the scheme and "://", since extractScheme and fromScheme have already
    // accepted the scheme.
    const QStringView body = QStringView(text).mid(8);  // after "vmess://"
    QStringView payload = body;
    std::optional<QString> fragmentName;
    if (const qsizetype hash = body.indexOf(u'#'); hash >= 0) {
        // The fragment is decoded outside the try block, so a FormatError from percentDecode
        // passes through unwrapped.
        fragmentName = percentDecode(body.mid(hash + 1).toString());
        payload = body.left(hash);
    }

    JsonObject json;
    try {
        // Padding is added and URL-safe characters are mapped before the strict decode, so
        // unpadded and URL-safe payloads read as well.
        const std::optional<QByteArray> bytes = decodeStrictBase64(padBase64(payload));
        if (!bytes) {
            throw FormatError(QStringLiteral("Invalid base64 data"));
        }
        if (!isStrictUtf8(*bytes)) {
            throw FormatError(QStringLiteral("Invalid UTF-8 in decoded data"));
        }
        JsonValue value = parseJson(*bytes);
        if (!value.isObject()) {
            throw VpnKeyParseException(QStringLiteral("VMess: invalid JSON"));
        }
        json = std::move(value.object());
    } catch (const AppError &error) {
        throw VpnKeyParseException(QStringLiteral("VMess: failed to decode base64 (") +
                                   error.displayText() + QLatin1Char(')'));
    }

    const QString server = memberText(json, "add").value_or(QString());
    const std::optional<QString> portText = memberText(json, "port");
    // Missing and unreadable ports fail like 0 does.
    const int port = portText ? parseDecimal(*portText).value_or(0) : 0;
    const QString uuid = memberText(json, "id").value_or(QString());
    if (server.isEmpty()) {
        throw VpnKeyParseException(QStringLiteral("VMess: server (add) is empty"));
    }
    if (port <= 0) {
        throw VpnKeyParseException(QStringLiteral("VMess: invalid port"));
    }
    if (uuid.isEmpty()) {
        throw VpnKeyParseException(QStringLiteral("VMess: UUID (id) is empty"));
    }

    ExternalVpnKey key = newRecord(VpnKeyProtocol::Vmess, text);
    key.server = server;
    key.port = port;
    key.uuid = uuid;
    const QString tls = memberText(json, "tls").value_or(QString()).toLower();
    key.tls = tls == QLatin1String("tls") || tls == QLatin1String("reality");
    // Whenever the link has a "#", its fragment is used before the "ps" member, even when the
    // fragment is empty.
    if (name) {
        key.name = *name;
    } else if (fragmentName) {
        key.name = *fragmentName;
    } else if (const std::optional<QString> ps = memberText(json, "ps")) {
        key.name = *ps;
    } else {
        key.name = QStringLiteral("VMess ") + server;
    }
    // A missing "aid" reads as "0", and unreadable text also gives 0.
    key.alterId = parseDecimal(memberText(json, "aid").value_or(QStringLiteral("0"))).value_or(0);
    // The cipher defaults to "auto" and, unlike the transport, keeps its case.
    key.security = memberText(json, "scy").value_or(QStringLiteral("auto"));
    key.transport = memberText(json, "net").value_or(QStringLiteral("tcp")).toLower();
    key.sni = nonEmpty(memberText(json, "sni"));
    key.path = nonEmpty(memberText(json, "path"));
    key.host = nonEmpty(memberText(json, "host"));
    // gRPC links that carry the service name in "path" still fill serviceName when no
    // "serviceName" member exists.
    std::optional<QString> serviceName = memberText(json, "serviceName");
    if (!serviceName) {
        serviceName = memberText(json, "path");
    }
    key.serviceName = nonEmpty(serviceName);
    return key;
}

ExternalVpnKey VpnKeyParser::parseShadowsocks(const QString &text,
                                              const std::optional<QString> &name) {
    const QStringView body = QStringView(text).mid(5);  // after "ss://"
    QStringView link = body;
    QString fragmentName;
    if (const qsizetype hash = body.indexOf(u'#'); hash >= 0) {
        fragmentName = percentDecode(body.mid(hash + 1).toString());
        link = body.left(hash);
    }

    QString method;
    QString password;
    QStringView serverText;
    QStringView portText;
    QString legacy;  // keeps the decoded legacy text alive for the views into it
    // The "@" form: the part before the "@" holds the method and password, and the part after it
    // holds the server and port. Legacy links have no "@" here, because "@" is not a base64
    // character.
    if (const qsizetype at = link.indexOf(u'@'); at >= 0) {
        const QStringView userInfo = link.left(at);
        QStringView address = link.mid(at + 1);
        // The base64 attempt comes first. A plain "chacha20-ietf-poly1305:secret" fails it at the
        // ":" and is then percent-decoded instead.
        std::optional<QString> decoded = tryDecodeBase64(userInfo);
        if (!decoded) {
            decoded = percentDecode(userInfo.toString());
        }
        // The split is at the first colon, so a password may itself contain ":".
        const qsizetype colon = decoded->indexOf(QLatin1Char(':'));
        if (colon < 0) {
            throw VpnKeyParseException(QStringLiteral("SS: method:password not found"));
        }
        method = decoded->left(colon);
        password = decoded->mid(colon + 1);
        // Plugin and other parameters are not used.
        if (const qsizetype question = address.indexOf(u'?'); question >= 0) {
            address = address.left(question);
        }
        if (const qsizetype slash = address.indexOf(u'/'); slash >= 0) {
            address = address.left(slash);
        }
        // The last colon splits, so a bracketed IPv6 server stays whole.
        const qsizetype portColon = address.lastIndexOf(u':');
        if (portColon < 0) {
            throw VpnKeyParseException(QStringLiteral("SS: server:port not found"));
        }
        serverText = address.left(portColon);
        portText = address.mid(portColon + 1);
    } else {
        const std::optional<QString> decoded = tryDecodeBase64(link);
        if (!decoded) {
            throw VpnKeyParseException(QStringLiteral("SS: unrecognized format"));
        }
        legacy = *decoded;
        // A password may hold "@" and ":" itself (the published example's
        // "test/!@#:"), while a host holds no "@" and a cipher name no ":":
        // so the host starts after the last "@" and the method ends at the
        // first ":".
        const qsizetype legacyAt = legacy.lastIndexOf(QLatin1Char('@'));
        const qsizetype colon = legacy.indexOf(QLatin1Char(':'));
        // "m:p@ss@h:1" gives method "m", password "p@ss" and address "h:1". A colon after the last
        // "@" means there is no method:password part before it.
        if (legacyAt < 0 || colon < 0 || colon > legacyAt) {
            throw VpnKeyParseException(QStringLiteral("SS: invalid format method:pass@host:port"));
        }
        method = legacy.left(colon);
        password = legacy.mid(colon + 1, legacyAt - colon - 1);
        const QStringView address = QStringView(legacy).mid(legacyAt + 1);
        const qsizetype portColon = address.lastIndexOf(u':');
        if (portColon < 0) {
            throw VpnKeyParseException(QStringLiteral("SS: host:port not found"));
        }
        serverText = address.left(portColon);
        portText = address.mid(portColon + 1);
    }

    // Unreadable port text gives 0, which the port check below rejects.
    const int port = parseDecimal(portText).value_or(0);
    if (serverText.isEmpty()) {
        throw VpnKeyParseException(QStringLiteral("SS: server is empty"));
    }
    if (port < 1) {
        throw VpnKeyParseException(QStringLiteral("SS: invalid port"));
    }
    if (method.isEmpty()) {
        throw VpnKeyParseException(QStringLiteral("SS: method is empty"));
    }

    ExternalVpnKey key = newRecord(VpnKeyProtocol::Shadowsocks, text);
    key.server = serverText.toString();
    key.port = port;
    key.method = method;
    key.password = password;
    key.transport = QStringLiteral("tcp");
    // Shadowsocks records never carry TLS or a transport other than tcp, whatever the link holds.
    key.tls = false;
    if (name) {
        key.name = *name;
    } else if (!fragmentName.isEmpty()) {
        key.name = fragmentName;
    } else {
        key.name = QStringLiteral("SS ") + key.server;
    }
    return key;
}

QString VpnKeyParser::decodeFragment(const ParsedUri &uri) {
    // A missing fragment and an empty one both give an empty name, which lets the caller fall
    // back.
    if (!uri.fragment || uri.fragment->isEmpty()) {
        return QString();
    }
    try {
        return percentDecode(*uri.fragment);
    } catch (const FormatError &) {
        // A fragment with broken percent escapes is kept as written, so a bad name never rejects
        // the link.
        return *uri.fragment;
    }
}

std::optional<QString> VpnKeyParser::tryDecodeBase64(QStringView text) {
    const std::optional<QByteArray> bytes = decodeStrictBase64(padBase64(text));
    if (!bytes) {
        return std::nullopt;
    }
    // Bytes that decode but are not well-formed UTF-8 count as a failed decode too, which lets the
    // Shadowsocks reader fall back to percent-decoding.
    if (!isStrictUtf8(*bytes)) {
        return std::nullopt;
    }
    return QString::fromUtf8(*bytes);
}

QString VpnKeyParser::padBase64(QStringView text) {
    // The length rounds up to a multiple of 4: six characters become eight, with two "=" added.
    // Five characters get three "=", which decodeStrictBase64 then refuses, since a length of 4n+1
    // can never be valid.
    const qsizetype size = (text.size() + 3) / 4 * 4;
    QString padded(size, QLatin1Char('='));
    QChar *out = padded.data();
    for (const QChar c : text) {
        *out++ = c == u'-' ? QLatin1Char('+') : c == u'_' ? QLatin1Char('/') : c;
    }
    return padded;
}

QString VpnKeyParser::newId(qint64 microsecondsSinceEpoch) {
    // Made of "k_", then the microsecond count in base 36, then "_", then a 31-bit number mixed
    // from the count's low 32 bits, also in base 36. A count of 36 starts the id with "k_10_".
    const quint64 t = quint64(microsecondsSinceEpoch);
    const quint64 low = t & 0xFFFF'FFFFULL;
    const quint64 r = (low * 1103515245ULL + 12345ULL) & 0x7FFF'FFFFULL;
    return QStringLiteral("k_") + QString::number(t, 36) + QLatin1Char('_') +
           QString::number(r, 36);
}

ExternalVpnKey VpnKeyParser::newRecord(VpnKeyProtocol protocol, const QString &text) {
    // A single reading feeds both the id and createdAt, so the two always match.
    const qint64 now = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    ExternalVpnKey key;
    key.id = newId(now);
    key.protocol = protocol;
    key.rawUri = text;
    key.createdAt = LocalDateTime::fromMicrosecondsSinceEpoch(now);
    return key;
}

}  // namespace corvane
