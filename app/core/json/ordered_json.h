#pragma once

// An ordered JSON value for documents whose key order is part of the format
// (the tunnel configuration, stored key records). QJsonObject sorts its keys,
// so it cannot be used for those. Reading keeps the order of the text; writing
// is compact and byte-for-byte what a standard compact encoder produces.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace corvane {

struct JsonMember;
class JsonValue;
class JsonObject;

using JsonArray = std::vector<JsonValue>;

// Members in insertion order. set() keeps an existing key in its place.
class JsonObject {
public:
    JsonObject() = default;
    JsonObject(std::initializer_list<JsonMember> members);

    // Replaces the value of an existing key in place, or appends the member.
    JsonObject &set(const QString &key, JsonValue value);
    bool contains(const QString &key) const;
    // nullptr when the key is missing.
    const JsonValue *find(const QString &key) const;
    JsonValue *find(const QString &key);
    // The value of key, or a null value when missing.
    const JsonValue &value(const QString &key) const;
    bool remove(const QString &key);

    qsizetype size() const;
    bool isEmpty() const;
    QStringList keys() const;
    std::vector<JsonMember>::const_iterator begin() const;
    std::vector<JsonMember>::const_iterator end() const;

    bool operator==(const JsonObject &other) const;

private:
    // Large objects (a stored list of thousands of keys) find members
    // through an index of positions, built once they pass this size, so that
    // building or reading one stays linear instead of quadratic.
    static constexpr size_t kIndexedSize = 32;
    void rebuildIndex();

    std::vector<JsonMember> m_members;
    QHash<QString, size_t> m_index;
};

class JsonValue {
public:
    enum class Type { Null, Bool, Integer, Double, String, Array, Object };

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : m_type(Type::Bool), m_bool(value) {}
    JsonValue(int value) : m_type(Type::Integer), m_int(value) {}
    JsonValue(qint64 value) : m_type(Type::Integer), m_int(value) {}
    JsonValue(double value) : m_type(Type::Double), m_double(value) {}
    JsonValue(const char *value) : m_type(Type::String), m_string(QString::fromUtf8(value)) {}
    JsonValue(QString value) : m_type(Type::String), m_string(std::move(value)) {}
    JsonValue(JsonArray value);
    JsonValue(JsonObject value);
    JsonValue(const JsonValue &other) = default;
    JsonValue(JsonValue &&other) noexcept = default;
    JsonValue &operator=(const JsonValue &other) = default;
    JsonValue &operator=(JsonValue &&other) noexcept = default;
    ~JsonValue() = default;

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isBool() const { return m_type == Type::Bool; }
    bool isInteger() const { return m_type == Type::Integer; }
    bool isDouble() const { return m_type == Type::Double; }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isString() const { return m_type == Type::String; }
    bool isArray() const { return m_type == Type::Array; }
    bool isObject() const { return m_type == Type::Object; }

    // Typed reads; a value of another type gives the fallback.
    bool toBool(bool fallback = false) const { return isBool() ? m_bool : fallback; }
    qint64 toInteger(qint64 fallback = 0) const;
    double toDouble(double fallback = 0) const;
    QString toString(const QString &fallback = {}) const {
        return isString() ? m_string : fallback;
    }
    const JsonArray &toArray() const;
    const JsonObject &toObject() const;
    // Mutable access; the value must already hold an array or an object.
    // Copies share arrays and objects until one of them is changed.
    JsonArray &array();
    JsonObject &object();

    bool operator==(const JsonValue &other) const;

private:
    Type m_type = Type::Null;
    bool m_bool = false;
    qint64 m_int = 0;
    double m_double = 0;
    QString m_string;
    // Arrays and objects are held behind a pointer because the types are
    // recursive. Copies share them (documents are copied far more often than
    // changed); the mutable accessors detach a shared one first.
    std::shared_ptr<JsonArray> m_array;
    std::shared_ptr<JsonObject> m_object;
};

struct JsonMember {
    QString key;
    JsonValue value;
};

// Defined here, where JsonMember is complete (clang insists on it).
inline qsizetype JsonObject::size() const {
    return static_cast<qsizetype>(m_members.size());
}
inline bool JsonObject::isEmpty() const {
    return m_members.empty();
}

// Compact JSON text (UTF-8): no white space, keys in order, integers without
// a decimal point, '"' '\\' and control characters escaped, '/' and non-ASCII
// text written as they are.
QByteArray toCompactJson(const JsonValue &value);
QByteArray toCompactJson(const JsonObject &value);

// Reads JSON text, keeping the order of object members. A malformed text
// raises FormatError. Integers that fit in 64 bits stay integers.
JsonValue parseJson(const QByteArray &text);

}  // namespace corvane
