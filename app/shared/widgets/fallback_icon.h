#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>
#include <QString>

namespace corvane {

// A small set of line icons drawn in one colour on a 24-unit grid, used
// where a picture is missing and for the icons of the shared controls.
// Unknown names draw nothing. Painted here rather than on a QML Canvas, which
// draws nothing until the scene graph runs.
class FallbackIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name MEMBER m_name NOTIFY appearanceChanged)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY appearanceChanged)
    // The implicit width and height.
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)

public:
    explicit FallbackIcon(QQuickItem *parent = nullptr);

    qreal size() const { return m_size; }
    void setSize(qreal size);

    void paint(QPainter *painter) override;

signals:
    void appearanceChanged();
    void sizeChanged();

private:
    QString m_name;
    QColor m_color = Qt::white;
    qreal m_size = 24;
};

}  // namespace corvane
