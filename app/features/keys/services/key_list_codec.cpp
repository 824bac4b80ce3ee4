#include "features/keys/services/key_list_codec.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/errors/errors.h"
#include "core/json/json_string_writer.h"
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

namespace {

// The list is written on every change, so records are written straight into
// the text; the result is byte for byte toCompactJson(key.toJson()).
void appendName(std::string &out, const char *name) {
    out.push_back('"');
    out.append(name);
    out.append("\":");
}

void appendText(std::string &out, const char *name, const QString &value) {
    appendName(out, name);
    appendJsonString(out, value);
    out.push_back(',');
}

void appendOptionalText(std::string &out, const char *name, const std::optional<QString> &value) {
    appendName(out, name);
    if (value) {
        appendJsonString(out, *value);
    } else {
        out.append("null");
    }
    out.push_back(',');
}

void appendInteger(std::string &out, qint64 value) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    out.append(digits, end);
}

void appendCreatedAt(std::string &out, const LocalDateTime &createdAt) {
    const QDate date = createdAt.date();
    const int year = date.year();
    if (year < 0 || year > 9999) {
        appendJsonString(out, createdAt.toIsoString());
        return;
    }
    const qint64 micros = createdAt.microsecondOfDay();
    const qint64 seconds = micros / 1'000'000;
    char text[40];
    const int length = std::snprintf(
        text, sizeof text, "\"%04d-%02d-%02dT%02d:%02d:%02d.%06d\"", year, date.month(), date.day(),
        int(seconds / 3600), int((seconds / 60) % 60), int(seconds % 60), int(micros % 1'000'000));
    out.append(text, size_t(length));
}

void appendRecord(std::string &out, const ExternalVpnKey &key) {
    out.push_back('{');
    appendText(out, "id", key.id);
    appendText(out, "name", key.name);
    appendText(out, "protocol", key.protocol.name());
    appendText(out, "server", key.server);
    appendName(out, "port");
    appendInteger(out, key.port);
    out.push_back(',');
    appendText(out, "rawUri", key.rawUri);
    appendOptionalText(out, "uuid", key.uuid);
    appendOptionalText(out, "password", key.password);
    appendOptionalText(out, "method", key.method);
    appendName(out, "alterId");
    if (key.alterId) {
        appendInteger(out, *key.alterId);
    } else {
        out.append("null");
    }
    out.push_back(',');
    appendOptionalText(out, "security", key.security);
    appendText(out, "transport", key.transport);
    appendName(out, "tls");
    out.append(key.tls ? "true," : "false,");
    appendOptionalText(out, "sni", key.sni);
    appendOptionalText(out, "fingerprint", key.fingerprint);
    appendOptionalText(out, "publicKey", key.publicKey);
    appendOptionalText(out, "shortId", key.shortId);
    appendOptionalText(out, "flow", key.flow);
    appendOptionalText(out, "path", key.path);
    appendOptionalText(out, "host", key.host);
    appendOptionalText(out, "serviceName", key.serviceName);
    appendOptionalText(out, "note", key.note);
    appendName(out, "createdAt");
    if (key.createdAt) {
        appendCreatedAt(out, *key.createdAt);
    } else {
        out.append("null");
    }
    out.push_back('}');
}

}  // namespace

QByteArray encodeKeyList(const QList<ExternalVpnKey> &keys) {
    // A repeated id keeps the first one's place and the last one's record.
    QList<const ExternalVpnKey *> records;
    records.reserve(keys.size());
    QHash<QString, qsizetype> positions;
    positions.reserve(keys.size());
    for (const ExternalVpnKey &key : keys) {
        const auto at = positions.constFind(key.id);
        if (at == positions.constEnd()) {
            positions.insert(key.id, records.size());
            records.append(&key);
        } else {
            records[at.value()] = &key;
        }
    }
    std::string out;
    // About what a record of a long link takes, so the text rarely moves.
    out.reserve(size_t(records.size()) * 640 + 2);
    out.push_back('{');
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0) {
            out.push_back(',');
        }
        appendJsonString(out, records.at(i)->id);
        out.push_back(':');
        appendRecord(out, *records.at(i));
    }
    out.push_back('}');
    return QByteArray(out.data(), qsizetype(out.size()));
}

namespace {

std::optional<qint64> instantOf(const ExternalVpnKey &key) {
    return key.createdAt ? std::optional<qint64>(key.createdAt->toMicrosecondsSinceEpoch())
                         : std::nullopt;
}

// Whether a record at instant a is listed before one at instant b.
bool listedBefore(const std::optional<qint64> &a, const std::optional<qint64> &b) {
    if (!a || !b) {
        return a.has_value() && !b.has_value();
    }
    return *a > *b;
}

}  // namespace

void insertNewestFirst(QList<ExternalVpnKey> &sorted, ExternalVpnKey key) {
    const std::optional<qint64> instant = instantOf(key);
    // The records listed before the new one form a prefix of the sorted
    // list; a binary search needs only a few of their times.
    const auto at = std::partition_point(sorted.begin(), sorted.end(),
                                         [&instant](const ExternalVpnKey &stored) {
                                             return listedBefore(instantOf(stored), instant);
                                         });
    sorted.insert(at, std::move(key));
}

void sortNewestFirst(QList<ExternalVpnKey> &keys) {
    // The instants are worked out once; comparing local times converts each
    // through the time zone, which is the slow part of loading a long list.
    // Within one minute of wall-clock time the zone's offset does not change
    // (zones change it on whole minutes), so one conversion per minute gives
    // every instant in it.
    QHash<qint64, qint64> minuteStarts;
    constexpr qint64 microsPerMinute = 60'000'000;
    const auto instant = [&minuteStarts](const ExternalVpnKey &key) -> std::optional<qint64> {
        if (!key.createdAt) {
            return std::nullopt;
        }
        const LocalDateTime &at = *key.createdAt;
        const qint64 minuteOfDay = at.microsecondOfDay() / microsPerMinute;
        const qint64 minute = at.date().toJulianDay() * 1440 + minuteOfDay;
        auto found = minuteStarts.constFind(minute);
        if (found == minuteStarts.constEnd()) {
            const LocalDateTime start(at.date(), minuteOfDay * microsPerMinute);
            found = minuteStarts.insert(minute, start.toMicrosecondsSinceEpoch());
        }
        return *found + at.microsecondOfDay() % microsPerMinute;
    };
    QList<std::pair<std::optional<qint64>, qsizetype>> order;
    order.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        order.append({instant(keys.at(i)), i});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return listedBefore(a.first, b.first); });
    QList<ExternalVpnKey> sorted;
    sorted.reserve(keys.size());
    for (const auto &entry : order) {
        sorted.append(keys.at(entry.second));
    }
    keys = std::move(sorted);
}

}  // namespace corvane
