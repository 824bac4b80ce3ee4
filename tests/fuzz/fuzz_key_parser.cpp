// libFuzzer target: the share-link parser and the outbound of whatever it
// accepts. Any text must either give a record or raise an AppError; an
// accepted record must survive its JSON form unchanged.
#include <cstdint>
#include <cstdlib>

#include "core/errors/errors.h"
#include "core/json/ordered_json.h"
#include "features/keys/services/sing_box_builder.h"
#include "features/keys/services/vpn_key_parser.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The first byte decides whether a display name is given, so both name
    // paths are reached.
    std::optional<QString> name;
    if (size > 0 && data[0] == '!') {
        name = QStringLiteral("Given");
        ++data;
        --size;
    }
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    ExternalVpnKey key;
    try {
        key = VpnKeyParser::parse(input, name);
    } catch (const AppError &) {
        return 0;
    }
    if (key.port <= 0 || key.server.isEmpty() || key.rawUri != input.trimmed() ||
        (name && key.name != *name)) {
        std::abort();
    }
    const ExternalVpnKey back =
        ExternalVpnKey::fromJson(parseJson(toCompactJson(key.toJson())).toObject());
    if (!(back == key)) {
        std::abort();
    }
    try {
        const QByteArray document = buildSingBoxConfigForExternalKey(key, true);
        if (!parseJson(document).isObject()) {
            std::abort();
        }
    } catch (const FormatError &) {
        // Only VLESS links may be refused by the strict outbound builder.
        if (key.protocol != VpnKeyProtocol::Vless) {
            std::abort();
        }
    }
    return 0;
}
