#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace corvane {

// Reads an ISO 8601 date-time the way the service writes them:
//   2026-03-05T14:07:09.123456Z, 2026-03-05T14:07:09+03:00, 2026-03-05 14:07,
//   2026-03-05 (midnight) ...
// A "T" or a space between date and time; seconds and a fraction (',' or '.',
// any number of digits, kept to the millisecond) optional; a zone of "Z" or
// +hh, +hhmm, +hh:mm optional. With a zone the result is in UTC; without one
// it is local time. Every field is range-checked (no 2026-02-30, no 24:00),
// so a text either means exactly one moment or gives nullopt.
std::optional<QDateTime> parseIsoDateTime(const QString &text);

}  // namespace corvane
