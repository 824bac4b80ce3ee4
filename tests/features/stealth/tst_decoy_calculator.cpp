// The decoy calculator's rules as key sequences: what the display and the
// pending expression show afterwards and whether the secret number opened
// the application. Built from the calculator's own source without the
// application library, so the asan preset can run it on its own (the
// overflow rows would be undefined behaviour with a plain integer cast).
#include <QTest>

#include "features/stealth/models/decoy_calculator.h"

using corvane::DecoyCalculator;

// Each slot builds its own DecoyCalculator, so no state carries between rows or slots.
class DecoyCalculatorTest : public QObject {
    Q_OBJECT

private slots:
    // Each row presses its labels in order on a new calculator; expression is the pending "<left>
    // <operator> " text, empty when nothing is pending, and unlocks counts presses that returned
    // Outcome::Unlock.
    void keySequences_data() {
        QTest::addColumn<QString>("keys");  // labels separated by spaces
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("unlocks");

        // Typing numbers.
        QTest::newRow("starts at zero") << ""
                                        << "0"
                                        << "" << 0;
        QTest::newRow("digits") << "1 2 3"
                                << "123"
                                << "" << 0;
        // Leading zeros are replaced, so "0 0 7" shows "7", not "007".
        QTest::newRow("leading zeros") << "0 0 7"
                                       << "7"
                                       << "" << 0;
        // The display holds at most twelve characters; further digits are dropped without notice.
        QTest::newRow("twelve digits, the thirteenth is ignored") << "1 2 3 4 5 6 7 8 9 0 1 2 3"
                                                                  << "123456789012"
                                                                  << "" << 0;
        // "1." plus ten digits fills the twelve characters, so the final "2" is dropped.
        QTest::newRow("the point counts towards twelve") << "1 . 2 3 4 5 6 7 8 9 0 1 2"
                                                         << "1.2345678901"
                                                         << "" << 0;
        // A point on the initial "0" keeps the zero, giving "0.".
        QTest::newRow("point on a fresh display") << "."
                                                  << "0."
                                                  << "" << 0;
        QTest::newRow("point first") << ". 5"
                                     << "0.5"
                                     << "" << 0;
        QTest::newRow("second point ignored") << "1 . 2 . 3"
                                              << "1.23"
                                              << "" << 0;
        // After an operator the next key starts the right operand, so a point there gives "0."
        // while "12 + " waits in the expression.
        QTest::newRow("point starts the second operand") << "1 2 + ."
                                                         << "0."
                                                         << "12 + " << 0;
        // A result counts as fresh, so a point after "=" starts "0." instead of extending "6".
        QTest::newRow("point after a result starts anew") << "2 × 3 = . 5"
                                                          << "0.5"
                                                          << "" << 0;

        // Operations.
        QTest::newRow("pending operation") << "1 2 +"
                                           << "12"
                                           << "12 + " << 0;
        QTest::newRow("second operand") << "1 2 + 3"
                                        << "3"
                                        << "12 + " << 0;
        // 12 + 30 = 42; "=" empties the expression.
        QTest::newRow("sum") << "1 2 + 3 0 ="
                             << "42"
                             << "" << 0;
        // ". 5" enters 0.5, so 12 + 0.5 = 12.5.
        QTest::newRow("point operand") << "1 2 + . 5 ="
                                       << "12.5"
                                       << "" << 0;
        QTest::newRow("negative difference") << "3 - 1 0 ="
                                             << "-7"
                                             << "" << 0;
        QTest::newRow("product") << "2 × 3 ="
                                 << "6"
                                 << "" << 0;
        // Division by zero yields "0" rather than an error or infinity.
        QTest::newRow("division by zero") << "7 ÷ 0 ="
                                          << "0"
                                          << "" << 0;
        // Results are rounded to eight decimals: 1 ÷ 3 shows eight threes.
        QTest::newRow("eight decimals") << "1 ÷ 3 ="
                                        << "0.33333333"
                                        << "" << 0;
        // 2 ÷ 3 = 0.666666666… rounds up in the eighth place to 0.66666667.
        QTest::newRow("eighth decimal rounded") << "2 ÷ 3 ="
                                                << "0.66666667"
                                                << "" << 0;
        // In doubles 0.1 + 0.2 is 0.30000000000000004; after rounding to eight decimals the
        // trailing zeros are dropped and "0.3" remains.
        QTest::newRow("binary fractions tidied") << ". 1 + . 2 ="
                                                 << "0.3"
                                                 << "" << 0;
        // 0 − 0.0000000001 rounds to zero and shows as "0", not "-0".
        QTest::newRow("tiny negative result is zero") << "0 - . 0 0 0 0 0 0 0 0 0 1 ="
                                                      << "0"
                                                      << "" << 0;
        // Pressing × while + is pending does not compute 2 + 3 (which would lead to 20); the shown
        // 12 is 3 × 4, so the earlier operation is dropped.
        QTest::newRow("no chained evaluation") << "2 + 3 × 4 ="
                                               << "12"
                                               << "" << 0;
        // "=" with nothing pending leaves the display as it is.
        QTest::newRow("equals without operation") << "5 ="
                                                  << "5"
                                                  << "" << 0;
        // A digit after a result replaces it instead of being appended.
        QTest::newRow("result is fresh") << "2 × 3 = 4"
                                         << "4"
                                         << "" << 0;
        // The result 6 becomes the left operand: 6 + 1 = 7.
        QTest::newRow("result as left operand") << "2 × 3 = + 1 ="
                                                << "7"
                                                << "" << 0;

        // Functions.
        QTest::newRow("percent") << "5 0 %"
                                 << "0.5"
                                 << "" << 0;
        QTest::newRow("percent of a fraction") << "5 %"
                                               << "0.05"
                                               << "" << 0;
        QTest::newRow("sign") << "5 +/-"
                              << "-5"
                              << "" << 0;
        QTest::newRow("sign twice") << "5 +/- +/-"
                                    << "5"
                                    << "" << 0;
        // Changing the sign of zero keeps "0", never "-0".
        QTest::newRow("sign of zero") << "+/-"
                                      << "0"
                                      << "" << 0;
        // "0." with its sign changed gives "0": the trailing point goes and no minus appears.
        QTest::newRow("sign of zero point") << ". +/-"
                                            << "0"
                                            << "" << 0;
        // A trailing point is dropped when the sign changes, so "12." becomes "-12".
        QTest::newRow("sign keeps a whole number whole") << "1 2 . +/-"
                                                         << "-12"
                                                         << "" << 0;
        // C resets the display to "0" and drops the pending "12 + ".
        QTest::newRow("clear") << "1 2 + 3 C"
                               << "0"
                               << "" << 0;
        QTest::newRow("backspace") << "1 2 3 ⌫"
                                   << "12"
                                   << "" << 0;
        // Removing the only digit leaves "0", and a backspace on "0" changes nothing.
        QTest::newRow("backspace on one digit") << "5 ⌫"
                                                << "0"
                                                << "" << 0;
        QTest::newRow("backspace on zero") << "⌫"
                                           << "0"
                                           << "" << 0;
        // A label the calculator does not know is ignored without breaking the number being typed.
        QTest::newRow("unknown key ignored") << "1 ? 2"
                                             << "12"
                                             << "" << 0;

        // The secret number.
        QTest::newRow("unlock") << "8 6 4 2 ="
                                << "0"
                                << "" << 1;
        // C resets the typed code as well, so the digits after it are counted from scratch.
        QTest::newRow("unlock after a clear") << "1 2 C 8 6 4 2 ="
                                              << "0"
                                              << "" << 1;
        // The code still unlocks when typed as the right operand of a pending "5 +", and the
        // pending sum is dropped rather than computed.
        QTest::newRow("unlock as a second operand") << "5 + 8 6 4 2 ="
                                                    << "0"
                                                    << "" << 1;
        // Every complete code plus "=" unlocks again, so the count is two.
        QTest::newRow("unlock twice") << "8 6 4 2 = 8 6 4 2 ="
                                      << "0"
                                      << "" << 2;
        // An operator empties the code buffer, so "8642 + 1" is computed as 8643.
        QTest::newRow("code with an operation computes") << "8 6 4 2 + 1 ="
                                                         << "8643"
                                                         << "" << 0;
        // Backspace empties the code buffer, so only the final "2" is in it when "=" comes, even
        // though the display shows 8642.
        QTest::newRow("backspace breaks the code") << "8 6 4 2 ⌫ 2 ="
                                                   << "8642"
                                                   << "" << 0;
        // The buffer must equal the code exactly; an extra digit before or after it, as in the
        // next row, only computes.
        QTest::newRow("digit before the code") << "1 8 6 4 2 ="
                                               << "18642"
                                               << "" << 0;
        QTest::newRow("digit after the code") << "8 6 4 2 2 ="
                                              << "86422"
                                              << "" << 0;
        // A shorter sequence, or the code without "=", opens nothing.
        QTest::newRow("short code") << "8 6 4 ="
                                    << "864"
                                    << "" << 0;
        QTest::newRow("code without equals") << "8 6 4 2"
                                             << "8642"
                                             << "" << 0;
        // "=" without an operation changes nothing shown but still clears
        // the code: "8642" on the display does not open.
        QTest::newRow("equals clears the code") << "8 6 = 4 2 ="
                                                << "8642"
                                                << "" << 0;
        // A backspace that removes nothing (a lone digit becomes 0) leaves
        // the typed digits counting.
        QTest::newRow("backspace on a lone digit keeps the code") << "8 ⌫ 6 4 2 ="
                                                                  << "0"
                                                                  << "" << 1;

        // Beyond 64-bit integers and beyond doubles: written from the double.
        const QString twelveNines = QStringLiteral("9 9 9 9 9 9 9 9 9 9 9 9");
        // 999999999999 squared is about 1e24, far past the signed 64-bit limit near 9.22e18; the
        // result is written in exponent form with twelve significant digits.
        QTest::newRow("product beyond 64 bits") << twelveNines + " × " + twelveNines + " ="
                                                << "9.99999999998e+23"
                                                << "" << 0;
        // 999999999999 × 9999999 = 9999998999990000001, just past the signed 64-bit range; the
        // double nearest to it, 9999998999989999616, is written out digit by digit.
        QTest::newRow("just beyond 64 bits") << twelveNines + " × 9 9 9 9 9 9 9 ="
                                             << "9999998999989999616"
                                             << "" << 0;
        // The sign flip before × carries through, giving the same magnitude as a negative.
        QTest::newRow("largest negative product") << twelveNines + " +/- × " + twelveNines + " ="
                                                  << "-9.99999999998e+23"
                                                  << "" << 0;
        // Exact digits of the double nearest to 99998999999900001.
        QTest::newRow("within 64 bits") << twelveNines + " × 9 9 9 9 9 ="
                                        << "99998999999900000"
                                        << "" << 0;
        // "× =" with no second operand multiplies the display by itself; five squarings take 1e12
        // to about 1e24, 1e48, 1e96, 1e192 and 1e384, past the largest double near 1.8e308, so the
        // result is "Infinity".
        QTest::newRow("squared until infinite") << twelveNines + " × = × = × = × = × ="
                                                << "Infinity"
                                                << "" << 0;
        // Changing the sign of infinity gives "-Infinity".
        QTest::newRow("negative infinity") << twelveNines + " × = × = × = × = × = +/-"
                                           << "-Infinity"
                                           << "" << 0;
        // "- =" subtracts the display from itself, and infinity minus infinity is NaN.
        QTest::newRow("infinity minus infinity") << twelveNines + " × = × = × = × = × = - ="
                                                 << "NaN"
                                                 << "" << 0;
        // "%" divides infinity by 100 and adding 1 leaves it infinite.
        QTest::newRow("infinity stays infinite") << twelveNines + " × = × = × = × = × = % + 1 ="
                                                 << "Infinity"
                                                 << "" << 0;
        // C clears the infinite value so typing starts afresh.
        QTest::newRow("clear after infinity") << twelveNines + " × = × = × = × = × = C 4"
                                              << "4"
                                              << "" << 0;
    }

    // Keys are split on spaces with empty parts skipped, so an empty row presses nothing; only
    // Unlock outcomes are counted.
    void keySequences() {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(QString, expression);
        QFETCH(int, unlocks);

        DecoyCalculator calculator;
        int opened = 0;
        for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (calculator.press(key) == DecoyCalculator::Outcome::Unlock) {
                ++opened;
            }
        }
        QCOMPARE(calculator.display(), display);
        QCOMPARE(calculator.expression(), expression);
        QCOMPARE(opened, unlocks);
    }

    // The code buffer and the fresh flag between keys.
    void codeBufferAndFreshFlag() {
        DecoyCalculator calculator;
        QVERIFY(calculator.fresh());
        // Digits go both to the display and to the code buffer.
        calculator.press(QStringLiteral("8"));
        calculator.press(QStringLiteral("6"));
        QCOMPARE(calculator.codeBuffer(), QStringLiteral("86"));
        QVERIFY(!calculator.fresh());
        // An operator empties the code buffer and marks the display fresh for the next operand.
        calculator.press(QStringLiteral("+"));
        QCOMPARE(calculator.codeBuffer(), QString());
        QVERIFY(calculator.fresh());
        calculator.press(QStringLiteral("4"));
        calculator.press(QStringLiteral("2"));
        // Backspace takes "42" back to "4" and empties the code buffer, the same effect that
        // breaks the code in the keySequences row.
        calculator.press(QStringLiteral("⌫"));
        QCOMPARE(calculator.codeBuffer(), QString());
        QCOMPARE(calculator.display(), QStringLiteral("4"));
        // 86 + 4 = 90, and the result marks the display fresh again.
        calculator.press(QStringLiteral("="));
        QCOMPARE(calculator.display(), QStringLiteral("90"));
        QVERIFY(calculator.fresh());
    }

    // keyForTyped turns a Qt key code and its text into a button label, or an empty string for
    // keys the calculator does not use.
    void typedKeys_data() {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");

        QTest::newRow("digit") << int(Qt::Key_7) << "7"
                               << "7";
        // No keypad modifier is passed, so a keypad digit arrives as the same key code and text as
        // a main-row digit.
        QTest::newRow("keypad digit") << int(Qt::Key_0) << "0"
                                      << "0";
        QTest::newRow("plus") << int(Qt::Key_Plus) << "+"
                              << "+";
        QTest::newRow("minus") << int(Qt::Key_Minus) << "-"
                               << "-";
        // Both "*" and "x" map to the × button, and "/" to ÷.
        QTest::newRow("asterisk") << int(Qt::Key_Asterisk) << "*"
                                  << "×";
        QTest::newRow("x") << int(Qt::Key_X) << "x"
                           << "×";
        QTest::newRow("slash") << int(Qt::Key_Slash) << "/"
                               << "÷";
        QTest::newRow("percent") << int(Qt::Key_Percent) << "%"
                                 << "%";
        QTest::newRow("point") << int(Qt::Key_Period) << "."
                               << ".";
        // A comma also enters the decimal point.
        QTest::newRow("comma") << int(Qt::Key_Comma) << ","
                               << ".";
        QTest::newRow("equals") << int(Qt::Key_Equal) << "="
                                << "=";
        // Return and Enter both arrive with text "\r" and evaluate.
        QTest::newRow("return") << int(Qt::Key_Return) << "\r"
                                << "=";
        QTest::newRow("enter") << int(Qt::Key_Enter) << "\r"
                               << "=";
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b"
                                   << "⌫";
        // Escape, Delete and "c" all clear.
        QTest::newRow("escape") << int(Qt::Key_Escape) << "\x1b"
                                << "C";
        QTest::newRow("delete") << int(Qt::Key_Delete) << "\x7f"
                                << "C";
        QTest::newRow("c") << int(Qt::Key_C) << "c"
                           << "C";
        // F9 has no text, so the sign key is recognised by key code alone.
        QTest::newRow("F9") << int(Qt::Key_F9) << ""
                            << "+/-";
        QTest::newRow("letter") << int(Qt::Key_A) << "a"
                                << "";
        QTest::newRow("space") << int(Qt::Key_Space) << " "
                               << "";
        QTest::newRow("tab") << int(Qt::Key_Tab) << "\t"
                             << "";
        // Key_C with the control character "\x03" as text maps to nothing, while the same key code
        // with "c" clears, so the text decides here.
        QTest::newRow("control-c") << int(Qt::Key_C) << "\x03"
                                   << "";
    }

    void typedKeys() {
        QFETCH(int, qtKey);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QCOMPARE(DecoyCalculator::keyForTyped(qtKey, text), key);
    }
};

QTEST_GUILESS_MAIN(DecoyCalculatorTest)
#include "tst_decoy_calculator.moc"
