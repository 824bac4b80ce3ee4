/*
 * Tests DialogService, which shows one dialog at a time for an owning screen object and returns a
 * task that test::await turns into the answer. Each shown dialog has a serial, and accept and
 * dismiss take that serial, so an answer carrying an old serial changes nothing. Requests from
 * further screens wait in order behind the shown one. Destroying an owner removes its dialog,
 * whether shown or waiting, and resolves its task as Gone. The service is driven directly, without
 * QML, so the tests run GUI-less.
 */
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "fixtures/await_task.h"
#include "shared/controls/dialog_service.h"

using namespace corvane;

namespace {

// A destructive confirmation that several tests share; where they must tell dialogs apart, they
// change only its title.
DialogService::Request deleteKey() {
    DialogService::Request request;
    request.title = QStringLiteral("Delete key?");
    request.text = QStringLiteral("Key “Home” will be removed from this device.");
    request.acceptLabel = QStringLiteral("Delete");
    request.dismissLabel = QStringLiteral("Cancel");
    request.destructive = true;
    return request;
}

}  // namespace

class DialogServiceTest : public QObject {
    Q_OBJECT

private slots:
    // The expected answer is stored as an int so that the enum value can travel through a QTest
    // data column.
    void confirmAnswers_data() {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("expected");
        QTest::newRow("accepted") << true << int(DialogAnswer::Accepted);
        QTest::newRow("dismissed (button, Escape or outside)")
            << false << int(DialogAnswer::Dismissed);
    }

    void confirmAnswers() {
        QFETCH(bool, accept);
        QFETCH(int, expected);
        DialogService dialogs;
        QObject screen;
        // The task is awaited only after the answer is given, so the service must keep the answer
        // until it is read.
        auto task = dialogs.confirm(&screen, deleteKey());
        QVERIFY(dialogs.isShowing());
        QCOMPARE(dialogs.title(), QStringLiteral("Delete key?"));
        QVERIFY(dialogs.isDestructive());
        QCOMPARE(dialogs.kind(), QStringLiteral("confirm"));
        if (accept) {
            dialogs.accept(dialogs.serial());
        } else {
            dialogs.dismiss(dialogs.serial());
        }
        QVERIFY(!dialogs.isShowing());
        // The answer is cast to int to match the int column.
        QCOMPARE(int(test::await(std::move(task))), expected);
    }

    void promptGivesTheText() {
        DialogService dialogs;
        QObject screen;
        DialogService::Request rename;
        rename.title = QStringLiteral("Rename");
        rename.fieldLabel = QStringLiteral("Name");
        rename.initialText = QStringLiteral("Home");
        auto task = dialogs.prompt(&screen, rename);
        QCOMPARE(dialogs.kind(), QStringLiteral("prompt"));
        QCOMPARE(dialogs.initialText(), QStringLiteral("Home"));
        // The second argument is the text typed into the field, and it comes back in the answer
        // next to Accepted.
        dialogs.accept(dialogs.serial(), QStringLiteral("Office"));
        const auto answer = test::await(std::move(task));
        QCOMPARE(answer.answer, DialogAnswer::Accepted);
        QCOMPARE(answer.text, QStringLiteral("Office"));
    }

    // The screen closes while its dialog is open: the dialog goes and the
    // step that awaited it learns so.
    void aClosedScreenClosesItsDialog() {
        DialogService dialogs;
        auto screen = std::make_unique<QObject>();
        auto task = dialogs.confirm(screen.get(), deleteKey());
        const int serial = dialogs.serial();
        // Destroying the owner must close its dialog at once, before any button is pressed.
        screen.reset();
        QVERIFY(!dialogs.isShowing());
        QCOMPARE(test::await(std::move(task)), DialogAnswer::Gone);
        dialogs.accept(serial);  // a late click answers nothing
        QVERIFY(!dialogs.isShowing());
    }

    void oneAtATimeAndStaleAnswersIgnored() {
        DialogService dialogs;
        QObject first;
        auto waitingScreen = std::make_unique<QObject>();
        QObject third;
        auto a = dialogs.confirm(&first, deleteKey());
        DialogService::Request second = deleteKey();
        second.title = QStringLiteral("Second");
        auto b = dialogs.confirm(waitingScreen.get(), second);
        DialogService::Request last = deleteKey();
        last.title = QStringLiteral("Third");
        auto c = dialogs.confirm(&third, last);
        QCOMPARE(dialogs.title(), QStringLiteral("Delete key?"));
        const int firstSerial = dialogs.serial();
        waitingScreen.reset();  // a waiting dialog of a closed screen never shows
        // Dismissing the shown dialog brings up the next one in the queue. The second's owner is
        // already gone, so "Third" follows directly.
        dialogs.dismiss(firstSerial);
        QCOMPARE(dialogs.title(), QStringLiteral("Third"));
        dialogs.accept(firstSerial);  // the first dialog's late answer
        // The answer with the stale serial left "Third" on screen.
        QVERIFY(dialogs.isShowing());
        dialogs.accept(dialogs.serial());
        // Each task holds the answer its own dialog got: the first was dismissed, the second never
        // showed, and the third was accepted.
        QCOMPARE(test::await(std::move(a)), DialogAnswer::Dismissed);
        QCOMPARE(test::await(std::move(b)), DialogAnswer::Gone);
        QCOMPARE(test::await(std::move(c)), DialogAnswer::Accepted);
    }
};

QTEST_GUILESS_MAIN(DialogServiceTest)
#include "tst_dialog_service.moc"
