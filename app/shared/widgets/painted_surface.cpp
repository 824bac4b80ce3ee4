#include "painted_surface.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace corvane {

namespace {
// The soft shadow is made of stacked, growing shapes: where they all overlap
// it is as strong as the shadow colour, fading out linearly over the blur
// width. (A real blur costs far too much on a software renderer.)
constexpr int kShadowLayers = 12;
}  // namespace

PaintedSurface::PaintedSurface(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &PaintedSurface::appearanceChanged, this, [this] { update(); });
}

void PaintedSurface::setStartColor(const QColor &color) {
    if (color == m_startColor) {
        return;
    }
    m_startColor = color;
    emit appearanceChanged();
}

void PaintedSurface::setEndColor(const QColor &color) {
    if (m_endColorSet && color == m_endColor) {
        return;
    }
    m_endColor = color;
    m_endColorSet = true;
    emit appearanceChanged();
}

void PaintedSurface::paintShadow(QPainter *painter, const QRectF &shape, qreal radius) const {
    // A wide shadow is drawn on a smaller picture and scaled up smoothly:
    // it is a blur, so the lost detail does not show, and the software
    // renderer repaints the whole item, so its fill rate is the item's cost
    // (a quarter of the size is a sixteenth of the pixels).
    const qreal scale = m_shadowBlur >= 16 ? 0.25 : m_shadowBlur >= 8 ? 0.5 : 1.0;
    const qreal widest = std::max<qreal>(0, m_shadowSpread + m_shadowBlur * 0.5);
    const QRectF area = shape.translated(m_shadowOffsetX, m_shadowOffsetY)
                            .adjusted(-widest - 1, -widest - 1, widest + 1, widest + 1);
    const QSize size(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale)));
    if (size.isEmpty()) {
        return;
    }
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter layers(&picture);
    layers.scale(scale, scale);
    layers.translate(-area.topLeft());
    // Each layer is faint, so its edge needs no smoothing at full size; on
    // a smaller picture it does, or the steps would show once scaled up.
    layers.setRenderHint(QPainter::Antialiasing, scale < 1);
    layers.setPen(Qt::NoPen);
    QColor layer = m_shadowColor;
    layer.setAlphaF(std::min<qreal>(1, 1.6 * m_shadowColor.alphaF() / kShadowLayers));
    layers.setBrush(layer);
    for (int i = 0; i < kShadowLayers; ++i) {
        const qreal grow = m_shadowSpread + m_shadowBlur * ((i + 0.5) / kShadowLayers - 0.5);
        const QRectF bounds =
            shape.translated(m_shadowOffsetX, m_shadowOffsetY).adjusted(-grow, -grow, grow, grow);
        if (bounds.width() <= 0 || bounds.height() <= 0) {
            continue;
        }
        const qreal corner = std::max<qreal>(0, radius + grow);
        layers.drawRoundedRect(bounds, corner, corner);
    }
    layers.end();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, scale < 1);
    painter->drawImage(QRectF(area.topLeft(), QSizeF(size) / scale), picture);
    painter->restore();
}

void PaintedSurface::paint(QPainter *painter) {
    const qreal x = m_margin;
    const qreal y = m_margin;
    const qreal w = width() - 2 * m_margin;
    const qreal h = height() - 2 * m_margin;
    if (w <= 0 || h <= 0) {
        return;
    }
    const qreal r = std::min({m_radius, w / 2, h / 2});
    painter->setPen(Qt::NoPen);

    if (m_shadowColor.alphaF() > 0 && m_shadowBlur > 0) {
        paintShadow(painter, QRectF(x, y, w, h), r);
    }

    painter->setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(QPointF(x, y), QPointF(x + w, y + h));
    fill.setColorAt(0, m_startColor);
    fill.setColorAt(1, endColor());
    painter->setBrush(fill);
    painter->drawRoundedRect(QRectF(x, y, w, h), r, r);

    if (m_borderWidth > 0 && m_borderColor.alphaF() > 0) {
        QPen pen(m_borderColor);
        pen.setWidthF(m_borderWidth);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const qreal half = m_borderWidth / 2;
        painter->drawRoundedRect(QRectF(x + half, y + half, w - m_borderWidth, h - m_borderWidth),
                                 r, r);
    }
}

}  // namespace corvane
