/*
 * Splits URI text into scheme, authority, path, query and fragment, percent-decodes text as UTF-8,
 * and reads a query into key/value pairs. parseUri only slices and validates, leaving everything
 * except scheme and host raw. queryItems then runs percentDecode on each key and value, and
 * queryValue searches that list. Malformed input ends in FormatError rather than a partial result.
 */
#include "core/utils/uri_reader.h"

#include <QHostAddress>
#include <QStringDecoder>

#include "core/errors/errors.h"

namespace corvane {
namespace {

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Only A–Z are lowered; every other character, non-ASCII letters included, is kept as it is.
QString asciiLower(const QString &text) {
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = QChar(c.unicode() + 32);
        }
    }
    return result;
}

// Characters that never appear in a host name written in a link.
bool isForbiddenHostChar(QChar c) {
    // Control characters, the blank and DEL are rejected along with the delimiters below.
    if (c.unicode() <= 0x20 || c.unicode() == 0x7F) {
        return true;
    }
    switch (c.unicode()) {
        case '<':
        case '>':
        case '"':
        case '{':
        case '}':
        case '|':
        case '\\':
        case '^':
        case '`':
        case '[':
        case ']':
        case '/':
        case '?':
        case '#':
        case '@':
            return true;
        default:
            return false;
    }
}

// -1 marks a character that is not a hex digit, which makes percentDecode keep the '%' literal.
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

}  // namespace

ParsedUri parseUri(const QString &text) {
    ParsedUri uri;
    qsizetype pos = 0;
    const qsizetype length = text.size();

    // Scheme: a letter, then letters, digits, '+', '-', '.', then ':'.
    qsizetype colon = -1;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(':')) {
            colon = i;
            break;
        }
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#')) {
            break;
        }
    }
    // Text that begins with ':' has an empty scheme.
    if (colon == 0) {
        throw FormatError(QStringLiteral("Invalid empty scheme"));
    }
    if (colon > 0) {
        const QString scheme = text.left(colon);
        // colon > 0 guarantees that a first character exists.
        if (!isAsciiLetter(scheme.at(0))) {
            throw FormatError(QStringLiteral("Scheme not starting with alphabetic character"));
        }
        for (const QChar c : scheme) {
            if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != QLatin1Char('+') &&
                c != QLatin1Char('-') && c != QLatin1Char('.')) {
                throw FormatError(QStringLiteral("Illegal scheme character"));
            }
        }
        uri.scheme = asciiLower(scheme);
        pos = colon + 1;
    }

    // Fragment and query are cut off first so that '#' and '?' end the rest.
    const qsizetype hash = text.indexOf(QLatin1Char('#'), pos);
    const qsizetype end = hash >= 0 ? hash : length;
    if (hash >= 0) {
        uri.fragment = text.mid(hash + 1);
    }
    const qsizetype question = text.indexOf(QLatin1Char('?'), pos);
    qsizetype hierEnd = end;
    if (question >= 0 && question < end) {
        uri.query = text.mid(question + 1, end - question - 1);
        hierEnd = question;
    }

    // An authority exists only when "//" directly follows the scheme, or opens a text that has no
    // scheme.
    if (text.mid(pos, 2) == QLatin1String("//")) {
        pos += 2;
        uri.hasAuthority = true;
        qsizetype slash = text.indexOf(QLatin1Char('/'), pos);
        if (slash < 0 || slash > hierEnd) {
            slash = hierEnd;
        }
        QString authority = text.mid(pos, slash - pos);
        uri.path = text.mid(slash, hierEnd - slash);

        // For "u:p@ss@host" the user-info is "u:p@ss" and the host is "host".
        const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
        if (at >= 0) {
            uri.userInfo = authority.left(at);
            authority = authority.mid(at + 1);
        }

        QString portText;
        bool hasPortSeparator = false;
        if (authority.startsWith(QLatin1Char('['))) {
            const qsizetype close = authority.indexOf(QLatin1Char(']'));
            if (close < 0) {
                throw FormatError(QStringLiteral("Missing end `]` to match `[` in host"));
            }
            const QString literal = authority.mid(1, close - 1);
            const QHostAddress address(literal);
            // Zone identifiers (a '%' in the literal) and anything QHostAddress does not read as
            // IPv6, such as an IPv4 address, are refused.
            if (literal.isEmpty() || literal.contains(QLatin1Char('%')) ||
                address.protocol() != QAbstractSocket::IPv6Protocol) {
                throw FormatError(QStringLiteral("Illegal IPv6 address"));
            }
            uri.host = asciiLower(literal);
            uri.hostIsIpv6 = true;
            const QString rest = authority.mid(close + 1);
            if (!rest.isEmpty()) {
                // After ']' only ":port" may follow, so "[::1]x" fails.
                if (!rest.startsWith(QLatin1Char(':'))) {
                    throw FormatError(QStringLiteral("Invalid end of authority"));
                }
                hasPortSeparator = true;
                portText = rest.mid(1);
            }
        } else {
            // The port starts at the first ':'; an IPv6 address without
            // brackets therefore leaves a port that is not a number.
            const qsizetype portColon = authority.indexOf(QLatin1Char(':'));
            QString host = authority;
            if (portColon >= 0) {
                hasPortSeparator = true;
                portText = authority.mid(portColon + 1);
                host = authority.left(portColon);
            }
            for (const QChar c : host) {
                if (isForbiddenHostChar(c)) {
                    throw FormatError(QStringLiteral("Illegal character in host"));
                }
            }
            uri.host = asciiLower(host);
        }

        // "host:" sets the separator but leaves the port unset.
        if (hasPortSeparator && !portText.isEmpty()) {
            qint64 port = 0;
            for (const QChar c : portText) {
                if (!isAsciiDigit(c)) {
                    throw FormatError(QStringLiteral("Invalid port"));
                }
                port = port * 10 + (c.unicode() - '0');
                // Checked after each digit, so the value never exceeds 2^31−1 before the next
                // multiply and cannot overflow. "2147483648" fails, while values above 65535 but
                // below that bound are accepted.
                if (port > 0x7FFFFFFF) {
                    throw FormatError(QStringLiteral("Invalid port"));
                }
            }
            uri.port = port;
        }
    } else {
        // Without an authority, everything up to the query is the path, e.g. "a@b" in
        // "mailto:a@b".
        uri.path = text.mid(pos, hierEnd - pos);
    }
    return uri;
}

QString percentDecode(const QString &text, bool plusAsSpace) {
    // Text with nothing to decode comes back unchanged, without a UTF-8 check.
    if (!text.contains(QLatin1Char('%')) && !(plusAsSpace && text.contains(QLatin1Char('+')))) {
        return text;
    }
    QByteArray bytes;
    bytes.reserve(text.size());
    const qsizetype length = text.size();
    qsizetype i = 0;
    while (i < length) {
        const QChar c = text.at(i);
        // A '%' needs two following characters, so "%4" at the end is copied literally.
        if (c == QLatin1Char('%') && i + 2 < length) {
            const int high = hexValue(text.at(i + 1));
            const int low = hexValue(text.at(i + 2));
            if (high >= 0 && low >= 0) {
                // Escapes produce raw bytes, so "%C3%A9" becomes two bytes that decode together to
                // one character.
                bytes.append(static_cast<char>(high * 16 + low));
                i += 3;
                continue;
            }
        }
        if (plusAsSpace && c == QLatin1Char('+')) {
            bytes.append(' ');
            ++i;
            continue;
        }
        // Copy a run of literal characters at once so that surrogate pairs
        // stay together.
        qsizetype runEnd = i + 1;
        // An invalid '%' falls through to here and is copied as the first literal character of the
        // run.
        while (runEnd < length && text.at(runEnd) != QLatin1Char('%') &&
               !(plusAsSpace && text.at(runEnd) == QLatin1Char('+'))) {
            ++runEnd;
        }
        bytes.append(QStringView(text).mid(i, runEnd - i).toUtf8());
        i = runEnd;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    // A byte sequence such as "%FF" on its own is not UTF-8 and fails here.
    if (decoder.hasError()) {
        throw FormatError(QStringLiteral("Invalid UTF-8 in percent-encoded text"));
    }
    return decoded;
}

QList<QPair<QString, QString>> ParsedUri::queryItems() const {
    QList<QPair<QString, QString>> items;
    if (!query) {
        return items;
    }
    const QStringList elements = query->split(QLatin1Char('&'));
    for (const QString &element : elements) {
        if (element.isEmpty()) {
            continue;
        }
        const qsizetype eq = element.indexOf(QLatin1Char('='));
        QString key;
        QString value;
        if (eq < 0) {
            key = percentDecode(element, true);
        } else if (eq == 0) {
            // Checked before decoding, so "=x" is skipped, but "+=x" has the key " ".
            continue;
        } else {
            key = percentDecode(element.left(eq), true);
            value = percentDecode(element.mid(eq + 1), true);
        }
        bool replaced = false;
        // Keys are compared after decoding, so "a" and "%61" are one key. "a=1&b=2&a=3" yields
        // (a,3),(b,2), with each key at its first position.
        for (auto &item : items) {
            if (item.first == key) {
                item.second = value;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            items.append({key, value});
        }
    }
    return items;
}

std::optional<QString> queryValue(const QList<QPair<QString, QString>> &items, const QString &key) {
    // queryItems keeps at most one pair per key, so the first match is the only one.
    for (const auto &item : items) {
        if (item.first == key) {
            return item.second;
        }
    }
    return std::nullopt;
}

}  // namespace corvane
