#pragma once

#include <QString>

namespace corvane {

// The decoy pocket calculator: a working four-function calculator that
// leads into the application only when the secret number is typed and "="
// pressed. Pure state and rules, no Qt Quick; the screen's view-model feeds
// it key labels and follows the display.
//
// Keys are their labels: "C", "+/-", "%", "÷", "×", "-", "+", "0"..."9",
// ".", "⌫", "=". Anything else is ignored. Only one pending operation is
// kept: an operator after a second number replaces the pending one (no
// chained evaluation), as on the simple calculators this one imitates.
//
// Numbers never fail: a display that does not read as a number counts as 0.
// Results too large for 64-bit integers, or not finite, are written from the
// double itself ("1e+24", "Infinity").
class DecoyCalculator {
public:
    // What a key press asks of the screen.
    enum class Outcome {
        None,
        Unlock,  // the secret number and "=": open the application
    };

    // The secret number, compared with the digits typed since the last
    // clear, operator, "=" or backspace that removed something.
    static constexpr const char *kUnlockCode = "8642";
    // A display of this many characters takes no more digits.
    static constexpr int kMaxDisplayLength = 12;

    DecoyCalculator() = default;

    Outcome press(const QString &key);

    // The number being typed or the last result.
    const QString &display() const { return m_display; }
    // The pending left operand and operator ("12 + "), or empty.
    const QString &expression() const { return m_expression; }
    // The next digit starts a new number.
    bool fresh() const { return m_fresh; }
    // The digits typed since the last clear, operator, "=" or removing
    // backspace.
    const QString &codeBuffer() const { return m_codeBuffer; }

    // The display's text read as a number: 0 when it does not parse.
    static double readNumber(const QString &text);
    // A number in its shortest decimal form ("5", "0.5", "-12.25"); very
    // large or very small magnitudes in exponent form; never "-0".
    static QString shortestText(double value);
    // A calculation's result: a whole number as an integer, a fraction with
    // at most 8 decimals (trailing zeros dropped).
    static QString resultText(double value);
    // The calculator key a typed key stands for (Qt::Key and its text), or
    // an empty text: digits, + - * / x %, "." or ",", Enter and "=",
    // Backspace, Escape / Delete / "c", F9 for the sign.
    static QString keyForTyped(int qtKey, const QString &text);

private:
    void clear();
    void typeDigit(QChar digit);
    void typeOperator(const QString &op);
    void typePoint();
    void backspace();
    void calculate();

    QString m_display = QStringLiteral("0");
    QString m_expression;
    bool m_fresh = true;
    QString m_codeBuffer;
};

}  // namespace corvane
