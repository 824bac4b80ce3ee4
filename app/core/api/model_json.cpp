/*
 * Checks the fields of parsed JSON answers against the kinds a record expects and returns them as
 * typed values, throwing FormatError on a mismatch. Each reader takes the object, the record's
 * name and the key, so a failure message reads like `Name: "key" must be an integer, got a
 * string`. The required readers accept only their own kind. The optional ones return an empty
 * optional or null pointer for a null value and otherwise make the same check. arrayOfObjects and
 * objectBody check a whole answer body before its fields are read.
 */
#include "core/api/model_json.h"

#include <cmath>

#include "core/errors/errors.h"
#include "core/utils/date_time_text.h"

namespace corvane::record {

namespace {

// Names the kind of a value for the error messages. Object breaks out of the switch to the final
// return, so every path returns a text.
QString describe(const JsonValue &value) {
    switch (value.type()) {
        case JsonValue::Type::Null:
            return QStringLiteral("null");
        case JsonValue::Type::Bool:
            return QStringLiteral("a boolean");
        case JsonValue::Type::Integer:
            return QStringLiteral("an integer");
        case JsonValue::Type::Double:
            return QStringLiteral("a number with a fraction");
        case JsonValue::Type::String:
            return QStringLiteral("a string");
        case JsonValue::Type::Array:
            return QStringLiteral("a list");
        case JsonValue::Type::Object:
            break;
    }
    return QStringLiteral("an object");
}

}  // namespace

// Always throws, so the return after each call to it in the readers below is reached only when the
// check passed.
void typeError(const char *record, const QString &key, const char *expected,
               const JsonValue &found) {
    throw FormatError(
        QStringLiteral("%1: \"%2\" must be %3, got %4")
            .arg(QLatin1String(record), key, QLatin1String(expected), describe(found)));
}

qint64 requiredInt(const JsonObject &json, const char *record, const QString &key) {
    const JsonValue &value = json.value(key);
    if (!value.isInteger()) {
        typeError(record, key, "an integer", value);
    }
    return value.toInteger();
}

QString requiredString(const JsonObject &json, const char *record, const QString &key) {
    const JsonValue &value = json.value(key);
    if (!value.isString()) {
        typeError(record, key, "a string", value);
    }
    return value.toString();
}

bool requiredBool(const JsonObject &json, const char *record, const QString &key) {
    const JsonValue &value = json.value(key);
    if (!value.isBool()) {
        typeError(record, key, "a boolean", value);
    }
    return value.toBool();
}

// The text must first pass requiredString. A non-string value reports a type error, while a string
// that parseIsoDateTime rejects reports the date-time error quoting the text itself.
QDateTime requiredDateTime(const JsonObject &json, const char *record, const QString &key) {
    const QString text = requiredString(json, record, key);
    const std::optional<QDateTime> parsed = parseIsoDateTime(text);
    if (!parsed) {
        throw FormatError(QStringLiteral("%1: \"%2\" is not an ISO 8601 date-time: %3")
                              .arg(QLatin1String(record), key, text));
    }
    return *parsed;
}

// The returned reference points into json and is valid only while json lives.
const JsonObject &requiredObject(const JsonObject &json, const char *record, const QString &key) {
    const JsonValue &value = json.value(key);
    if (!value.isObject()) {
        typeError(record, key, "an object", value);
    }
    return value.toObject();
}

std::optional<qint64> optionalInt(const JsonObject &json, const char *record, const QString &key) {
    const JsonValue &value = json.value(key);
    if (value.isNull()) {
        return std::nullopt;
    }
    if (!value.isInteger()) {
        typeError(record, key, "an integer or null", value);
    }
    return value.toInteger();
}

std::optional<qint64> optionalNumberAsInt(const JsonObject &json, const char *record,
                                          const QString &key) {
    const JsonValue &value = json.value(key);
    if (value.isNull()) {
        return std::nullopt;
    }
    // An integer is returned as it is. A finite double is truncated toward zero: 3.9 gives 3, and
    // -3.9 gives -3. NaN and the infinities fail the isfinite check and raise a type error.
    if (value.isInteger()) {
        return value.toInteger();
    }
    if (!value.isDouble() || !std::isfinite(value.toDouble())) {
        typeError(record, key, "a number or null", value);
    }
    return static_cast<qint64>(std::trunc(value.toDouble()));
}

std::optional<QString> optionalString(const JsonObject &json, const char *record,
                                      const QString &key) {
    const JsonValue &value = json.value(key);
    if (value.isNull()) {
        return std::nullopt;
    }
    if (!value.isString()) {
        typeError(record, key, "a string or null", value);
    }
    return value.toString();
}

std::optional<bool> optionalBool(const JsonObject &json, const char *record, const QString &key) {
    const JsonValue &value = json.value(key);
    if (value.isNull()) {
        return std::nullopt;
    }
    if (!value.isBool()) {
        typeError(record, key, "a boolean or null", value);
    }
    return value.toBool();
}

std::optional<QDateTime> optionalDateTime(const JsonObject &json, const char *record,
                                          const QString &key) {
    // Only null is handled here. Any other value goes through requiredDateTime, so its error
    // message says "a string" rather than "a string or null".
    if (json.value(key).isNull()) {
        return std::nullopt;
    }
    return requiredDateTime(json, record, key);
}

// A pointer rather than an optional: null stands for a JSON null, and otherwise it points to the
// object inside json.
const JsonObject *optionalObject(const JsonObject &json, const char *record, const QString &key) {
    const JsonValue &value = json.value(key);
    if (value.isNull()) {
        return nullptr;
    }
    if (!value.isObject()) {
        typeError(record, key, "an object or null", value);
    }
    return &value.toObject();
}

// Only checks the kind; the value itself is not read or returned.
void requireNumber(const JsonObject &json, const char *record, const QString &key) {
    const JsonValue &value = json.value(key);
    if (!value.isNumber()) {
        typeError(record, key, "a number", value);
    }
}

// Every element is checked before the list is returned, so callers can treat each one as an
// object. An empty list passes, and the returned reference points into body.
const JsonArray &arrayOfObjects(const JsonValue &body, const char *record) {
    if (!body.isArray()) {
        throw FormatError(QStringLiteral("%1 list: the answer must be a list, got %2")
                              .arg(QLatin1String(record), describe(body)));
    }
    for (const JsonValue &element : body.toArray()) {
        if (!element.isObject()) {
            throw FormatError(QStringLiteral("%1 list: every element must be an object, got %2")
                                  .arg(QLatin1String(record), describe(element)));
        }
    }
    return body.toArray();
}

// Rejects any answer body that is not an object; the reference returned points into body.
const JsonObject &objectBody(const JsonValue &body, const char *record) {
    if (!body.isObject()) {
        throw FormatError(QStringLiteral("%1: the answer must be an object, got %2")
                              .arg(QLatin1String(record), describe(body)));
    }
    return body.toObject();
}

}  // namespace corvane::record
