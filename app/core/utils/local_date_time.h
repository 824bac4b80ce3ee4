#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

class QDateTime;

namespace corvane {

// A wall-clock date and time of this machine's time zone with microseconds.
// QDateTime stops at milliseconds, and the key records keep their creation
// time to the microsecond; the wall-clock fields are kept as they are, so
// writing and reading the ISO text gives the same value back even inside a
// daylight-saving change.
class LocalDateTime {
public:
    LocalDateTime() = default;
    // microsecondOfDay in [0, 86'400'000'000).
    LocalDateTime(QDate date, qint64 microsecondOfDay);

    static LocalDateTime now();
    static LocalDateTime fromMicrosecondsSinceEpoch(qint64 microseconds);

    // Lenient ISO 8601 reader: "2025-03-01", "2025-03-01T14:05", "2025-03-01 14:05:09.123456",
    // "20250301T140509", the year with a sign and up to six digits, a fraction after '.' or ','
    // (digits after the sixth are dropped), and an optional zone "Z", "+03", "+0300" or
    // "-03:00" with or without a blank before it. A text with a zone is moved to local time.
    // Nothing for text that is not a valid date and time.
    static std::optional<LocalDateTime> parse(QStringView text);

    bool isValid() const { return m_date.isValid(); }
    QDate date() const { return m_date; }
    qint64 microsecondOfDay() const { return m_microsecondOfDay; }

    // The instant, for ordering.
    qint64 toMicrosecondsSinceEpoch() const;
    QDateTime toDateTime() const;

    // "2025-03-01T14:05:09.123456": always six fraction digits, no zone.
    QString toIsoString() const;

    bool operator==(const LocalDateTime &other) const {
        return m_date == other.m_date && m_microsecondOfDay == other.m_microsecondOfDay;
    }

private:
    QDate m_date;
    qint64 m_microsecondOfDay = 0;
};

}  // namespace corvane
