/*
 * Implements the decoy calculator's key handling. press sends each key label to a small handler
 * that edits the display, the pending expression, the fresh-number flag and the unlock digit
 * buffer. An operator stores the display and the operator as the expression. "=" reports Unlock
 * when the digit buffer equals the code; otherwise it evaluates the expression against the
 * display. Numbers pass through text: readNumber parses the display, and shortestText or
 * resultText write values back, including the non-finite words readNumber recognises. keyForTyped
 * maps keyboard input onto the same labels, so typed and tapped keys take one path.
 */
#include "features/stealth/models/decoy_calculator.h"

#include <QStringList>
#include <charconv>
#include <cmath>

namespace corvane {
namespace {

const QString kZero = QStringLiteral("0");
const QString kInfinity = QStringLiteral("Infinity");
const QString kNegativeInfinity = QStringLiteral("-Infinity");
const QString kNotANumber = QStringLiteral("NaN");

// 2^63: every double below it in magnitude (and -2^63 itself) converts to a
// 64-bit integer; anything beyond would be undefined behaviour to cast.
constexpr double kInt64Limit = 9223372036854775808.0;

bool isDigitKey(const QString &key) {
    // Accepts exactly one ASCII digit; other Unicode digits are rejected.
    return key.size() == 1 && key.at(0) >= QLatin1Char('0') && key.at(0) <= QLatin1Char('9');
}

bool isOperatorKey(const QString &key) {
    return key == QStringLiteral("÷") || key == QStringLiteral("×") || key == QLatin1String("-") ||
           key == QLatin1String("+");
}

// Writes the shortest text that reads back as the same double in the given format. If the buffer
// is too small, it returns "0".
QString charsText(double value, std::chars_format format) {
    // The longest shortest form of a double in fixed notation (below 1e21)
    // is well under this.
    char buffer[128];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    if (written.ec != std::errc()) {
        return kZero;
    }
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

}  // namespace

DecoyCalculator::Outcome DecoyCalculator::press(const QString &key) {
    if (key == QLatin1String("C")) {
        clear();
    } else if (isDigitKey(key)) {
        typeDigit(key.at(0));
    } else if (isOperatorKey(key)) {
        typeOperator(key);
    } else if (key == QLatin1String(".")) {
        typePoint();
    } else if (key == QLatin1String("%")) {
        // Percent and sign change act on the display alone and leave the expression, the fresh
        // flag and the code buffer as they are. Example: "12" and % gives "0.12".
        m_display = shortestText(readNumber(m_display) / 100);
    } else if (key == QLatin1String("+/-")) {
        m_display = shortestText(-readNumber(m_display));
    } else if (key == QStringLiteral("⌫")) {
        backspace();
    } else if (key == QLatin1String("=")) {
        // The code is checked before any calculation, so typing the code digits after an operator
        // and pressing "=" unlocks instead of evaluating.
        if (m_codeBuffer == QLatin1String(kUnlockCode)) {
            clear();
            return Outcome::Unlock;
        }
        // Cleared so that digits typed before this "=" cannot join later ones to form the code.
        m_codeBuffer.clear();
        calculate();
    }
    return Outcome::None;
}

void DecoyCalculator::clear() {
    m_display = kZero;
    m_expression.clear();
    m_fresh = true;
    m_codeBuffer.clear();
}

void DecoyCalculator::typeDigit(QChar digit) {
    // Digits count toward the code even when a full display ignores them.
    m_codeBuffer.append(digit);
    // A display of "0" is replaced rather than extended, so no leading zero stays. "0." differs
    // from "0" and is extended.
    if (!m_fresh && m_display != kZero) {
        // The limit counts every character, including a sign and a point.
        if (m_display.size() < kMaxDisplayLength) {
            m_display.append(digit);
        }
        return;
    }
    m_display = QString(digit);
    m_fresh = false;
}

void DecoyCalculator::typeOperator(const QString &op) {
    m_codeBuffer.clear();
    // Only the latest left operand and operator are kept. Example: "2 + 3 ×" leaves "3 × " and
    // drops "2 +".
    m_expression = m_display + QLatin1Char(' ') + op + QLatin1Char(' ');
    m_fresh = true;
}

void DecoyCalculator::typePoint() {
    // A point that starts a number starts it at zero: ".5" is 0.5, and the
    // result or left operand still shown is not extended ("12 + .5").
    if (m_fresh) {
        m_display = QStringLiteral("0.");
        m_fresh = false;
        return;
    }
    if (!m_display.contains(QLatin1Char('.'))) {
        m_display.append(QLatin1Char('.'));
    }
}

void DecoyCalculator::backspace() {
    // With one character or fewer, the display resets to a fresh "0". This branch leaves the code
    // buffer as it is, unlike a backspace that removes a character.
    if (m_display.size() < 2) {
        m_display = kZero;
        m_fresh = true;
        return;
    }
    m_display.chop(1);
    m_codeBuffer.clear();
}

void DecoyCalculator::calculate() {
    const QStringList parts = m_expression.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Without a pending operator, "=" leaves the display unchanged.
    if (parts.size() < 2) {
        return;
    }
    const double left = readNumber(parts.at(0));
    const QString &op = parts.at(1);
    const double right = readNumber(m_display);
    // An unrecognised operator leaves the right operand as the result.
    double result = right;
    if (op == QLatin1String("+")) {
        result = left + right;
    } else if (op == QLatin1String("-")) {
        result = left - right;
    } else if (op == QStringLiteral("×")) {
        result = left * right;
    } else if (op == QStringLiteral("÷")) {
        // Division by zero gives 0 rather than infinity.
        result = right == 0 ? 0 : left / right;
    }
    m_display = resultText(result);
    m_expression.clear();
    m_fresh = true;
}

double DecoyCalculator::readNumber(const QString &text) {
    // The texts shortestText() writes for values that are not finite read
    // back as those values.
    if (text == kInfinity) {
        return INFINITY;
    }
    if (text == kNegativeInfinity) {
        return -INFINITY;
    }
    if (text == kNotANumber) {
        return NAN;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0;
}

QString DecoyCalculator::shortestText(double value) {
    if (std::isnan(value)) {
        return kNotANumber;
    }
    if (std::isinf(value)) {
        return value > 0 ? kInfinity : kNegativeInfinity;
    }
    if (value == 0) {
        return kZero;  // also -0: the sign of zero means nothing on a calculator
    }
    const double magnitude = std::fabs(value);
    // Plain digits where a person reads them easily; beyond that the exponent
    // form keeps the display short.
    if (magnitude >= 1e-6 && magnitude < 1e21) {
        return charsText(value, std::chars_format::fixed);
    }
    return charsText(value, std::chars_format::scientific);
}

QString DecoyCalculator::resultText(double value) {
    if (!std::isfinite(value)) {
        return shortestText(value);
    }
    // Fractions are rounded to 8 decimals and trimmed. Example: 1/3 gives "0.33333333"; 2.5 gives
    // "2.50000000", trimmed to "2.5".
    if (value != std::trunc(value)) {
        QString text = QString::number(value, 'f', 8);
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
        // A tiny negative fraction rounds to "-0".
        return text == QLatin1String("-0") ? kZero : text;
    }
    // Whole numbers in the 64-bit range print with no exponent or point: 1e15 gives
    // "1000000000000000". Beyond that range, 1e24 goes to shortestText and gives "1e+24".
    if (value >= -kInt64Limit && value < kInt64Limit) {
        return QString::number(static_cast<qint64>(value));
    }
    return shortestText(value);
}

QString DecoyCalculator::keyForTyped(int qtKey, const QString &text) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QStringLiteral("=");
        case Qt::Key_Backspace:
            return QStringLiteral("⌫");
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            return QStringLiteral("C");
        case Qt::Key_F9:
            return QStringLiteral("+/-");
        default:
            break;
    }
    // Keys other than the named ones count only when they type exactly one character.
    if (text.size() != 1) {
        return QString();
    }
    const QChar typed = text.at(0);
    if (typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) {
        return QString(typed);
    }
    switch (typed.unicode()) {
        case '+':
        case '-':
        case '%':
        case '=':
        case '.':
            return QString(typed);
        // A comma counts as the decimal point.
        case ',':
            return QStringLiteral(".");
        case '*':
        case 'x':
        case 'X':
        case 0x00D7:  // ×
            return QStringLiteral("×");
        case '/':
        case 0x00F7:  // ÷
            return QStringLiteral("÷");
        case 'c':
        case 'C':
            return QStringLiteral("C");
        default:
            return QString();
    }
}

}  // namespace corvane
