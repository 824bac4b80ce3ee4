#pragma once

#include <QDateTime>
#include <QString>

namespace corvane {

// Texts of the support screens; they exist in Russian only and are shown in
// every language of the application.

// "5 мин назад" below an hour, "3 ч назад" below a day, else day and month of
// the date in local time ("05.03"). A date in the future reads "0 мин назад".
QString supportRelativeDate(const QDateTime &date, const QDateTime &now);
// "05.03 14:07" in local time (a time with a zone is moved to this machine's).
QString supportMessageTime(const QDateTime &time);

// "Открыт", "В работе", "Решён", "Закрыт"; any other status reads "Открыт".
QString supportStatusLabel(const QString &status);
// The badge colour of a status: "primary", "amber", "green" or "muted".
QString supportStatusTone(const QString &status);
// "Срочно", "Высокий", "Низкий", "Обычный" (any other priority).
QString supportPriorityLabel(const QString &priority);
// The dot colour of a priority: "error", "amber", "muted" or "green".
QString supportPriorityTone(const QString &priority);

}  // namespace corvane
