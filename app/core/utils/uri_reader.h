#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace corvane {

// A URI split into its parts, read the way a standard URI parser reads share
// links and profile links:
//   - the scheme is lower-cased;
//   - the host is lower-cased, and an IPv6 literal loses its brackets;
//   - the port is only set when written explicitly ("host:" has none);
//   - user-info, path, query and fragment are kept raw (still percent-encoded).
// The user-info ends at the last '@' of the authority, so an unescaped '@'
// inside a password does not cut the host.
struct ParsedUri {
    QString scheme;
    bool hasAuthority = false;
    QString userInfo;
    QString host;
    bool hostIsIpv6 = false;
    std::optional<qint64> port;
    QString path;
    std::optional<QString> query;
    std::optional<QString> fragment;

    bool hasPort() const { return port.has_value(); }

    // Query parameters by the form-encoding rules: pairs split at '&', key
    // and value at the first '='; '+' reads as a blank; percent escapes are
    // decoded as UTF-8. An element without '=' is a key with an empty value;
    // empty elements and elements with an empty key are skipped. For a
    // repeated key the last value wins. Raises FormatError when an escape
    // decodes to malformed UTF-8.
    QList<QPair<QString, QString>> queryItems() const;
};

// Parses text as a URI. Raises FormatError (with the reason) when the text is
// not a URI: a bad scheme, a port that is not a decimal number, an invalid
// IPv6 literal, or characters that no host may contain.
ParsedUri parseUri(const QString &text);

// Percent-decodes text as UTF-8. With plusAsSpace, '+' reads as a blank (the
// form-encoding rule of queries). A '%' that does not start a valid escape is
// kept as it is. Raises FormatError when the decoded bytes are not UTF-8.
QString percentDecode(const QString &text, bool plusAsSpace = false);

// Looks up a query parameter in items returned by ParsedUri::queryItems().
std::optional<QString> queryValue(const QList<QPair<QString, QString>> &items, const QString &key);

}  // namespace corvane
