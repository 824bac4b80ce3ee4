#include "features/qr/services/qr_share_rules.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QImageReader>
#include <QRegularExpression>

namespace corvane {

QString qrProtocolLabel(const QString &protocol) {
    if (protocol == QLatin1String("nimbra_quic")) {
        return QStringLiteral("👻 Nimbra QUIC");
    }
    if (protocol == QLatin1String("vless_reality")) {
        return QStringLiteral("🔒 VLESS+Reality");
    }
    if (protocol == QLatin1String("amneziawg")) {
        return QStringLiteral("🛡 Anti-DPI WireGuard");
    }
    if (protocol == QLatin1String("multihop")) {
        return QStringLiteral("🔗 Double VPN");
    }
    return QStringLiteral("🌐 ") + protocol;
}

QString formatQrDate(const QString &text) {
    // Qt reads at most milliseconds; the service writes microseconds.
    static const QRegularExpression longFraction(QStringLiteral("(\\.\\d{3})\\d+"));
    QString normalized = text.trimmed();
    normalized.replace(longFraction, QStringLiteral("\\1"));
    const QDateTime moment = QDateTime::fromString(normalized, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        return text.left(10);
    }
    // A zone offset other than UTC is shown in the time of that offset, as
    // written; "Z" stays UTC and no zone stays local.
    return moment.toString(QStringLiteral("d.MM.yyyy"));
}

QString shortenedQrUri(const QString &uri) {
    constexpr qsizetype kShown = 60;
    if (uri.size() <= kShown) {
        return uri;
    }
    return uri.left(kShown) + QStringLiteral("...");
}

QImage decodeQrPicture(const QString &base64) {
    const QString trimmed = base64.trimmed();
    // Four Base64 characters carry three bytes: refuse an oversized text
    // before decoding it.
    if (trimmed.isEmpty() || trimmed.size() / 4 * 3 > kQrPictureMaxBytes + 3) {
        return QImage();
    }
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() > kQrPictureMaxBytes) {
        return QImage();
    }
    QByteArray bytes = decoded.decoded;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // A small file can still claim a huge canvas; 64 MB of pixels is far
    // more than any QR picture needs.
    reader.setAllocationLimit(64);
    return reader.read();
}

}  // namespace corvane
