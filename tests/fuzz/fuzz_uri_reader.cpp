// libFuzzer target: the URI reader under every share link and profile link.
// Any text must either give parts or raise FormatError; the parts must be the
// text's own pieces (scheme and host with ASCII letters lower-cased, as a
// standard URI parser leaves other letters alone), and percent-decoding must
// undo percent-encoding.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QSet>
#include <QString>

#include "core/errors/errors.h"
#include "core/utils/uri_reader.h"

using namespace corvane;

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool hasAsciiCapital(const QString &text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); });
}

void checkParts(const QString &input) {
    ParsedUri uri;
    try {
        uri = parseUri(input);
    } catch (const FormatError &) {
        return;
    }
    check(!hasAsciiCapital(uri.scheme) && !hasAsciiCapital(uri.host));
    check(!uri.hostIsIpv6 || (!uri.host.isEmpty() && !uri.host.contains(QLatin1Char('['))));
    check(!uri.port || (*uri.port >= 0 && *uri.port <= 0x7FFFFFFF));
    check(input.contains(uri.path) && input.contains(uri.userInfo));
    check(!uri.fragment || input.endsWith(QLatin1Char('#') + *uri.fragment));
    check(!uri.query || input.contains(QLatin1Char('?') + *uri.query));
    try {
        QSet<QString> keys;
        for (const auto &[key, value] : uri.queryItems()) {
            check(!key.isEmpty() && !keys.contains(key));
            keys.insert(key);
            check(queryValue(uri.queryItems(), key) == value);
        }
    } catch (const FormatError &) {
        // Escapes that decode to malformed UTF-8.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    checkParts(input);

    const QByteArray encoded = input.toUtf8().toPercentEncoding();
    check(percentDecode(QString::fromLatin1(encoded)) == input);
    try {
        percentDecode(input, true);
    } catch (const FormatError &) {
        // Escapes that decode to malformed UTF-8.
    }
    return 0;
}
