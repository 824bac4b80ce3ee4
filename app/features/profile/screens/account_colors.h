#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

namespace corvane {

// The few colours of the account screens that the theme has no role for:
// the VIP gold and the three colours of the referral and partner figures
// (invited purple, rewarded green, earned orange). QML reads them from the
// AccountColors singleton, so no screen writes a colour of its own.
class AccountColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor vip READ vip CONSTANT)
    Q_PROPERTY(QColor purple READ purple CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor pink READ pink CONSTANT)

public:
    explicit AccountColors(QObject *parent = nullptr) : QObject(parent) {}

    static QColor vip() { return QColor(0xFF, 0xB3, 0x47); }
    static QColor purple() { return QColor(0x6C, 0x63, 0xFF); }
    static QColor green() { return QColor(0x00, 0xC8, 0x97); }
    static QColor orange() { return QColor(0xFF, 0xB3, 0x47); }
    static QColor pink() { return QColor(0xFF, 0x5C, 0x8A); }
};

}  // namespace corvane
