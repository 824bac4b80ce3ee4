#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include "features/stealth/models/decoy_calculator.h"

namespace corvane {

class CorvaneVpnApp;

// The decoy calculator screen ("/calculator"): the calculator's state for
// QML, and the way into the application when the secret number is typed and
// "=" pressed (a go to "/home"; the router's rules then decide between home
// and sign-in).
//
// For the screen:
//   app            set to App
//   display, expression   what the calculator shows
//   longDisplay    the display has 10 or more characters (smaller type)
//   press(key)     a key of the grid by its label ("7", "÷", "⌫", ...)
//   pressTyped(qtKey, text)  a key typed on the keyboard; true when it
//                  meant a calculator key (which is then pressed)
//   keyColor(key), keyTextColor(key)  the key's colours by its kind
//   pageColor, displayColor, expressionColor
//   keyActivated(key)  a key was pressed, by pointer or keyboard (the grid
//                  flashes it)
class DecoyCalculatorViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QObject *app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(QString display READ display NOTIFY stateChanged)
    Q_PROPERTY(QString expression READ expression NOTIFY stateChanged)
    Q_PROPERTY(bool longDisplay READ longDisplay NOTIFY stateChanged)
    Q_PROPERTY(QColor pageColor READ pageColor CONSTANT)
    Q_PROPERTY(QColor displayColor READ displayColor CONSTANT)
    Q_PROPERTY(QColor expressionColor READ expressionColor CONSTANT)

public:
    explicit DecoyCalculatorViewModel(QObject *parent = nullptr);
    ~DecoyCalculatorViewModel() override;

    QObject *app() const;
    void setApp(QObject *app);
    QString display() const { return m_calculator.display(); }
    QString expression() const { return m_calculator.expression(); }
    bool longDisplay() const { return m_calculator.display().size() >= 10; }
    // The look of a pocket calculator, the same whatever the app's theme.
    static QColor pageColor() { return QColor::fromRgba(0xFF000000); }
    static QColor displayColor() { return QColor::fromRgba(0xFFFFFFFF); }
    static QColor expressionColor() { return QColor::fromRgba(0xFF8E8E93); }

    Q_INVOKABLE void press(const QString &key);
    Q_INVOKABLE bool pressTyped(int qtKey, const QString &text);
    Q_INVOKABLE static QColor keyColor(const QString &key);
    Q_INVOKABLE static QColor keyTextColor(const QString &key);

signals:
    void appChanged();
    void stateChanged();
    void keyActivated(const QString &key);

private:
    QPointer<CorvaneVpnApp> m_app;
    DecoyCalculator m_calculator;
};

}  // namespace corvane
