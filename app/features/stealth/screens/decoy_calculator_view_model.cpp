/*
 * Connects the decoy calculator model to QML. press hands a key label to DecoyCalculator and
 * always emits keyActivated. It emits stateChanged only when the display or expression text
 * changed, and goes to "/home" when the model reports Unlock. pressTyped maps a keyboard event to
 * a key label with DecoyCalculator::keyForTyped and then presses it. keyColor and keyTextColor
 * sort labels into operators, functions and the rest to pick fixed colours.
 */
#include "features/stealth/screens/decoy_calculator_view_model.h"

#include "app.h"
#include "core/router/router.h"

namespace corvane {
namespace {

// "=" counts as an operator here, so it gets the same orange as ÷, ×, - and +.
bool isOperator(const QString &key) {
    return key == QStringLiteral("÷") || key == QStringLiteral("×") || key == QLatin1String("-") ||
           key == QLatin1String("+") || key == QLatin1String("=");
}

bool isFunction(const QString &key) {
    return key == QLatin1String("C") || key == QLatin1String("+/-") || key == QLatin1String("%") ||
           key == QStringLiteral("⌫");
}

}  // namespace

DecoyCalculatorViewModel::DecoyCalculatorViewModel(QObject *parent) : QObject(parent) {}

DecoyCalculatorViewModel::~DecoyCalculatorViewModel() = default;

QObject *DecoyCalculatorViewModel::app() const {
    return m_app.data();
}

void DecoyCalculatorViewModel::setApp(QObject *app) {
    // qobject_cast gives null for any object that is not a CorvaneVpnApp, so passing such an
    // object clears the app; appChanged fires only when the pointer really changes.
    auto *typed = qobject_cast<CorvaneVpnApp *>(app);
    if (typed != m_app) {
        m_app = typed;
        emit appChanged();
    }
}

void DecoyCalculatorViewModel::press(const QString &key) {
    // Display and expression are joined into one snapshot, so a single comparison catches a change
    // in either, e.g. "12"/"" against "1"/"" after ⌫.
    const QString before = m_calculator.display() + QLatin1Char('\n') + m_calculator.expression();
    const DecoyCalculator::Outcome outcome = m_calculator.press(key);
    emit keyActivated(key);
    if (before != m_calculator.display() + QLatin1Char('\n') + m_calculator.expression()) {
        emit stateChanged();
    }
    // The unlock needs both a live app (the QPointer turns null once it is destroyed) and a
    // router; without them the key press only updates the calculator.
    if (outcome == DecoyCalculator::Outcome::Unlock && m_app && m_app->router() != nullptr) {
        m_app->router()->go(QStringLiteral("/home"));
    }
}

bool DecoyCalculatorViewModel::pressTyped(int qtKey, const QString &text) {
    const QString key = DecoyCalculator::keyForTyped(qtKey, text);
    // An empty label means the keystroke is no calculator key; false tells the caller to handle it
    // in another way.
    if (key.isEmpty()) {
        return false;
    }
    press(key);
    return true;
}

// Operators are orange, function keys light grey, and any other label dark grey.
QColor DecoyCalculatorViewModel::keyColor(const QString &key) {
    if (isOperator(key)) {
        return QColor::fromRgba(0xFFFF9F0A);
    }
    if (isFunction(key)) {
        return QColor::fromRgba(0xFFA5A5A5);
    }
    return QColor::fromRgba(0xFF333333);
}

QColor DecoyCalculatorViewModel::keyTextColor(const QString &key) {
    // Dark labels on the light grey function keys, white on the others.
    return isFunction(key) ? QColor::fromRgba(0xFF000000) : QColor::fromRgba(0xFFFFFFFF);
}

}  // namespace corvane
