#pragma once

// Strict reading of service records. A required key that is missing, null or
// of another type fails the record with FormatError naming the record, the key
// and what was found, e.g.
//   FormatException: UserModel: "id" must be an integer, got null
// "Optional" readers accept absent and null; another type still fails.

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/json/ordered_json.h"

namespace corvane::record {

[[noreturn]] void typeError(const char *record, const QString &key, const char *expected,
                            const JsonValue &found);

qint64 requiredInt(const JsonObject &json, const char *record, const QString &key);
QString requiredString(const JsonObject &json, const char *record, const QString &key);
bool requiredBool(const JsonObject &json, const char *record, const QString &key);
QDateTime requiredDateTime(const JsonObject &json, const char *record, const QString &key);
const JsonObject &requiredObject(const JsonObject &json, const char *record, const QString &key);

std::optional<qint64> optionalInt(const JsonObject &json, const char *record, const QString &key);
// Any number; a fractional one is cut towards zero.
std::optional<qint64> optionalNumberAsInt(const JsonObject &json, const char *record,
                                          const QString &key);
std::optional<QString> optionalString(const JsonObject &json, const char *record,
                                      const QString &key);
std::optional<bool> optionalBool(const JsonObject &json, const char *record, const QString &key);
std::optional<QDateTime> optionalDateTime(const JsonObject &json, const char *record,
                                          const QString &key);
const JsonObject *optionalObject(const JsonObject &json, const char *record, const QString &key);
// A required number that is kept as a floating-point value.
void requireNumber(const JsonObject &json, const char *record, const QString &key);

// The body of a list endpoint: an array whose elements are all objects.
const JsonArray &arrayOfObjects(const JsonValue &body, const char *record);
// The body of a record or map endpoint: an object.
const JsonObject &objectBody(const JsonValue &body, const char *record);

}  // namespace corvane::record
