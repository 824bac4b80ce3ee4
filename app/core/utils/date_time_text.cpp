/*
 * Matches the whole text against one anchored regular expression, then builds and range-checks the
 * date, the time and the zone offset in that order, returning nullopt at the first one that fails.
 */
#include "core/utils/date_time_text.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace corvane {

std::optional<QDateTime> parseIsoDateTime(const QString &text) {
    // Compiled once. Groups 1–3 hold the date, 4–7 the time and fraction, and 8 the zone; when the
    // optional time part is absent, those groups capture empty strings, which toInt reads as 0,
    // giving midnight.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"
                       "(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d+))?)?"
                       "(Z|z|[+-]\\d{2}(?::?\\d{2})?)?)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    if (!date.isValid()) {
        return std::nullopt;
    }
    const int hour = match.captured(4).toInt();
    const int minute = match.captured(5).toInt();
    const int second = match.captured(6).toInt();
    // The fraction is padded or cut to three digits: ".5" becomes "500", ".123456" becomes "123",
    // and an empty capture becomes "000".
    const int millisecond = match.captured(7).leftJustified(3, QLatin1Char('0')).left(3).toInt();
    const QTime time(hour, minute, second, millisecond);
    if (!time.isValid()) {
        return std::nullopt;
    }

    const QString zone = match.captured(8);
    if (zone.isEmpty()) {
        const QDateTime local(date, time, Qt::LocalTime);
        // A local time that does not exist (inside a daylight-saving jump) is
        // not a moment.
        if (!local.isValid()) {
            return std::nullopt;
        }
        return local;
    }
    int offsetSeconds = 0;
    if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
        // "+03:00" and "+0300" both give the digits "0300" (3 h, 0 min); "+03" gives "03", and its
        // minutes default to 0.
        const QString digits = zone.mid(1).remove(QLatin1Char(':'));
        const int offsetHours = digits.left(2).toInt();
        const int offsetMinutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        if (offsetHours > 23 || offsetMinutes > 59) {
            return std::nullopt;
        }
        offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) *
                        (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    // The clock reading is taken as UTC, then moved back by the offset: 14:07 at +03:00 is 11:07
    // UTC.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

}  // namespace corvane
