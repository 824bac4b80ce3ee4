/*
 * Draws icons from a fixed set of eight names by building QPainterPaths on a 24-by-24 grid and
 * scaling them to the item's smaller side. Each icon may have a filled part and a stroked part,
 * both in the one colour. Writing the name or the colour emits appearanceChanged, which schedules
 * a repaint. The size only sets the implicit size. An unknown name yields two empty paths, and
 * paint() then draws nothing.
 */
#include "fallback_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>

namespace corvane {

namespace {

// One icon: a filled part and a stroked (2 units, round ends) part.
struct IconPaths {
    // Painted solid with the icon colour.
    QPainterPath fill;
    // Stroked 2 grid units wide with round caps and joins, so lines scale with the icon.
    QPainterPath stroke;
};

void circle(QPainterPath &path, qreal cx, qreal cy, qreal r) {
    path.addEllipse(QPointF(cx, cy), r, r);
}

// Names are matched exactly and case-sensitively; any other string leaves both paths empty.
IconPaths iconPaths(const QString &name) {
    IconPaths icon;
    QPainterPath &fill = icon.fill;
    QPainterPath &stroke = icon.stroke;
    if (name == QLatin1String("shield")) {
        fill.moveTo(12, 2.5);
        fill.lineTo(20, 5.5);
        fill.lineTo(20, 11);
        fill.cubicTo(20, 16, 16.5, 19.5, 12, 21.5);
        fill.cubicTo(7.5, 19.5, 4, 16, 4, 11);
        fill.lineTo(4, 5.5);
        fill.closeSubpath();
    } else if (name == QLatin1String("language")) {
        // A ring with a horizontal middle line and two curves from top (12,3) to bottom (12,21).
        circle(stroke, 12, 12, 9);
        stroke.moveTo(3, 12);
        stroke.lineTo(21, 12);
        stroke.moveTo(12, 3);
        stroke.cubicTo(7, 8, 7, 16, 12, 21);
        stroke.moveTo(12, 3);
        stroke.cubicTo(17, 8, 17, 16, 12, 21);
    } else if (name == QLatin1String("key")) {
        // The ring's right edge is 7.5 + 4 = 11.5, where the shaft starts; the two teeth hang down
        // from the shaft at x 15 and x 18.
        circle(stroke, 7.5, 12, 4);
        stroke.moveTo(11.5, 12);
        stroke.lineTo(21, 12);
        stroke.moveTo(18, 12);
        stroke.lineTo(18, 15.5);
        stroke.moveTo(15, 12);
        stroke.lineTo(15, 14.5);
    } else if (name == QLatin1String("person")) {
        circle(fill, 12, 8, 4);
        fill.moveTo(4, 20.5);
        fill.cubicTo(4, 15.5, 8, 14, 12, 14);
        fill.cubicTo(16, 14, 20, 15.5, 20, 20.5);
        fill.closeSubpath();
    } else if (name == QLatin1String("lock")) {
        // The body fills x 5 to 19 and y 10.5 to 21; the stroked shackle rises from the body's top
        // edge at x 8 and x 16.
        fill.addRoundedRect(QRectF(5, 10.5, 14, 10.5), 2, 2);
        stroke.moveTo(8, 10.5);
        stroke.lineTo(8, 7.5);
        stroke.cubicTo(8, 2.5, 16, 2.5, 16, 7.5);
        stroke.lineTo(16, 10.5);
    } else if (name == QLatin1String("block")) {
        circle(stroke, 12, 12, 9);
        // The diagonal's ends lie on the ring: 12 − 9·cos 45° ≈ 5.6 and 12 + 6.4 ≈ 18.4.
        stroke.moveTo(5.6, 5.6);
        stroke.lineTo(18.4, 18.4);
    } else if (name == QLatin1String("arrow_forward")) {
        stroke.moveTo(4, 12);
        stroke.lineTo(20, 12);
        stroke.moveTo(13, 5);
        stroke.lineTo(20, 12);
        stroke.lineTo(13, 19);
    } else if (name == QLatin1String("home")) {
        stroke.moveTo(3, 11);
        stroke.lineTo(12, 3.5);
        stroke.lineTo(21, 11);
        stroke.moveTo(5.5, 9.5);
        stroke.lineTo(5.5, 20);
        stroke.lineTo(18.5, 20);
        stroke.lineTo(18.5, 9.5);
    }
    return icon;
}

}  // namespace

FallbackIcon::FallbackIcon(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
    // name and color are MEMBER properties, so a write emits appearanceChanged and this connection
    // repaints.
    connect(this, &FallbackIcon::appearanceChanged, this, [this] { update(); });
}

void FallbackIcon::setSize(qreal size) {
    // An equal size emits nothing and leaves the implicit size as it is.
    if (size == m_size) {
        return;
    }
    m_size = size;
    // Only the implicit size changes; a width or height set by a layout still wins, and paint()
    // scales to the actual width and height.
    setImplicitSize(size, size);
    emit sizeChanged();
}

void FallbackIcon::paint(QPainter *painter) {
    const IconPaths icon = iconPaths(m_name);
    if (icon.fill.isEmpty() && icon.stroke.isEmpty()) {
        return;
    }
    // The smaller side decides; for example, a 48-by-32 item gives 32 / 24 ≈ 1.33, and the icon
    // fills 32 by 32 at the top left without being centred.
    const qreal scale = std::min(width(), height()) / 24;
    // A zero width or height leaves nothing to draw.
    if (scale <= 0) {
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->scale(scale, scale);
    if (!icon.fill.isEmpty()) {
        painter->fillPath(icon.fill, m_color);
    }
    if (!icon.stroke.isEmpty()) {
        // The width of 2 is in grid units and is scaled with the painter, so at scale 2 strokes
        // are 4 pixels wide.
        QPen pen(m_color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->strokePath(icon.stroke, pen);
    }
}

}  // namespace corvane
