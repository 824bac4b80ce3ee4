#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace corvane {

// Reading and writing QR codes (ZXing, in the codec library corvane_qr
// beside the application library, loaded on first use). The build may lack
// it (the Windows cross-check has no ZXing): then qrCodecAvailable() is
// false, every decode finds nothing and encodeQrCode gives a null image.
bool qrCodecAvailable();

// The texts of the QR codes found in a picture, in the order the reader
// finds them; empty when there is none. Large pictures are scaled down first
// so that a photo decodes in a few milliseconds.
QStringList decodeQrCodes(const QImage &image);

// A picture file (a screenshot, a photo) read for QR codes.
struct QrFileDecode {
    enum class Problem {
        None,         // read; texts holds what was found (possibly nothing)
        Unreadable,   // the file cannot be opened
        TooLarge,     // more than kQrFileMaxBytes
        NotAnImage,   // not a picture format we read, or a damaged one
        Unavailable,  // this build has no QR reader
    };
    QrFileDecode(Problem kind = Problem::None, QStringList found = {})
        : problem(kind), texts(std::move(found)) {}
    Problem problem;
    QStringList texts;
};

// Picture files larger than this are not opened: a QR screenshot is a few
// hundred kilobytes, and reading a huge file would stall the window.
inline constexpr qint64 kQrFileMaxBytes = 32 * 1024 * 1024;

QrFileDecode decodeQrFile(const QString &path);
// The same for a picture already in memory (a drop of data, a clipboard).
QrFileDecode decodeQrData(const QByteArray &data);

// A black-on-white QR picture of text (UTF-8, medium error correction), each
// module scaled to whole pixels so the picture is at least minimumSize wide,
// with a quiet zone of four modules. Null when the text does not fit in a QR
// code or the build has no QR writer.
QImage encodeQrCode(const QString &text, int minimumSize = 256);

// The same picture as PNG file bytes.
QByteArray encodeQrPng(const QString &text, int minimumSize = 256);

}  // namespace corvane
