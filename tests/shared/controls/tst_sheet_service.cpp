/*
 * Tests SheetService, which shows one QML sheet, a source plus arguments, at a time for an owning
 * object and returns a task that resolves to an optional QVariant. A close with a real value gives
 * that value. Dismissal, a close with undefined or null, a destroyed owner, a missing owner or a
 * destroyed service all give nullopt. Each shown sheet has a serial, and close and dismiss with an
 * older serial are ignored. Sheets opened while one is showing wait in order, and a waiting sheet
 * whose owner goes is dropped.
 */
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "fixtures/await_task.h"
#include "shared/controls/sheet_service.h"

using namespace corvane;

namespace {

QVariantMap emailArguments() {
    QVariantMap arguments;
    arguments.insert(QStringLiteral("email"), QStringLiteral("user@example.com"));
    return arguments;
}

}  // namespace

class SheetServiceTest : public QObject {
    Q_OBJECT

private slots:
    // The hasResult column records whether the closing value counts as a result.
    void answers_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QVariant>("closedWith");
        QTest::addColumn<bool>("hasResult");
        QTest::newRow("closed with a value")
            << "close" << QVariant(QStringLiteral("bound")) << true;
        QTest::newRow("closed with false") << "close" << QVariant(false) << true;
        QTest::newRow("closed with an empty text") << "close" << QVariant(QString()) << true;
        // An invalid QVariant stands for undefined and gives no result, whereas false and an empty
        // string do count as results.
        QTest::newRow("closed without a value (undefined)") << "close" << QVariant() << false;
        QTest::newRow("closed with null") << "close" << QVariant::fromValue(nullptr) << false;
        QTest::newRow("dismissed (Escape, outside, dragged down)")
            << "dismiss" << QVariant() << false;
    }

    void answers() {
        QFETCH(QString, how);
        QFETCH(QVariant, closedWith);
        QFETCH(bool, hasResult);
        SheetService sheets;
        QObject screen;
        auto task =
            sheets.open(&screen, QUrl(QStringLiteral("qrc:/Corvane/Sheet.qml")), emailArguments());
        QVERIFY(sheets.isShowing());
        QCOMPARE(sheets.source(), QUrl(QStringLiteral("qrc:/Corvane/Sheet.qml")));
        QCOMPARE(sheets.arguments(), emailArguments());
        if (how == QLatin1String("close")) {
            sheets.close(sheets.serial(), closedWith);
        } else {
            sheets.dismiss(sheets.serial());
        }
        QVERIFY(!sheets.isShowing());
        // A closed sheet leaves no source behind, so nothing stays loaded.
        QCOMPARE(sheets.source(), QUrl());
        const std::optional<QVariant> result = test::await(std::move(task));
        QCOMPARE(result.has_value(), hasResult);
        if (hasResult) {
            QCOMPARE(*result, closedWith);
        }
    }

    void aModuleFileIsFoundInTheModule() {
        SheetService sheets;
        QObject screen;
        // A path relative to the module is resolved under qrc:/Corvane/; no arguments means an
        // empty map.
        auto task = sheets.open(&screen, QStringLiteral("features/profile/EmailSheet.qml"));
        QCOMPARE(sheets.source(),
                 QUrl(QStringLiteral("qrc:/Corvane/features/profile/EmailSheet.qml")));
        QVERIFY(sheets.arguments().isEmpty());
        sheets.dismiss(sheets.serial());
        QCOMPARE(test::await(std::move(task)), std::nullopt);
    }

    // The screen that opened the sheet closes first: the sheet goes with it,
    // its step learns "none", and a late close from the sheet does nothing.
    void aClosedScreenClosesItsSheet() {
        SheetService sheets;
        auto screen = std::make_unique<QObject>();
        auto task = sheets.open(screen.get(), QUrl(QStringLiteral("qrc:/Corvane/Sheet.qml")));
        const int serial = sheets.serial();
        QSignalSpy changed(&sheets, &SheetService::currentChanged);
        screen.reset();
        QVERIFY(!sheets.isShowing());
        // Exactly one change signal is emitted for the owner's destruction.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(test::await(std::move(task)), std::nullopt);
        // The serial is stale by now, so the late close is ignored.
        sheets.close(serial, true);
        QVERIFY(!sheets.isShowing());
    }

    void noOwnerAnswersAtOnce() {
        SheetService sheets;
        // Without an owner nothing is shown, and the task already holds nullopt.
        auto task = sheets.open(nullptr, QUrl(QStringLiteral("qrc:/Corvane/Sheet.qml")));
        QVERIFY(!sheets.isShowing());
        QCOMPARE(test::await(std::move(task)), std::nullopt);
    }

    // One sheet at a time; a waiting sheet of a closed screen never shows;
    // an answer meant for an earlier sheet does not close the next one.
    void oneAtATimeAndStaleAnswersIgnored() {
        SheetService sheets;
        QObject first;
        auto waitingScreen = std::make_unique<QObject>();
        QObject third;
        const QUrl a(QStringLiteral("qrc:/Corvane/A.qml"));
        const QUrl b(QStringLiteral("qrc:/Corvane/B.qml"));
        const QUrl c(QStringLiteral("qrc:/Corvane/C.qml"));
        auto taskA = sheets.open(&first, a);
        auto taskB = sheets.open(waitingScreen.get(), b);
        auto taskC = sheets.open(&third, c, emailArguments());
        QCOMPARE(sheets.source(), a);
        // The queued count leaves out the sheet being shown: B and C are waiting.
        QCOMPARE(sheets.queued(), 2);
        const int firstSerial = sheets.serial();
        waitingScreen.reset();
        // Removing B from the queue leaves A on screen.
        QCOMPARE(sheets.queued(), 1);
        QCOMPARE(sheets.source(), a);
        sheets.close(firstSerial, 1);
        // B's owner is gone, so C follows A directly, with its own arguments.
        QCOMPARE(sheets.source(), c);
        QCOMPARE(sheets.arguments(), emailArguments());
        QVERIFY(sheets.serial() != firstSerial);
        sheets.close(firstSerial, 2);  // the first sheet's late answer
        // A dismiss carrying the stale serial is ignored as well.
        sheets.dismiss(firstSerial);
        QVERIFY(sheets.isShowing());
        sheets.close(sheets.serial(), 3);
        QVERIFY(!sheets.isShowing());
        QCOMPARE(test::await(std::move(taskA)), std::optional<QVariant>(1));
        QCOMPARE(test::await(std::move(taskB)), std::nullopt);
        QCOMPARE(test::await(std::move(taskC)), std::optional<QVariant>(3));
    }

    // The window goes while sheets are open or waiting: every step learns
    // "none" instead of waiting for ever.
    void serviceGoneAnswersNone() {
        auto sheets = std::make_unique<SheetService>();
        QObject screen;
        auto shown = sheets->open(&screen, QUrl(QStringLiteral("qrc:/Corvane/A.qml")));
        auto waiting = sheets->open(&screen, QUrl(QStringLiteral("qrc:/Corvane/B.qml")));
        // Destroying the service resolves both the shown sheet and the waiting one.
        sheets.reset();
        QCOMPARE(test::await(std::move(shown)), std::nullopt);
        QCOMPARE(test::await(std::move(waiting)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(SheetServiceTest)
#include "tst_sheet_service.moc"
