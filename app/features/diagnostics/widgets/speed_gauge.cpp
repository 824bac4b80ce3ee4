/*
 * Paints the speed dial: a full track arc and, when the fraction is above zero, a gradient arc
 * over that share of the same sweep. Both arcs sit in the largest centred square, less an 8-pixel
 * margin. Any change to the fraction or to the appearance schedules a repaint through update().
 */
#include "features/diagnostics/widgets/speed_gauge.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <numbers>

namespace corvane {

namespace {

constexpr qreal kStartRadians = 2.4;
// A sweep of 5.6 out of a full 6.28 radians leaves a gap of about 0.68 radians (about 39 degrees)
// between the ends.
constexpr qreal kSweepRadians = 5.6;

qreal degrees(qreal radians) {
    return radians * 180.0 / std::numbers::pi;
}

}  // namespace

SpeedGauge::SpeedGauge(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &SpeedGauge::appearanceChanged, this, [this] { update(); });
    connect(this, &SpeedGauge::fractionChanged, this, [this] { update(); });
}

void SpeedGauge::setFraction(qreal fraction) {
    // Values outside 0..1 are clamped, so 1.5 draws the full sweep and -0.2 draws only the track.
    fraction = std::clamp(fraction, 0.0, 1.0);
    // qFuzzyCompare cannot compare against zero, so both sides are shifted by 1.0; a change too
    // small to register emits nothing.
    if (!qFuzzyCompare(fraction + 1.0, m_fraction + 1.0)) {
        m_fraction = fraction;
        emit fractionChanged();
    }
}

void SpeedGauge::paint(QPainter *painter) {
    const qreal side = std::min(width(), height());
    // A 100×60 item gives side 60 and radius 22; an item 16 pixels or less on its shorter side
    // draws nothing.
    const qreal radius = side / 2 - 8;
    if (radius <= 0) {
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2, height() / 2);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt counts angles counter-clockwise with y up; the dial's angles are
    // clockwise on screen, so both signs flip.
    const auto arc = [&](qreal sweep) {
        QPainterPath path;
        path.arcMoveTo(box, -degrees(kStartRadians));
        path.arcTo(box, -degrees(kStartRadians), -degrees(sweep));
        return path;
    };

    QPen track(m_trackColor, m_strokeWidth, Qt::SolidLine, Qt::RoundCap);
    painter->strokePath(arc(kSweepRadians), track);

    if (m_fraction > 0) {
        // The gradient runs horizontally across the dial's box, so a point's colour depends on its
        // x position and not on the fraction; a short value arc shows mostly the start colour.
        QLinearGradient gradient(box.left(), 0, box.right(), 0);
        gradient.setColorAt(0, m_startColor);
        gradient.setColorAt(1, m_endColor);
        QPen value(QBrush(gradient), m_strokeWidth, Qt::SolidLine, Qt::RoundCap);
        painter->strokePath(arc(kSweepRadians * m_fraction), value);
    }
}

}  // namespace corvane
