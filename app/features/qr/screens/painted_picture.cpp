/*
 * Paints the QImage scaled into the item, either fitted or cropped, with optional rounded corners
 * and mirroring; setImage and any appearance property schedule a repaint.
 */
#include "features/qr/screens/painted_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane {

PaintedPicture::PaintedPicture(QQuickItem *parent) : QQuickPaintedItem(parent) {
    connect(this, &PaintedPicture::appearanceChanged, this, [this] { update(); });
}

void PaintedPicture::setImage(const QImage &image) {
    // Replacing a null image with another null one is skipped, so no signal or repaint happens.
    if (image.isNull() && m_image.isNull()) {
        return;
    }
    m_image = image;
    emit imageChanged();
    update();
}

void PaintedPicture::paint(QPainter *painter) {
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    const QSizeF box(width(), height());
    QSizeF size = m_image.size();
    // For example, a 100×50 image in a 200×200 item fits as 200×100 at y 50, or crops as 400×200
    // at x −100.
    size.scale(box, m_crop ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target((box.width() - size.width()) / 2, (box.height() - size.height()) / 2,
                        size.width(), size.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth());
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (m_radius > 0) {
        QPainterPath clip;
        // The clip is limited to the item's box, so a cropped picture's corners are rounded at the
        // item's edges.
        clip.addRoundedRect(target.intersected(QRectF(QPointF(0, 0), box)), m_radius, m_radius);
        painter->setClipPath(clip);
    }
    if (m_mirrored) {
        // The mirror runs around the item's width; since target is centred, the picture stays in
        // place.
        painter->translate(box.width(), 0);
        painter->scale(-1, 1);
    }
    painter->drawImage(target, m_image);
}

}  // namespace corvane
