#include "features/qr/services/qr_codec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLibrary>
#include <QPainter>

#include "features/qr/services/qr_codec_entry.h"

namespace corvane {
namespace {

// Beyond this width or height a picture is scaled down before reading: QR
// modules of a screenshot or a camera frame stay several pixels wide, and
// the reader's time grows with the pixel count.
constexpr int kDecodeEdge = 1280;
// Pictures larger than this in memory are refused by the image reader.
constexpr int kAllocationLimitMb = 256;

// The codec library's entry points; both null when the library is missing
// (a build without ZXing) or incomplete.
struct QrCodecFunctions {
    QrDecodeFunction decode = nullptr;
    QrEncodeFunction encode = nullptr;
};

// ZXing lives in a library of its own beside this one, loaded the first time
// a QR code is read or written: a start that shows no QR code does not pay
// for loading it. Once loaded it stays.
const QrCodecFunctions &codec() {
    static const QrCodecFunctions functions = [] {
        QrCodecFunctions found;
        QLibrary library(QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("data/corvane_qr")));
        if (!library.load()) {
            return found;
        }
        found.decode = reinterpret_cast<QrDecodeFunction>(library.resolve(kQrDecodeName));
        found.encode = reinterpret_cast<QrEncodeFunction>(library.resolve(kQrEncodeName));
        if (found.decode == nullptr || found.encode == nullptr) {
            return QrCodecFunctions();
        }
        return found;
    }();
    return functions;
}

QrFileDecode decodeFrom(QImageReader &reader) {
    reader.setAllocationLimit(kAllocationLimitMb);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        return QrFileDecode(QrFileDecode::Problem::NotAnImage);
    }
    if (!qrCodecAvailable()) {
        return QrFileDecode(QrFileDecode::Problem::Unavailable);
    }
    return QrFileDecode(QrFileDecode::Problem::None, decodeQrCodes(image));
}

}  // namespace

bool qrCodecAvailable() {
    return codec().decode != nullptr;
}

QStringList decodeQrCodes(const QImage &image) {
    QStringList texts;
    const QrDecodeFunction decode = codec().decode;
    if (image.isNull() || decode == nullptr) {
        return texts;
    }
    QImage gray = image;
    if (gray.width() > kDecodeEdge || gray.height() > kDecodeEdge) {
        gray = gray.scaled(kDecodeEdge, kDecodeEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // Transparent pixels of a PNG are read as white paper, not black.
    if (gray.hasAlphaChannel()) {
        QImage flat(gray.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, gray);
        painter.end();
        gray = flat;
    }
    gray = gray.convertToFormat(QImage::Format_Grayscale8);
    decode(&gray, &texts);
    return texts;
}

QrFileDecode decodeQrFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QrFileDecode(QrFileDecode::Problem::Unreadable);
    }
    if (file.size() > kQrFileMaxBytes) {
        return QrFileDecode(QrFileDecode::Problem::TooLarge);
    }
    // The format is taken from the content, not the file name: a QR saved
    // as "code.txt" still reads, and a text file named "code.png" does not.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    return decodeFrom(reader);
}

QrFileDecode decodeQrData(const QByteArray &data) {
    if (data.size() > kQrFileMaxBytes) {
        return QrFileDecode(QrFileDecode::Problem::TooLarge);
    }
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return decodeFrom(reader);
}

QImage encodeQrCode(const QString &text, int minimumSize) {
    QImage picture;
    if (const QrEncodeFunction encode = codec().encode) {
        encode(&text, minimumSize, &picture);
    }
    return picture;
}

QByteArray encodeQrPng(const QString &text, int minimumSize) {
    const QImage image = encodeQrCode(text, minimumSize);
    if (image.isNull()) {
        return {};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace corvane
