// libFuzzer target: decoding the stored key list. Whatever the store holds,
// loading gives a list and never raises; what loads writes back and loads
// again the same.
#include <cstdint>
#include <cstdlib>

#include "features/keys/services/key_list_codec.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString stored =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QList<ExternalVpnKey> keys = decodeKeyList(stored);
    QList<ExternalVpnKey> again = decodeKeyList(QString::fromUtf8(encodeKeyList(keys)));
    // Records sharing an id collapse into one when written.
    QSet<QString> ids;
    for (const ExternalVpnKey &key : keys) {
        ids.insert(key.id);
    }
    if (again.size() != ids.size()) {
        std::abort();
    }
    if (ids.size() == keys.size()) {
        for (const ExternalVpnKey &key : keys) {
            const auto found =
                std::find_if(again.cbegin(), again.cend(),
                             [&key](const ExternalVpnKey &k) { return k.id == key.id; });
            if (found == again.cend() || !(*found == key)) {
                std::abort();
            }
        }
    }
    return 0;
}
