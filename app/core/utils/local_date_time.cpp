/*
 * Keeps a wall-clock reading as a date plus microseconds since midnight, with no zone attached,
 * and converts it to and from microseconds since the Unix epoch. Conversion from the epoch uses
 * the C library's local-time call, falling back to QDateTime when that fails. Conversion back goes
 * through QDateTime at millisecond precision and re-adds the sub-millisecond part. parse reads ISO
 * text with a small cursor class; a zoned text becomes an instant, which is then turned into local
 * time, so every result is a local reading.
 */
#include "core/utils/local_date_time.h"

#include <QDateTime>
#include <QTime>
#include <chrono>
#include <ctime>

namespace corvane {
namespace {

constexpr qint64 kMicrosPerDay = 86'400'000'000LL;

// Rounds toward negative infinity rather than toward zero, so a time before 1970 splits into a
// whole second and a non-negative remainder: floorDiv(-1, 1'000'000) is -1, not 0.
qint64 floorDiv(qint64 value, qint64 divisor) {
    qint64 quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) {
        --quotient;
    }
    return quotient;
}

// A small cursor over the text for the ISO reader.
class Reader {
public:
    explicit Reader(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Returns '\0' at the end, so callers can compare without checking bounds; no character the
    // parser looks for is '\0'.
    char16_t peek() const { return atEnd() ? u'\0' : m_text.at(m_pos).unicode(); }
    bool take(char16_t c) {
        if (peek() == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    static bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
    // Counts the digits ahead without moving the cursor, so a caller can check a run's length
    // before committing to read it.
    qsizetype digitRun() const {
        qsizetype n = 0;
        while (m_pos + n < m_text.size() && isDigit(m_text.at(m_pos + n).unicode())) {
            ++n;
        }
        return n;
    }
    // Reads exactly count digits.
    bool number(qsizetype count, int *out) {
        // On failure the position is left unchanged and out is not written, because m_pos only
        // advances after all the digits have been read.
        if (m_pos + count > m_text.size()) {
            return false;
        }
        int value = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const char16_t c = m_text.at(m_pos + i).unicode();
            if (!isDigit(c)) {
                return false;
            }
            value = value * 10 + (c - u'0');
        }
        m_pos += count;
        *out = value;
        return true;
    }
    void skip(qsizetype count) { m_pos += count; }
    qsizetype pos() const { return m_pos; }
    QStringView rest(qsizetype from, qsizetype count) const { return m_text.mid(from, count); }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

}  // namespace

LocalDateTime::LocalDateTime(QDate date, qint64 microsecondOfDay)
    : m_date(date), m_microsecondOfDay(microsecondOfDay) {}

LocalDateTime LocalDateTime::now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return fromMicrosecondsSinceEpoch(
        std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

LocalDateTime LocalDateTime::fromMicrosecondsSinceEpoch(qint64 microseconds) {
    // The C library's conversion is used directly: QDateTime re-reads the
    // zone settings on every local conversion, which costs more than all
    // the rest of a key parse, and that runs on every keystroke.
    const qint64 seconds = floorDiv(microseconds, 1'000'000);
    // Thanks to floor division this lies in 0..999'999: -1 µs gives seconds -1 and rest 999'999.
    const qint64 rest = microseconds - seconds * 1'000'000;
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm fields{};
#ifdef Q_OS_WIN
    const bool converted = localtime_s(&fields, &time) == 0;
#else
    const bool converted = localtime_r(&time, &fields) != nullptr;
#endif
    if (converted) {
        const QDate date(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
        // The C library allows tm_sec up to 60; clamping keeps the microsecond of the day below
        // one full day.
        const int second = qMin(fields.tm_sec, 59);  // no leap seconds in a wall clock
        if (date.isValid()) {
            return LocalDateTime(
                date,
                ((qint64(fields.tm_hour) * 60 + fields.tm_min) * 60 + second) * 1'000'000 + rest);
        }
    }
    // Fallback when the C conversion fails or gives an invalid date. QDateTime only holds
    // milliseconds, so the floor-divided remainder (0..999 µs) is added back.
    const qint64 milliseconds = floorDiv(microseconds, 1000);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime);
    return LocalDateTime(local.date(), qint64(local.time().msecsSinceStartOfDay()) * 1000 +
                                           (microseconds - milliseconds * 1000));
}

qint64 LocalDateTime::toMicrosecondsSinceEpoch() const {
    // toDateTime drops everything below the millisecond; adding m_microsecondOfDay % 1000 back
    // makes a round trip through this method exact.
    return toDateTime().toMSecsSinceEpoch() * 1000 + m_microsecondOfDay % 1000;
}

QDateTime LocalDateTime::toDateTime() const {
    return QDateTime(m_date, QTime::fromMSecsSinceStartOfDay(int(m_microsecondOfDay / 1000)),
                     Qt::LocalTime);
}

QString LocalDateTime::toIsoString() const {
    const int year = m_date.year();
    QString yearText;
    // Years 0..9999 are written with four digits; other years get a sign and six digits (-44 gives
    // "-000044", 12345 gives "+012345"), which parse accepts back.
    if (year >= 0 && year <= 9999) {
        yearText = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    } else {
        yearText = (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                   QStringLiteral("%1").arg(qAbs(year), 6, 10, QLatin1Char('0'));
    }
    const qint64 seconds = m_microsecondOfDay / 1'000'000;
    const qint64 fraction = m_microsecondOfDay % 1'000'000;
    // Always six fraction digits: 14:07:09.5 is written as "14:07:09.500000".
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
        .arg(yearText)
        .arg(m_date.month(), 2, 10, QLatin1Char('0'))
        .arg(m_date.day(), 2, 10, QLatin1Char('0'))
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(fraction, 6, 10, QLatin1Char('0'));
}

std::optional<LocalDateTime> LocalDateTime::parse(QStringView text) {
    Reader reader(text);

    // Year: four digits, or a sign with four to six digits followed by '-'.
    int year = 0;
    int month = 0;
    int day = 0;
    if (reader.peek() == u'+' || reader.peek() == u'-') {
        const int sign = reader.peek() == u'-' ? -1 : 1;
        reader.skip(1);
        const qsizetype digits = reader.digitRun();
        if (digits < 4 || digits > 6 || !reader.number(digits, &year) || !reader.take(u'-')) {
            return std::nullopt;
        }
        year *= sign;
        if (!reader.number(2, &month) || !reader.take(u'-') || !reader.number(2, &day)) {
            return std::nullopt;
        }
    } else {
        // "2025-03-01" or the compact "20250301".
        if (!reader.number(4, &year)) {
            return std::nullopt;
        }
        // One choice covers both separators. "2025-03-01" and "20250301" pass, but "2025-0301"
        // fails at the second dash.
        const bool dashed = reader.take(u'-');
        if (!reader.number(2, &month) || (dashed && !reader.take(u'-')) ||
            !reader.number(2, &day)) {
            return std::nullopt;
        }
    }

    int hour = 0;
    int minute = 0;
    int second = 0;
    qint64 fraction = 0;
    std::optional<int> offsetMinutes;
    if (reader.peek() == u'T' || reader.peek() == u't' || reader.peek() == u' ') {
        reader.skip(1);
        if (!reader.number(2, &hour)) {
            return std::nullopt;
        }
        // The colon is optional. If a colon is taken and no two digits follow, the position has
        // moved and the parse fails; with neither a colon nor digits, minute stays 0, so "T14Z"
        // means 14:00 UTC.
        const qsizetype beforeMinute = reader.pos();
        reader.take(u':');
        if (reader.digitRun() >= 2) {
            reader.number(2, &minute);
            const qsizetype beforeSecond = reader.pos();
            reader.take(u':');
            if (reader.digitRun() >= 2) {
                reader.number(2, &second);
                if (reader.peek() == u'.' || reader.peek() == u',') {
                    reader.skip(1);
                    const qsizetype digits = reader.digitRun();
                    if (digits == 0) {
                        return std::nullopt;
                    }
                    const QStringView run = reader.rest(reader.pos(), digits);
                    // Scales the fraction to exactly six digits: ".5" gives 500000, and ".1234567"
                    // gives 123456 with the seventh digit skipped below.
                    for (qsizetype i = 0; i < 6; ++i) {
                        fraction = fraction * 10 + (i < digits ? run.at(i).unicode() - u'0' : 0);
                    }
                    reader.skip(digits);
                }
            } else if (reader.pos() != beforeSecond) {
                return std::nullopt;
            }
        } else if (reader.pos() != beforeMinute) {
            return std::nullopt;
        }

        // Zone designator.
        const qsizetype beforeZone = reader.pos();
        // One space is allowed before the zone; if no zone follows it, the position check further
        // down rejects the stray space.
        reader.take(u' ');
        if (reader.take(u'Z') || reader.take(u'z')) {
            offsetMinutes = 0;
        } else if (reader.peek() == u'+' || reader.peek() == u'-') {
            const int zoneSign = reader.peek() == u'-' ? -1 : 1;
            reader.skip(1);
            int zoneHours = 0;
            int zoneMinutes = 0;
            if (!reader.number(2, &zoneHours)) {
                return std::nullopt;
            }
            const qsizetype beforeZoneMinutes = reader.pos();
            reader.take(u':');
            if (reader.digitRun() >= 2) {
                reader.number(2, &zoneMinutes);
            } else if (reader.pos() != beforeZoneMinutes) {
                return std::nullopt;
            }
            if (zoneMinutes > 59) {
                return std::nullopt;
            }
            // "-05:30" gives -330; "+03" with no minutes gives 180.
            offsetMinutes = zoneSign * (zoneHours * 60 + zoneMinutes);
        } else if (reader.pos() != beforeZone) {
            return std::nullopt;
        }
    }
    // Any leftover character rejects the text; a date with nothing after it means midnight.
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    // Ranges are checked only after the whole syntax has been read, so "24:00" fails here.
    if (hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    if (!date.isValid()) {
        return std::nullopt;
    }
    const qint64 microsecondOfDay =
        ((qint64(hour) * 60 + minute) * 60 + second) * 1'000'000LL + fraction;
    if (!offsetMinutes) {
        // Without a zone the reading is kept exactly as written, with no conversion.
        return LocalDateTime(date, microsecondOfDay);
    }
    // A zoned text names an instant: days since the epoch, the time of day,
    // minus the offset.
    const qint64 days = QDate(1970, 1, 1).daysTo(date);
    // For example, 1970-01-02T00:00+01:00 gives days 1 and 86'400'000'000 − 3'600'000'000 =
    // 82'800'000'000 µs, that is 23:00 UTC on the day before, which is then turned into this
    // machine's local time.
    const qint64 micros =
        days * kMicrosPerDay + microsecondOfDay - qint64(*offsetMinutes) * 60'000'000LL;
    return fromMicrosecondsSinceEpoch(micros);
}

}  // namespace corvane
