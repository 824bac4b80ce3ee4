#include "painted_surface.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <algorithm>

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
        // Each layer is faint, so its edge needs no smoothing; that halves
        // the cost of the shadow.
        painter->setRenderHint(QPainter::Antialiasing, false);
        QColor layer = m_shadowColor;
        layer.setAlphaF(std::min<qreal>(1, 1.6 * m_shadowColor.alphaF() / kShadowLayers));
        painter->setBrush(layer);
        for (int i = 0; i < kShadowLayers; ++i) {
            const qreal grow = m_shadowSpread + m_shadowBlur * ((i + 0.5) / kShadowLayers - 0.5);
            const QRectF shape(x - grow + m_shadowOffsetX, y - grow + m_shadowOffsetY, w + 2 * grow,
                               h + 2 * grow);
            if (shape.width() <= 0 || shape.height() <= 0) {
                continue;
            }
            const qreal corner = std::max<qreal>(0, r + grow);
            painter->drawRoundedRect(shape, corner, corner);
        }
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
