#include "core/theme/font_names.h"

#include <QtEndian>

namespace corvane {

namespace {

quint16 readU16(const QByteArray &data, qsizetype at) {
    return qFromBigEndian<quint16>(data.constData() + at);
}

quint32 readU32(const QByteArray &data, qsizetype at) {
    return qFromBigEndian<quint32>(data.constData() + at);
}

// The name as a record of this platform stores it: UTF-16 big-endian for the
// Unicode and Windows platforms, one byte a character for the Macintosh one.
QByteArray encodedName(const QString &name, quint16 platform) {
    if (platform == 1) {
        return name.toLatin1();
    }
    QByteArray encoded(name.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i) {
        qToBigEndian<quint16>(name.at(i).unicode(), encoded.data() + 2 * i);
    }
    return encoded;
}

}  // namespace

int renameFontFamily(QByteArray &font, const QString &from, const QString &to) {
    if (from.size() != to.size() || from.isEmpty() || font.size() < 12) {
        return 0;
    }
    // The table directory: a 12-byte header, then 16 bytes a table.
    const quint16 tableCount = readU16(font, 4);
    if (font.size() < 12 + qsizetype(tableCount) * 16) {
        return 0;
    }
    qsizetype nameTable = -1;
    qsizetype nameLength = 0;
    for (quint16 i = 0; i < tableCount; ++i) {
        const qsizetype entry = 12 + qsizetype(i) * 16;
        if (font.mid(entry, 4) == "name") {
            nameTable = readU32(font, entry + 8);
            nameLength = readU32(font, entry + 12);
            break;
        }
    }
    if (nameTable < 0 || nameLength < 6 || nameTable + nameLength > font.size()) {
        return 0;
    }
    // The name table: format, record count, string storage offset, then 12
    // bytes a record.
    const quint16 recordCount = readU16(font, nameTable + 2);
    const qsizetype storage = nameTable + readU16(font, nameTable + 4);
    if (6 + qsizetype(recordCount) * 12 > nameLength) {
        return 0;
    }
    int changed = 0;
    for (quint16 i = 0; i < recordCount; ++i) {
        const qsizetype record = nameTable + 6 + qsizetype(i) * 12;
        const quint16 platform = readU16(font, record);
        const quint16 nameId = readU16(font, record + 6);
        // Family, full name, typographic family.
        if (nameId != 1 && nameId != 4 && nameId != 16) {
            continue;
        }
        const qsizetype length = readU16(font, record + 8);
        const qsizetype at = storage + readU16(font, record + 10);
        const QByteArray old = encodedName(from, platform);
        if (length != old.size() || at + length > nameTable + nameLength ||
            QByteArrayView(font.constData() + at, length) != old) {
            continue;
        }
        const QByteArray renamed = encodedName(to, platform);
        font.replace(at, length, renamed);
        ++changed;
    }
    return changed;
}

}  // namespace corvane
