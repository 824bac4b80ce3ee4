#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

namespace corvane {

// The speed test's dial: a track arc and over it a value arc with a
// left-to-right gradient, both with round ends, starting at 2.4 radians
// (clockwise from three o'clock) and sweeping 5.6 radians clockwise; the
// value arc sweeps `fraction` of that. Painted in C++ like the other
// surfaces: a Canvas would draw nothing until the scene graph runs.
class SpeedGauge : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal fraction READ fraction WRITE setFraction NOTIFY fractionChanged)
    Q_PROPERTY(QColor trackColor MEMBER m_trackColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor startColor MEMBER m_startColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor endColor MEMBER m_endColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal strokeWidth MEMBER m_strokeWidth NOTIFY appearanceChanged)

public:
    explicit SpeedGauge(QQuickItem *parent = nullptr);

    qreal fraction() const { return m_fraction; }
    void setFraction(qreal fraction);

    void paint(QPainter *painter) override;

signals:
    void fractionChanged();
    void appearanceChanged();

private:
    qreal m_fraction = 0;
    QColor m_trackColor = QColor(255, 255, 255, 20);
    QColor m_startColor = QColor(0x6C, 0x63, 0xFF);
    QColor m_endColor = QColor(0x00, 0xC8, 0x97);
    qreal m_strokeWidth = 10;
};

}  // namespace corvane
