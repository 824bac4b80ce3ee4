/*
 * Tests SnackBarService, which queues messages and shows them one at a time in the order posted,
 * each for the duration given in milliseconds, before moving on. dismiss and replace cut the
 * current message short, and triggerAction runs the current message's action and hides it. Each
 * message shown gets a new serial, even when its text repeats, and currentChanged fires when the
 * shown message changes.
 */
#include <QSignalSpy>
#include <QTest>

#include "shared/controls/snack_bar_service.h"

using namespace corvane;

class SnackBarServiceTest : public QObject {
    Q_OBJECT

private slots:
    void showsOneAtATimeInOrder() {
        SnackBarService bars;
        // The 60 ms durations are short enough for QTRY_COMPARE to see the queue advance within
        // its wait.
        bars.post({QStringLiteral("first"), SnackBarMessage::Kind::Failure, 60});
        bars.post({QStringLiteral("second"), SnackBarMessage::Kind::Success, 60});
        bars.information(QStringLiteral("third"));
        QVERIFY(bars.isShowing());
        QCOMPARE(bars.text(), QStringLiteral("first"));
        QCOMPARE(bars.kindName(), QStringLiteral("failure"));
        // The queued count leaves out the message on screen.
        QCOMPARE(bars.queued(), 2);
        QTRY_COMPARE(bars.text(), QStringLiteral("second"));
        QCOMPARE(bars.kindName(), QStringLiteral("success"));
        QTRY_COMPARE(bars.text(), QStringLiteral("third"));
        QCOMPARE(bars.kindName(), QStringLiteral("information"));
        QCOMPARE(bars.queued(), 0);
    }

    // Measured against another bar's far shorter message: the long one is
    // still up when the short one has gone, however slowly time passes here.
    void eachStaysForItsDuration() {
        SnackBarService longer;
        SnackBarService shorter;
        // 60 000 ms against 20 ms: the short one expires long before the long one could.
        longer.post({QStringLiteral("long"), SnackBarMessage::Kind::Neutral, 60'000});
        shorter.post({QStringLiteral("short"), SnackBarMessage::Kind::Neutral, 20});
        QVERIFY(shorter.isShowing());
        QTRY_VERIFY(!shorter.isShowing());
        QCOMPARE(shorter.text(), QString());
        QVERIFY(longer.isShowing());
        QCOMPARE(longer.text(), QStringLiteral("long"));
        longer.dismiss();
        QVERIFY(!longer.isShowing());
        QCOMPARE(longer.text(), QString());
    }

    void dismissShowsTheNext() {
        SnackBarService bars;
        QSignalSpy changed(&bars, &SnackBarService::currentChanged);
        bars.failure(QStringLiteral("a"));
        bars.failure(QStringLiteral("a"));
        const int first = bars.serial();
        bars.dismiss();
        QCOMPARE(bars.text(), QStringLiteral("a"));
        QVERIFY(bars.serial() > first);  // the same text again is a new message
        bars.dismiss();
        QVERIFY(!bars.isShowing());
        // Three changes: the first "a" shown, the second shown after the first dismiss, and
        // nothing shown after the second dismiss. The second post, made while the first was
        // showing, only queued.
        QCOMPARE(changed.count(), 3);
    }

    void replaceHidesTheCurrentAtOnce() {
        SnackBarService bars;
        bars.information(QStringLiteral("old"));
        bars.information(QStringLiteral("waiting"));
        // replace takes the place of the current message at once and leaves the waiting one queued
        // behind it.
        bars.replace({QStringLiteral("now"), SnackBarMessage::Kind::Failure});
        QCOMPARE(bars.text(), QStringLiteral("now"));
        bars.dismiss();
        QCOMPARE(bars.text(), QStringLiteral("waiting"));
    }

    void theActionRunsOnceAndHides() {
        SnackBarService bars;
        int runs = 0;
        SnackBarMessage message{QStringLiteral("Copied"), SnackBarMessage::Kind::Success};
        message.actionLabel = QStringLiteral("Undo");
        message.closable = true;
        // The action posts a message of its own, which is what shows once the action has run.
        message.action = [&runs, &bars] {
            ++runs;
            bars.information(QStringLiteral("undone"));
        };
        bars.post(message);
        QCOMPARE(bars.actionLabel(), QStringLiteral("Undo"));
        QVERIFY(bars.isClosable());
        bars.triggerAction();
        QCOMPARE(runs, 1);
        // The message posted by the action is shown after the current one is hidden.
        QCOMPARE(bars.text(), QStringLiteral("undone"));
        bars.triggerAction();  // a message without an action only hides
        QCOMPARE(runs, 1);
        QVERIFY(!bars.isShowing());
    }
};

QTEST_GUILESS_MAIN(SnackBarServiceTest)
#include "tst_snack_bar_service.moc"
