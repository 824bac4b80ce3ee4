#include "features/keys/services/key_list_codec.h"

#include <algorithm>

#include "core/errors/errors.h"
#include "core/json/ordered_json.h"

namespace corvane {

QList<ExternalVpnKey> decodeKeyList(const QString &stored) {
    QList<ExternalVpnKey> keys;
    if (stored.isEmpty()) {
        return keys;
    }
    JsonValue document;
    try {
        document = parseJson(stored.toUtf8());
    } catch (const FormatError &) {
        return keys;
    }
    if (!document.isObject()) {
        return keys;
    }
    for (const JsonMember &member : document.toObject()) {
        try {
            if (member.value.isString()) {
                const JsonValue inner = parseJson(member.value.toString().toUtf8());
                if (inner.isObject()) {
                    keys.append(ExternalVpnKey::fromJson(inner.toObject()));
                }
            } else if (member.value.isObject()) {
                keys.append(ExternalVpnKey::fromJson(member.value.toObject()));
            }
        } catch (const FormatError &) {
            // One bad record must not cost the user the others.
        }
    }
    sortNewestFirst(keys);
    return keys;
}

QByteArray encodeKeyList(const QList<ExternalVpnKey> &keys) {
    JsonObject object;
    for (const ExternalVpnKey &key : keys) {
        object.set(key.id, key.toJson());
    }
    return toCompactJson(object);
}

void sortNewestFirst(QList<ExternalVpnKey> &keys) {
    // The instants are worked out once; comparing local times converts each
    // through the time zone.
    QList<std::pair<std::optional<qint64>, qsizetype>> order;
    order.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto &createdAt = keys.at(i).createdAt;
        order.append({createdAt ? std::optional<qint64>(createdAt->toMicrosecondsSinceEpoch())
                                : std::nullopt,
                      i});
    }
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
        if (!a.first || !b.first) {
            return a.first.has_value() && !b.first.has_value();
        }
        return *a.first > *b.first;
    });
    QList<ExternalVpnKey> sorted;
    sorted.reserve(keys.size());
    for (const auto &entry : order) {
        sorted.append(keys.at(entry.second));
    }
    keys = std::move(sorted);
}

}  // namespace corvane
