#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

namespace corvane {

// A rounded rectangle filled with a diagonal two-colour gradient (top left to
// bottom right) or a flat colour, with an optional soft shadow and border.
// The item is larger than the shape by `margin` on every side so the shadow
// has room. Painted here rather than on a QML Canvas: a Canvas draws nothing
// until the scene graph runs, so the window's first frame would lack it.
class PaintedSurface : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY appearanceChanged)
    // The start colour until one is set.
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal margin MEMBER m_margin NOTIFY appearanceChanged)
    Q_PROPERTY(QColor shadowColor MEMBER m_shadowColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal shadowBlur MEMBER m_shadowBlur NOTIFY appearanceChanged)
    Q_PROPERTY(qreal shadowSpread MEMBER m_shadowSpread NOTIFY appearanceChanged)
    Q_PROPERTY(qreal shadowOffsetX MEMBER m_shadowOffsetX NOTIFY appearanceChanged)
    Q_PROPERTY(qreal shadowOffsetY MEMBER m_shadowOffsetY NOTIFY appearanceChanged)
    Q_PROPERTY(QColor borderColor MEMBER m_borderColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal borderWidth MEMBER m_borderWidth NOTIFY appearanceChanged)

public:
    explicit PaintedSurface(QQuickItem *parent = nullptr);

    QColor startColor() const { return m_startColor; }
    void setStartColor(const QColor &color);
    QColor endColor() const { return m_endColorSet ? m_endColor : m_startColor; }
    void setEndColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void appearanceChanged();

private:
    void paintShadow(QPainter *painter, const QRectF &shape, qreal radius) const;

    QColor m_startColor = Qt::transparent;
    QColor m_endColor = Qt::transparent;
    bool m_endColorSet = false;
    qreal m_radius = 0;
    qreal m_margin = 0;
    QColor m_shadowColor = Qt::transparent;
    qreal m_shadowBlur = 0;
    qreal m_shadowSpread = 0;
    qreal m_shadowOffsetX = 0;
    qreal m_shadowOffsetY = 0;
    QColor m_borderColor = Qt::transparent;
    qreal m_borderWidth = 0;
};

}  // namespace corvane
