// libFuzzer target: the strict VLESS outbound builder. Any text must either
// give an outbound or raise FormatError.
#include <cstdint>
#include <cstdlib>

#include "core/errors/errors.h"
#include "core/json/ordered_json.h"
#include "features/vpn/services/vless_outbound.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    JsonObject outbound;
    try {
        outbound = buildVlessOutbound(input);
    } catch (const FormatError &) {
        return 0;
    }
    const qint64 port = outbound.value(QStringLiteral("server_port")).toInteger();
    if (port < 1 || port > 65535 || outbound.value(QStringLiteral("server")).toString().isEmpty()) {
        std::abort();
    }
    if (!(parseJson(toCompactJson(outbound)) == JsonValue(outbound))) {
        std::abort();
    }
    return 0;
}
