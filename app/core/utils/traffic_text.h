#pragma once

#include <QString>
#include <QtGlobal>

namespace corvane {

// Texts of the live figures of the running connection (the statistics row
// of the home screen). Units stay in English in both languages, as the
// other figures of the application do.

// "1023 B", "1.0 KB" (from 1024), "1.0 MB" (from 1,048,576), one decimal,
// halves rounded up. A negative count (a broken sample) reads as 0 B.
QString formatByteCount(qint64 bytes);

// "01:05" below one hour, "1:02:05" from one hour on: minutes and seconds
// padded to two digits, hours not padded. A negative count reads as 00:00.
QString formatSessionDuration(qint64 seconds);

}  // namespace corvane
