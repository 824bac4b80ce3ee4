/*
 * Implements the insertion-ordered JSON model and its text forms. JsonObject keeps members in a
 * vector in insertion order and adds a key-to-position hash once it reaches kIndexedSize members;
 * JsonValue holds scalars inline and shares arrays and objects through shared_ptr, copying one
 * only when a shared instance is about to change. toCompactJson walks a value through writeValue,
 * writeObject and writeString into a std::string, and parseJson runs a recursive-descent Parser
 * over UTF-8 bytes, throwing FormatError with a 1-based character position at the first error.
 */
#include "core/json/ordered_json.h"

#include <QLocale>
#include <cmath>
#include <string>
#include <utility>

#include "core/errors/errors.h"
#include "core/json/json_string_writer.h"

namespace corvane {

// ---- JsonObject ----------------------------------------------------------

JsonObject::JsonObject(std::initializer_list<JsonMember> members) {
    // Goes through set, so a key repeated in the list keeps its first position and takes its last
    // value.
    for (const JsonMember &member : members) {
        set(member.key, member.value);
    }
}

// An existing key is overwritten where it stands, so updating never changes member order; only a
// new key is appended.
JsonObject &JsonObject::set(const QString &key, JsonValue value) {
    if (JsonValue *existing = find(key)) {
        *existing = std::move(value);
        return *this;
    }
    m_members.push_back(JsonMember{key, std::move(value)});
    // Reaching exactly kIndexedSize builds the whole index at once; past it only the new key's
    // position is added; below it the index stays empty and find scans the vector.
    if (m_members.size() == kIndexedSize) {
        rebuildIndex();
    } else if (m_members.size() > kIndexedSize) {
        m_index.insert(key, m_members.size() - 1);
    }
    return *this;
}

// Also run after a removal, because erasing shifts every later member down one place and stored
// positions would then point at the wrong members; an object now below kIndexedSize drops its
// index entirely.
void JsonObject::rebuildIndex() {
    m_index.clear();
    if (m_members.size() < kIndexedSize) {
        return;
    }
    m_index.reserve(static_cast<qsizetype>(m_members.size()));
    for (size_t i = 0; i < m_members.size(); ++i) {
        m_index.insert(m_members[i].key, i);
    }
}

bool JsonObject::contains(const QString &key) const {
    return find(key) != nullptr;
}

const JsonValue *JsonObject::find(const QString &key) const {
    // An empty index means the object is below kIndexedSize, so a linear scan over its few members
    // is used instead.
    if (!m_index.isEmpty()) {
        const auto at = m_index.constFind(key);
        return at == m_index.constEnd() ? nullptr : &m_members[at.value()].value;
    }
    for (const JsonMember &member : m_members) {
        if (member.key == key) {
            return &member.value;
        }
    }
    return nullptr;
}

JsonValue *JsonObject::find(const QString &key) {
    // Shares the lookup with the const overload; the returned pointer refers into m_members of
    // this non-const object, so writing through it is allowed.
    return const_cast<JsonValue *>(std::as_const(*this).find(key));
}

const JsonValue &JsonObject::value(const QString &key) const {
    // A missing key yields a reference to one shared static null instead of failing, so lookups
    // can be chained.
    static const JsonValue null;
    const JsonValue *found = find(key);
    return found ? *found : null;
}

bool JsonObject::remove(const QString &key) {
    // Stops at the first match; set never stores a key twice, so there is at most one.
    for (auto it = m_members.begin(); it != m_members.end(); ++it) {
        if (it->key == key) {
            m_members.erase(it);
            rebuildIndex();
            return true;
        }
    }
    return false;
}

QStringList JsonObject::keys() const {
    QStringList result;
    result.reserve(size());
    for (const JsonMember &member : m_members) {
        result.append(member.key);
    }
    return result;
}

std::vector<JsonMember>::const_iterator JsonObject::begin() const {
    return m_members.begin();
}
std::vector<JsonMember>::const_iterator JsonObject::end() const {
    return m_members.end();
}

// Order-sensitive: {"a":1,"b":2} and {"b":2,"a":1} compare unequal because members are compared
// position by position.
bool JsonObject::operator==(const JsonObject &other) const {
    if (m_members.size() != other.m_members.size()) {
        return false;
    }
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (m_members[i].key != other.m_members[i].key ||
            !(m_members[i].value == other.m_members[i].value)) {
            return false;
        }
    }
    return true;
}

// ---- JsonValue -----------------------------------------------------------

JsonValue::JsonValue(JsonArray value)
    : m_type(Type::Array), m_array(std::make_shared<JsonArray>(std::move(value))) {}

JsonValue::JsonValue(JsonObject value)
    : m_type(Type::Object), m_object(std::make_shared<JsonObject>(std::move(value))) {}

qint64 JsonValue::toInteger(qint64 fallback) const {
    if (m_type == Type::Integer) {
        return m_int;
    }
    return fallback;
}

// Integers widen to double; beyond 2^53 the widening can round.
double JsonValue::toDouble(double fallback) const {
    if (m_type == Type::Double) {
        return m_double;
    }
    if (m_type == Type::Integer) {
        return static_cast<double>(m_int);
    }
    return fallback;
}

// When this value holds no array, a shared static empty array is returned rather than failing.
const JsonArray &JsonValue::toArray() const {
    static const JsonArray empty;
    return m_array ? *m_array : empty;
}

const JsonObject &JsonValue::toObject() const {
    static const JsonObject empty;
    return m_object ? *m_object : empty;
}

// Copy-on-write: copies of a JsonValue share one array, so when another owner holds it (use_count
// above 1) a private copy is made before a mutable reference is handed out, and the other copies
// keep the old contents. The value must hold an array.
JsonArray &JsonValue::array() {
    Q_ASSERT(m_array);
    if (m_array.use_count() > 1) {
        m_array = std::make_shared<JsonArray>(*m_array);
    }
    return *m_array;
}

// Same detach rule as array(); the value must hold an object.
JsonObject &JsonValue::object() {
    Q_ASSERT(m_object);
    if (m_object.use_count() > 1) {
        m_object = std::make_shared<JsonObject>(*m_object);
    }
    return *m_object;
}

// Values of different types are never equal, so Integer 1 and Double 1.0 differ; arrays and
// objects compare their contents, not their pointers.
bool JsonValue::operator==(const JsonValue &other) const {
    if (m_type != other.m_type) {
        return false;
    }
    switch (m_type) {
        case Type::Null:
            return true;
        case Type::Bool:
            return m_bool == other.m_bool;
        case Type::Integer:
            return m_int == other.m_int;
        case Type::Double:
            return m_double == other.m_double;
        case Type::String:
            return m_string == other.m_string;
        case Type::Array:
            return *m_array == *other.m_array;
        case Type::Object:
            return *m_object == *other.m_object;
    }
    return false;
}

// ---- Writer --------------------------------------------------------------

namespace {

// The writer appends to a std::string: its single-character appends are
// inlined, which matters for documents written on every connect.
void put(std::string &out, char c) {
    out.push_back(c);
}
void put(std::string &out, const char *text) {
    out.append(text);
}
void put(std::string &out, const QByteArray &text) {
    out.append(text.constData(), static_cast<size_t>(text.size()));
}

// Writes through a small buffer appended in chunks: a growing string's
// per-character append is the whole cost of writing the stored key list,
// whose megabytes of text are escaped twice (the list, then the store).
void writeString(std::string &out, const QString &text) {
    static const char hex[] = "0123456789abcdef";
    // Output is staged in this stack buffer and appended to out whenever it nears full, so out
    // grows in a few large appends.
    char buffer[4096];
    char *to = buffer;
    // Room for the longest piece written at once (a six-character escape)
    // and the closing quote.
    char *const limit = buffer + sizeof buffer - 8;
    const auto escapeUnit = [&to](char16_t unit) {
        *to++ = '\\';
        *to++ = 'u';
        *to++ = hex[(unit >> 12) & 0xF];
        *to++ = hex[(unit >> 8) & 0xF];
        *to++ = hex[(unit >> 4) & 0xF];
        *to++ = hex[unit & 0xF];
    };
    *to++ = '"';
    // QString stores UTF-16, so data walks code units; non-ASCII text is re-encoded as UTF-8
    // below.
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        // Checked before each unit: at most six bytes follow a check, so with the eight-byte
        // margin the buffer is flushed before it can overflow and the closing quote always fits.
        if (to >= limit) {
            out.append(buffer, size_t(to - buffer));
            to = buffer;
        }
        const char16_t unit = data[i];
        // Printable ASCII other than the quote and backslash is copied as is.
        if (unit >= 0x20 && unit < 0x80 && unit != '"' && unit != '\\') {
            *to++ = static_cast<char>(unit);
            continue;
        }
        if (unit >= 0x80) {
            char32_t code = unit;
            // A valid surrogate pair becomes one code point and both units are consumed: U+D83D
            // U+DE00 gives U+1F600, written as four UTF-8 bytes.
            if (QChar::isHighSurrogate(unit) && i + 1 < length &&
                QChar::isLowSurrogate(data[i + 1])) {
                code = QChar::surrogateToUcs4(unit, data[i + 1]);
                ++i;
            } else if (QChar::isSurrogate(unit)) {
                // A lone surrogate has no UTF-8 form; write it escaped.
                escapeUnit(unit);
                continue;
            }
            // UTF-8 length follows the code point range: U+00E9 is below 0x800 and becomes the two
            // bytes 0xC3 0xA9.
            if (code < 0x800) {
                *to++ = static_cast<char>(0xC0 | (code >> 6));
                *to++ = static_cast<char>(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                *to++ = static_cast<char>(0xE0 | (code >> 12));
                *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                *to++ = static_cast<char>(0x80 | (code & 0x3F));
            } else {
                *to++ = static_cast<char>(0xF0 | (code >> 18));
                *to++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                *to++ = static_cast<char>(0x80 | (code & 0x3F));
            }
            continue;
        }
        *to++ = '\\';
        // Only control characters, the quote and the backslash reach here; the common ones get
        // their short escape.
        switch (unit) {
            case '"':
                *to++ = '"';
                break;
            case '\\':
                *to++ = '\\';
                break;
            case '\b':
                *to++ = 'b';
                break;
            case '\f':
                *to++ = 'f';
                break;
            case '\n':
                *to++ = 'n';
                break;
            case '\r':
                *to++ = 'r';
                break;
            case '\t':
                *to++ = 't';
                break;
            default:
                --to;  // the backslash is part of the escape
                escapeUnit(unit);
        }
    }
    *to++ = '"';
    // Flushes the rest of the buffer, closing quote included.
    out.append(buffer, size_t(to - buffer));
}

void writeDouble(std::string &out, double value) {
    if (!std::isfinite(value)) {
        // JSON has no spelling for these; a standard encoder refuses them and
        // we write null rather than an unreadable document.
        put(out, "null");
        return;
    }
    QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    // Shortest text that reads back as the same double. A whole number such as 3.0 prints as "3",
    // so ".0" is added to keep it a Double when parsed again; "1e+20" already has an exponent and
    // is left as is.
    if (!text.contains('.') && !text.contains('e') && !text.contains("inf") &&
        !text.contains("nan")) {
        text.append(".0");
    }
    put(out, text);
}

void writeValue(std::string &out, const JsonValue &value);

// Members are written in stored order with no spaces, e.g. {"a":1,"b":[true,null]}.
void writeObject(std::string &out, const JsonObject &object) {
    put(out, '{');
    bool first = true;
    for (const JsonMember &member : object) {
        if (!first) {
            put(out, ',');
        }
        first = false;
        writeString(out, member.key);
        put(out, ':');
        writeValue(out, member.value);
    }
    put(out, '}');
}

void writeValue(std::string &out, const JsonValue &value) {
    switch (value.type()) {
        case JsonValue::Type::Null:
            put(out, "null");
            break;
        case JsonValue::Type::Bool:
            put(out, value.toBool() ? "true" : "false");
            break;
        case JsonValue::Type::Integer:
            put(out, QByteArray::number(value.toInteger()));
            break;
        case JsonValue::Type::Double:
            writeDouble(out, value.toDouble());
            break;
        case JsonValue::Type::String:
            writeString(out, value.toString());
            break;
        case JsonValue::Type::Array: {
            put(out, '[');
            bool first = true;
            for (const JsonValue &item : value.toArray()) {
                if (!first) {
                    put(out, ',');
                }
                first = false;
                writeValue(out, item);
            }
            put(out, ']');
            break;
        }
        case JsonValue::Type::Object:
            writeObject(out, value.toObject());
            break;
    }
}

// ---- Reader --------------------------------------------------------------

class Parser {
public:
    // Keeps a reference to text, so the byte array must outlive the parser; parseJson uses it for
    // a single call.
    explicit Parser(const QByteArray &text) : m_text(text) {}

    // Whitespace around the one top-level value is allowed; anything after it, as in "1 2", fails.
    JsonValue parseDocument() {
        skipWhiteSpace();
        JsonValue value = parseValue(0);
        skipWhiteSpace();
        if (m_pos != m_text.size()) {
            fail("Unexpected character");
        }
        return value;
    }

private:
    // Bounds recursion: nesting deeper than this fails with "Nesting too deep" instead of growing
    // the stack without limit.
    static constexpr int kMaxDepth = 512;

    [[noreturn]] void fail(const char *what) const {
        // Positions are 1-based: a missing colon in {"a" 1} reports "Expected ':' (at character
        // 6)".
        throw FormatError(
            QStringLiteral("%1 (at character %2)").arg(QString::fromLatin1(what)).arg(m_pos + 1));
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Returns '\0' past the end so every character test simply fails there; callers then use atEnd
    // to tell end of input from a bad character.
    char peek() const { return atEnd() ? '\0' : m_text.at(m_pos); }

    void skipWhiteSpace() {
        while (!atEnd()) {
            const char c = m_text.at(m_pos);
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++m_pos;
            } else {
                break;
            }
        }
    }

    // Matches a literal letter by letter, so "tru" or "nul1" fails at the first wrong or missing
    // character.
    void expectWord(const char *word) {
        for (const char *p = word; *p; ++p) {
            if (peek() != *p) {
                fail("Unexpected character");
            }
            ++m_pos;
        }
    }

    JsonValue parseValue(int depth) {
        if (depth > kMaxDepth) {
            fail("Nesting too deep");
        }
        switch (peek()) {
            case '{':
                return parseObject(depth);
            case '[':
                return parseArray(depth);
            case '"':
                return JsonValue(parseString());
            case 't':
                expectWord("true");
                return JsonValue(true);
            case 'f':
                expectWord("false");
                return JsonValue(false);
            case 'n':
                expectWord("null");
                return JsonValue();
            default:
                // A number must start with '-' or a digit; a leading '+' or '.' is rejected.
                if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
                    return parseNumber();
                }
                if (atEnd()) {
                    fail("Unexpected end of input");
                }
                fail("Unexpected character");
        }
    }

    JsonValue parseObject(int depth) {
        ++m_pos;  // '{'
        JsonObject object;
        skipWhiteSpace();
        if (peek() == '}') {
            ++m_pos;
            return JsonValue(std::move(object));
        }
        while (true) {
            skipWhiteSpace();
            if (peek() != '"') {
                fail(atEnd() ? "Unexpected end of input" : "Expected a string key");
            }
            QString key = parseString();
            skipWhiteSpace();
            if (peek() != ':') {
                fail("Expected ':'");
            }
            ++m_pos;
            skipWhiteSpace();
            // Duplicate keys go through set, so the last value wins and the key keeps its first
            // position.
            object.set(key, parseValue(depth + 1));
            skipWhiteSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == '}') {
                ++m_pos;
                return JsonValue(std::move(object));
            }
            fail(atEnd() ? "Unexpected end of input" : "Expected ',' or '}'");
        }
    }

    JsonValue parseArray(int depth) {
        ++m_pos;  // '['
        JsonArray array;
        skipWhiteSpace();
        if (peek() == ']') {
            ++m_pos;
            return JsonValue(std::move(array));
        }
        while (true) {
            skipWhiteSpace();
            // A trailing comma as in [1,] fails: after the comma parseValue sees ']' and reports
            // an unexpected character.
            array.push_back(parseValue(depth + 1));
            skipWhiteSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == ']') {
                ++m_pos;
                return JsonValue(std::move(array));
            }
            fail(atEnd() ? "Unexpected end of input" : "Expected ',' or ']'");
        }
    }

    int hexDigit(char c) const {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Reads exactly four hex digits into one UTF-16 unit; a surrogate pair written as two escapes
    // is rebuilt simply by appending both units in turn.
    char16_t parseUnicodeEscape() {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(peek());
            if (digit < 0) {
                fail("Invalid unicode escape");
            }
            value = value * 16 + static_cast<unsigned>(digit);
            ++m_pos;
        }
        return static_cast<char16_t>(value);
    }

    QString parseString() {
        ++m_pos;  // opening quote
        // Most strings hold no escape: decode them in one piece.
        for (qsizetype end = m_pos; end < m_text.size(); ++end) {
            // The scan does not move m_pos; when a backslash or control byte comes first, or the
            // input ends, it stops and the loop below starts again from the first content byte.
            const auto byte = static_cast<unsigned char>(m_text.at(end));
            if (byte == '"') {
                QString plain = QString::fromUtf8(m_text.constData() + m_pos, end - m_pos);
                m_pos = end + 1;
                return plain;
            }
            if (byte == '\\' || byte < 0x20) {
                break;
            }
        }
        QByteArray raw;  // UTF-8 bytes of the current unescaped run
        QString result;
        // Decodes the gathered bytes together so multi-byte UTF-8 sequences are never split, and
        // runs before each escape so the text stays in order.
        auto flush = [&] {
            if (!raw.isEmpty()) {
                QString decoded = QString::fromUtf8(raw);
                result += decoded;
                raw.clear();
            }
        };
        while (true) {
            if (atEnd()) {
                fail("Unterminated string");
            }
            const char c = m_text.at(m_pos);
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"') {
                ++m_pos;
                break;
            }
            // Raw control bytes, such as a literal newline, must be escaped in a JSON string.
            if (byte < 0x20) {
                fail("Control character in string");
            }
            if (c != '\\') {
                raw.append(c);
                ++m_pos;
                continue;
            }
            flush();
            ++m_pos;
            // At end of input peek gives '\0', which falls to the default case.
            const char escape = peek();
            ++m_pos;
            switch (escape) {
                case '"':
                    result += QLatin1Char('"');
                    break;
                case '\\':
                    result += QLatin1Char('\\');
                    break;
                case '/':
                    result += QLatin1Char('/');
                    break;
                case 'b':
                    result += QLatin1Char('\b');
                    break;
                case 'f':
                    result += QLatin1Char('\f');
                    break;
                case 'n':
                    result += QLatin1Char('\n');
                    break;
                case 'r':
                    result += QLatin1Char('\r');
                    break;
                case 't':
                    result += QLatin1Char('\t');
                    break;
                case 'u':
                    result += QChar(parseUnicodeEscape());
                    break;
                default:
                    // Steps back so the reported position is the escape letter itself.
                    --m_pos;
                    fail("Invalid escape");
            }
        }
        flush();
        return result;
    }

    // Follows the JSON number grammar: an optional minus, then a single 0 or digits not starting
    // with 0, then an optional fraction and exponent, each needing at least one digit. In "01"
    // only the 0 is taken and the caller fails on the 1.
    JsonValue parseNumber() {
        const qsizetype start = m_pos;
        bool isInteger = true;
        if (peek() == '-') {
            ++m_pos;
        }
        if (peek() == '0') {
            ++m_pos;
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9')
                ++m_pos;
        } else {
            fail("Invalid number");
        }
        if (peek() == '.') {
            isInteger = false;
            ++m_pos;
            if (!(peek() >= '0' && peek() <= '9'))
                fail("Invalid number");
            while (peek() >= '0' && peek() <= '9')
                ++m_pos;
        }
        if (peek() == 'e' || peek() == 'E') {
            isInteger = false;
            ++m_pos;
            if (peek() == '+' || peek() == '-')
                ++m_pos;
            if (!(peek() >= '0' && peek() <= '9'))
                fail("Invalid number");
            while (peek() >= '0' && peek() <= '9')
                ++m_pos;
        }
        const QByteArray text = m_text.mid(start, m_pos - start);
        bool ok = false;
        // Integer-looking text stays Integer when it fits qint64: "-12" gives Integer -12, while
        // "9223372036854775808" overflows and is read as Double, as is "1.5e3" (1500).
        if (isInteger) {
            const qint64 value = text.toLongLong(&ok);
            if (ok) {
                return JsonValue(value);
            }
        }
        const double value = text.toDouble(&ok);
        return JsonValue(value);
    }

    const QByteArray &m_text;
    qsizetype m_pos = 0;
};

}  // namespace

QByteArray toCompactJson(const JsonValue &value) {
    std::string out;
    // reserve only sets the starting capacity; the text produced is the same either way.
    out.reserve(256);
    writeValue(out, value);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

QByteArray toCompactJson(const JsonObject &value) {
    std::string out;
    out.reserve(2048);
    writeObject(out, value);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

// Same escaping as strings written by toCompactJson, so hand-built documents match it byte for
// byte.
void appendJsonString(std::string &out, const QString &text) {
    writeString(out, text);
}

// Throws FormatError at the first syntax error; no partial value is returned.
JsonValue parseJson(const QByteArray &text) {
    return Parser(text).parseDocument();
}

}  // namespace corvane
