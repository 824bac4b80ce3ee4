#pragma once

#include <QByteArray>
#include <QString>

namespace corvane {

// Renames a font in memory: every name-table record of an OpenType or
// TrueType font that reads `from` (family, full and typographic family
// names) is overwritten with `to`, which must have the same length. Returns
// the number of records changed; 0 when the data is not a font it can read
// or the lengths differ, and the data is then left as it was.
int renameFontFamily(QByteArray &font, const QString &from, const QString &to);

}  // namespace corvane
