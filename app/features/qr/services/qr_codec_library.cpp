// The QR codec library (corvane_qr): reading and writing QR codes with
// ZXing, behind the two entry points of qr_codec_entry.h.

#include <QtGlobal>

// Defined before any ZXing header is included so that every one of those headers sees it; the
// decoder below hands result.text() straight to QString::fromStdString, which reads it as UTF-8.
#define ZX_USE_UTF8 1
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <exception>

#include "features/qr/services/qr_codec_entry.h"

// Exported unmangled (extern "C") so that the name matches kQrDecodeName and QLibrary::resolve in
// qr_codec.cpp finds it. A null pointer, a null picture or any format but Format_Grayscale8
// returns with texts untouched. Found texts are appended, so anything already in the list is kept.
extern "C" Q_DECL_EXPORT void corvane_qr_decode(const QImage *gray, QStringList *texts) {
    if (gray == nullptr || texts == nullptr || gray->isNull() ||
        gray->format() != QImage::Format_Grayscale8) {
        return;
    }
    // The row stride comes from bytesPerLine because Qt pads each scanline to four bytes: a
    // 21-pixel-wide picture has 24 bytes per row, and using the width as stride would shear the
    // picture.
    const ZXing::ImageView view(gray->constBits(), gray->width(), gray->height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(gray->bytesPerLine()));
    ZXing::DecodeHints hints;
    // Only QR and Micro QR are searched for, and harder and rotated tries are allowed; the caller
    // has already scaled the picture down to bound the cost of this.
    hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::MicroQRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    try {
        for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
            // Invalid results are skipped, so a code that is found but fails to decode adds no
            // empty text.
            if (result.isValid()) {
                texts->append(QString::fromStdString(result.text()));
            }
        }
    } catch (const std::exception &) {
        // A reader failure on odd input is "no code here", not a crash.
    }
}

extern "C" Q_DECL_EXPORT void corvane_qr_encode(const QString *text, int minimumSize,
                                                QImage *picture) {
    if (text == nullptr || picture == nullptr) {
        return;
    }
    *picture = QImage();
    // The picture was reset to null just above, so the early return in the catch leaves a null
    // image for a text that does not fit.
    ZXing::BitMatrix matrix;
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        // The margin is set to 0 because the quiet zone is added by hand below, whole modules
        // wide.
        writer.setEncoding(ZXing::CharacterSet::UTF8).setEccLevel(4).setMargin(0);
        // A size of 0 by 0 is asked for; the code below treats each matrix cell as one module and
        // does the scaling itself.
        matrix = writer.encode(text->toStdString(), 0, 0);
    } catch (const std::exception &) {
        return;  // too long for any QR version
    }
    constexpr int kQuietModules = 4;
    const int modules = matrix.width() + 2 * kQuietModules;
    // Ceiling division picks the smallest whole scale that reaches minimumSize. For a 21-module
    // code, modules = 29, so minimumSize 256 gives (256 + 28) / 29 = 9 and a 261-pixel picture. A
    // minimumSize of 0 or below still gets a scale of 1.
    const int scale = std::max(1, (minimumSize + modules - 1) / modules);
    QImage image(modules * scale, modules * scale, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (!matrix.get(x, y)) {
                continue;
            }
            // Each dark module becomes a scale × scale black square, offset by the four-module
            // quiet zone on both axes. White cells are left as filled.
            for (int dy = 0; dy < scale; ++dy) {
                uchar *line = image.scanLine((y + kQuietModules) * scale + dy);
                std::fill_n(line + (x + kQuietModules) * scale, scale, uchar(0));
            }
        }
    }
    *picture = image;
}
