#include "core/utils/traffic_text.h"

namespace corvane {
namespace {

constexpr qint64 kKibi = 1024;
constexpr qint64 kMebi = 1024 * 1024;

// count / unit with one decimal, halves up, in integer arithmetic so that
// the binary form of a double cannot move a half down (1.25 KB), split so
// that no product can overflow.
QString oneDecimal(qint64 count, qint64 unit) {
    const qint64 tenths = count / unit * 10 + ((count % unit) * 10 + unit / 2) / unit;
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

}  // namespace

QString formatByteCount(qint64 bytes) {
    const qint64 count = qMax<qint64>(bytes, 0);
    if (count < kKibi) {
        return QStringLiteral("%1 B").arg(count);
    }
    if (count < kMebi) {
        return oneDecimal(count, kKibi) + QStringLiteral(" KB");
    }
    return oneDecimal(count, kMebi) + QStringLiteral(" MB");
}

QString formatSessionDuration(qint64 seconds) {
    const qint64 total = qMax<qint64>(seconds, 0);
    const qint64 hours = total / 3600;
    const qint64 minutes = (total % 3600) / 60;
    const qint64 rest = total % 60;
    const QString minutesAndSeconds = QStringLiteral("%1:%2")
                                          .arg(minutes, 2, 10, QLatin1Char('0'))
                                          .arg(rest, 2, 10, QLatin1Char('0'));
    if (hours == 0) {
        return minutesAndSeconds;
    }
    return QStringLiteral("%1:").arg(hours) + minutesAndSeconds;
}

}  // namespace corvane
