#pragma once

#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QQuickPaintedItem>

namespace corvane {

// Shows a QImage handed over from C++ (a decoded QR picture, the latest
// camera frame) without a file, a URL or an image provider in between.
//   image     the picture; nothing is drawn while it is null
//   crop      fill the item and cut the overflow (camera); otherwise the
//             whole picture fits inside, centred
//   radius    rounded corners
//   smooth    false keeps hard pixel edges (a QR code scaled up stays sharp)
class PaintedPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    Q_PROPERTY(bool crop MEMBER m_crop NOTIFY appearanceChanged)
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY appearanceChanged)
    Q_PROPERTY(bool mirrored MEMBER m_mirrored NOTIFY appearanceChanged)

public:
    explicit PaintedPicture(QQuickItem *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    bool hasImage() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

signals:
    void imageChanged();
    void appearanceChanged();

private:
    QImage m_image;
    bool m_crop = false;
    bool m_mirrored = false;
    qreal m_radius = 0;
};

}  // namespace corvane
