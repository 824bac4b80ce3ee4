#pragma once

#include <QImage>
#include <QString>

namespace corvane {

// The rules of the connection-sharing screen, kept apart from the screen so
// they are tested as tables.

// The protocol pill: a few known kinds by name, any other as "🌐 " + text.
QString qrProtocolLabel(const QString &protocol);

// An ISO 8601 date-time as "5.03.2025" (day unpadded, month two digits). A
// time marked UTC is shown in UTC, one without a zone as the local time it
// names. A text that is no date-time: its first 10 characters.
QString formatQrDate(const QString &text);

// The URI as the card shows it: at most 60 characters, then "...".
QString shortenedQrUri(const QString &uri);

// Pictures from the service larger than this (decoded) are not shown: a QR
// code is a few kilobytes, and a huge answer must not cost the window
// hundreds of megabytes.
inline constexpr qsizetype kQrPictureMaxBytes = 1024 * 1024;

// The service's standard Base64 text as a picture; null when the text is
// empty, not valid Base64, larger than kQrPictureMaxBytes decoded, or the
// bytes are no picture the app reads.
QImage decodeQrPicture(const QString &base64);

}  // namespace corvane
