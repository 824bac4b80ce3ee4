#include "features/qr/services/qr_codec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#if CORVANE_HAVE_ZXING
#define ZX_USE_UTF8 1
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>
#endif

#include <algorithm>
#include <exception>

namespace corvane {
namespace {

// Beyond this width or height a picture is scaled down before reading: QR
// modules of a screenshot or a camera frame stay several pixels wide, and
// the reader's time grows with the pixel count.
constexpr int kDecodeEdge = 1280;
// Pictures larger than this in memory are refused by the image reader.
constexpr int kAllocationLimitMb = 256;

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
#if CORVANE_HAVE_ZXING
    return true;
#else
    return false;
#endif
}

QStringList decodeQrCodes(const QImage &image) {
    QStringList texts;
#if CORVANE_HAVE_ZXING
    if (image.isNull()) {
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
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::MicroQRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    try {
        for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
            if (result.isValid()) {
                texts.append(QString::fromStdString(result.text()));
            }
        }
    } catch (const std::exception &) {
        // A reader failure on odd input is "no code here", not a crash.
    }
#else
    Q_UNUSED(image);
#endif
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
#if CORVANE_HAVE_ZXING
    ZXing::BitMatrix matrix;
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setEncoding(ZXing::CharacterSet::UTF8).setEccLevel(4).setMargin(0);
        matrix = writer.encode(text.toStdString(), 0, 0);
    } catch (const std::exception &) {
        return QImage();  // too long for any QR version
    }
    constexpr int kQuietModules = 4;
    const int modules = matrix.width() + 2 * kQuietModules;
    const int scale = std::max(1, (minimumSize + modules - 1) / modules);
    QImage image(modules * scale, modules * scale, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (!matrix.get(x, y)) {
                continue;
            }
            for (int dy = 0; dy < scale; ++dy) {
                uchar *line = image.scanLine((y + kQuietModules) * scale + dy);
                std::fill_n(line + (x + kQuietModules) * scale, scale, uchar(0));
            }
        }
    }
    return image;
#else
    Q_UNUSED(text);
    Q_UNUSED(minimumSize);
    return QImage();
#endif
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
