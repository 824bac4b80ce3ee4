/*
 * Formats support dates, statuses and priorities into fixed Russian display text and tone names
 * for badges. supportRelativeDate picks minutes, hours or a day-month date from the date's age
 * relative to now. The status and priority functions map the known codes and give the open or
 * normal text and tone for anything else.
 */
#include "features/support/models/support_text.h"

namespace corvane {

QString supportRelativeDate(const QDateTime &date, const QDateTime &now) {
    // A clock a little behind the service's gives dates in the future.
    const qint64 minutes = std::max<qint64>(0, date.secsTo(now) / 60);
    if (minutes < 60) {
        return QString::number(minutes) + QStringLiteral(" мин назад");
    }
    // Also truncates: 150 minutes give "2 ч назад", and 1440 minutes reach 24 hours and fall
    // through to the date.
    const qint64 hours = minutes / 60;
    if (hours < 24) {
        return QString::number(hours) + QStringLiteral(" ч назад");
    }
    // Older dates show only day and month, with no year.
    return date.toLocalTime().toString(QStringLiteral("dd.MM"));
}

QString supportMessageTime(const QDateTime &time) {
    return time.toLocalTime().toString(QStringLiteral("dd.MM HH:mm"));
}

QString supportStatusLabel(const QString &status) {
    if (status == QLatin1String("in_progress")) {
        return QStringLiteral("В работе");
    }
    if (status == QLatin1String("resolved")) {
        return QStringLiteral("Решён");
    }
    if (status == QLatin1String("closed")) {
        return QStringLiteral("Закрыт");
    }
    // Also covers "open", an empty status and any unknown code.
    return QStringLiteral("Открыт");
}

QString supportStatusTone(const QString &status) {
    if (status == QLatin1String("in_progress")) {
        return QStringLiteral("amber");
    }
    if (status == QLatin1String("resolved")) {
        return QStringLiteral("green");
    }
    if (status == QLatin1String("closed")) {
        return QStringLiteral("muted");
    }
    // "primary" is the tone of "open" and of every unknown status.
    return QStringLiteral("primary");
}

QString supportPriorityLabel(const QString &priority) {
    if (priority == QLatin1String("urgent")) {
        return QStringLiteral("Срочно");
    }
    if (priority == QLatin1String("high")) {
        return QStringLiteral("Высокий");
    }
    if (priority == QLatin1String("low")) {
        return QStringLiteral("Низкий");
    }
    return QStringLiteral("Обычный");
}

QString supportPriorityTone(const QString &priority) {
    if (priority == QLatin1String("urgent")) {
        return QStringLiteral("error");
    }
    if (priority == QLatin1String("high")) {
        return QStringLiteral("amber");
    }
    if (priority == QLatin1String("low")) {
        return QStringLiteral("muted");
    }
    // "normal" and any unknown priority get green.
    return QStringLiteral("green");
}

}  // namespace corvane
