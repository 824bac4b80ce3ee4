#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The entry points of the QR codec library (corvane_qr, beside the
// application library). The library holds everything that needs ZXing, so
// that a start does not load ZXing: the application library loads it the
// first time a QR code is read or written (features/qr/services/qr_codec.cpp).
namespace corvane {

// The texts of the QR codes in a grayscale (Format_Grayscale8) picture.
using QrDecodeFunction = void (*)(const QImage *gray, QStringList *texts);
// A black-on-white QR picture of text (see encodeQrCode); a null image when
// the text does not fit.
using QrEncodeFunction = void (*)(const QString *text, int minimumSize, QImage *picture);

inline constexpr char kQrDecodeName[] = "corvane_qr_decode";
inline constexpr char kQrEncodeName[] = "corvane_qr_encode";

}  // namespace corvane
