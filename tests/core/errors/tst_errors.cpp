/*
 * Pins down the display texts of the error types. Each text starts with a fixed kind label. A
 * TimeoutError with a limit also shows that limit in H:MM:SS.micro form, and FileSystemError
 * appends the path in quotes. A data-driven test checks formatDurationText on its own, and what()
 * is checked to hold the same text as UTF-8. errorDisplayText is checked for a plain
 * std::exception, an exception_ptr to one of these errors, a null exception_ptr, and an
 * exception_ptr to a non-exception value.
 */
#include <QTest>
#include <chrono>
#include <stdexcept>

#include "core/errors/errors.h"

using namespace corvane;
using namespace std::chrono_literals;

class ErrorsTest : public QObject {
    Q_OBJECT

private slots:
    void displayTexts() {
        QCOMPARE(StateError("No available VPN regions").displayText(),
                 QStringLiteral("Bad state: No available VPN regions"));
        QCOMPARE(FormatError("bad").displayText(), QStringLiteral("FormatException: bad"));
        QCOMPARE(TimeoutError(10s).displayText(),
                 QStringLiteral("TimeoutException after 0:00:10.000000: Future not completed"));
        QCOMPARE(TimeoutError::withoutLimit("late").displayText(),
                 QStringLiteral("TimeoutException: late"));
        QCOMPARE(FileSystemError("Cannot find the core", "C:/app/sing-box.exe").displayText(),
                 QStringLiteral("FileSystemException: Cannot find the core, path = "
                                "'C:/app/sing-box.exe'"));
    }

    void durationText_data() {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "0:00:00.000000";
        QTest::newRow("250 ms") << qint64(250000) << "0:00:00.250000";
        QTest::newRow("2 s") << qint64(2000000) << "0:00:02.000000";
        // 5400000000 µs is 5400 s, that is 90 minutes, so hours read 1 and minutes 30.
        QTest::newRow("90 min") << qint64(5400000000LL) << "1:30:00.000000";
        // 108000000001 µs is 108000 s plus 1 µs: hours are not wrapped at 24 or zero-padded, and
        // the single microsecond shows in the sixth decimal.
        QTest::newRow("30 h") << qint64(108000000001LL) << "30:00:00.000001";
    }

    void durationText() {
        QFETCH(qint64, micros);
        QFETCH(QString, expected);
        QCOMPARE(formatDurationText(std::chrono::microseconds(micros)), expected);
    }

    void whatMatchesDisplayText() {
        // A non-ASCII message checks that what() carries UTF-8 bytes, decoded back here with
        // fromUtf8.
        const StateError error("Привет");
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Bad state: Привет"));
    }

    void displayTextOfAnyError() {
        QCOMPARE(errorDisplayText(std::runtime_error("plain")), QStringLiteral("plain"));
        QCOMPARE(errorDisplayText(std::make_exception_ptr(FormatError("x"))),
                 QStringLiteral("FormatException: x"));
        // A null exception_ptr gives a null QString, not a fallback text.
        QCOMPARE(errorDisplayText(std::exception_ptr()), QString());
        // An int is not a std::exception, so it gets the generic fallback text.
        QCOMPARE(errorDisplayText(std::make_exception_ptr(42)), QStringLiteral("Unknown error"));
    }
};

QTEST_GUILESS_MAIN(ErrorsTest)
#include "tst_errors.moc"
