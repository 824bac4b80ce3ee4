// The stealth-mode screen's view-model against a fake stealth component:
// the status asked on opening, the confirmation before switching on, the
// calls made (or not) for each answer, failures as snack bars; the
// platform without a component; and the decoy calculator's way in.
#include <QSignalSpy>
#include <QTest>

#include "app.h"
#include "core/container/provider_container.h"
#include "core/router/router.h"
#include "features/stealth/screens/decoy_calculator_view_model.h"
#include "features/stealth/screens/stealth_mode_view_model.h"
#include "features/stealth/services/stealth_channel.h"
#include "fixtures/await_task.h"
#include "fixtures/fake_stealth_channel.h"
#include "fixtures/test_support.h"
#include "shared/controls/dialog_service.h"
#include "shared/controls/snack_bar_service.h"

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// How the user answers the confirmation dialog.
enum class Answer { Accept, Cancel, CloseScreen };

// The application around the screen: a container with the fake component
// (or the platform's own channel), the real dialog and snack bar queues,
// and a router.
struct Stealth {
    // Declared first so it exists before app, which is built from its address; members are
    // initialised in declaration order.
    ProviderContainer container;
    CorvaneVpnApp app{&container};
    // Created with the fixture; the test sets its status, failures and delay and reads its calls.
    std::shared_ptr<test::FakeStealthChannel> channel =
        std::make_shared<test::FakeStealthChannel>();

    // With fakeChannel false the container keeps its own stealthChannelProvider, as
    // platformWithoutComponent requires.
    explicit Stealth(bool fakeChannel = true) {
        if (fakeChannel) {
            container.overrideWithValue(stealthChannelProvider,
                                        std::shared_ptr<StealthChannel>(channel));
        }
        // The second Router argument is the signed-in flag, as calculatorWayIn passes it.
        app.setRouter(std::make_shared<Router>(QStringLiteral("/stealth"), true, true));
    }

    // setApp starts the status query at once, so the screen is busy on return; a unique_ptr lets a
    // test destroy the screen mid-dialog.
    std::unique_ptr<StealthModeViewModel> open() {
        auto viewModel = std::make_unique<StealthModeViewModel>();
        viewModel->setApp(&app);
        return viewModel;
    }

    DialogService &dialogs() { return *container.read(dialogServiceProvider); }
    SnackBarService &snacks() { return *container.read(snackBarServiceProvider); }
};

}  // namespace

class StealthViewModelsTest : public QObject {
    Q_OBJECT

private slots:
    // status fills the channel's answer to isEnabled, and failure makes that call fail.
    void statusOnOpening_data() {
        QTest::addColumn<QVariant>("status");  // invalid: no answer
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("on") << QVariant(true) << QString() << true;
        QTest::newRow("off") << QVariant(false) << QString() << false;
        QTest::newRow("no answer counts as off") << QVariant() << QString() << false;
        // A failing status query shows off and raises no snack bar, even with status true.
        QTest::newRow("failure is silent") << QVariant(true) << "component crashed" << false;
    }

    void statusOnOpening() {
        QFETCH(QVariant, status);
        QFETCH(QString, failure);
        QFETCH(bool, enabled);

        Stealth stealth;
        stealth.channel->status =
            status.isValid() ? std::optional<bool>(status.toBool()) : std::nullopt;
        stealth.channel->statusFailure = failure;
        // The delay keeps the call pending long enough to see the screen busy and off before it
        // ends.
        stealth.channel->delay = 20ms;
        auto screen = stealth.open();
        QVERIFY(screen->isBusy());
        QVERIFY(!screen->isEnabled());
        // QTRY_VERIFY keeps processing events until the query finishes or the timeout passes.
        QTRY_VERIFY(!screen->isBusy());
        QCOMPARE(screen->isEnabled(), enabled);
        // Opening asks only for the status, exactly once.
        QCOMPARE(stealth.channel->calls, QStringList{"isEnabled"});
        QVERIFY(!stealth.snacks().isShowing());
        QVERIFY(!stealth.dialogs().isShowing());
    }

    // Switching on asks first; only "Enable" reaches the component.
    void switchingOnAsksFirst_data() {
        // The answer is stored as an int so the column needs no meta-type registration for Answer.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("enable") << int(Answer::Accept) << QStringList{"isEnabled", "enable"}
                                << true;
        QTest::newRow("cancel or dismiss")
            << int(Answer::Cancel) << QStringList{"isEnabled"} << false;
        QTest::newRow("screen closed while asking")
            << int(Answer::CloseScreen) << QStringList{"isEnabled"} << false;
    }

    void switchingOnAsksFirst() {
        QFETCH(int, answer);
        QFETCH(QStringList, calls);
        QFETCH(bool, enabled);

        Stealth stealth;
        auto screen = stealth.open();
        QTRY_VERIFY(!screen->isBusy());
        // Turning on while off opens the confirmation dialog first.
        screen->toggle();
        QTRY_VERIFY(stealth.dialogs().isShowing());
        QCOMPARE(stealth.dialogs().title(), QStringLiteral("⚠️ Enable Stealth Mode?"));
        QCOMPARE(stealth.dialogs().text(),
                 QStringLiteral("The app icon will disappear from the menu.\n\n"
                                "To open the app, dial in the phone dialer:\n\n"
                                "      *#*#7305#*#*\n\n"
                                "Remember this code!"));
        QCOMPARE(stealth.dialogs().acceptLabel(), QStringLiteral("Enable"));
        QCOMPARE(stealth.dialogs().dismissLabel(), QStringLiteral("Cancel"));
        QVERIFY(!stealth.dialogs().isDestructive());
        // Nothing happens before the answer, and a second flip asks nothing.
        QVERIFY(!screen->isBusy());
        // The dialog serial identifies the open dialog; an unchanged serial after the second
        // toggle shows no new dialog was raised.
        const int asked = stealth.dialogs().serial();
        screen->toggle();
        // Runs pending events so a stray call from the second toggle would show in the call list.
        test::drainEvents();
        QCOMPARE(stealth.channel->calls, QStringList{"isEnabled"});
        QCOMPARE(stealth.dialogs().serial(), asked);

        // From here the spy records every busyChanged, to check that busy toggles only for an
        // accepted switch.
        QSignalSpy busy(screen.get(), &StealthModeViewModel::busyChanged);
        // accept and dismiss take the serial of the dialog they answer.
        const int serial = stealth.dialogs().serial();
        switch (Answer(answer)) {
            case Answer::Accept:
                stealth.dialogs().accept(serial);
                break;
            case Answer::Cancel:
                // The Cancel button, Escape and a click outside all dismiss.
                stealth.dialogs().dismiss(serial);
                break;
            case Answer::CloseScreen:
                // Destroying the screen while the dialog is open must leave the component
                // untouched: the call list stays at the status query.
                screen.reset();
                break;
        }
        QTRY_VERIFY(!stealth.dialogs().isShowing());
        // The asking screen resumes from the event loop; with the component
        // answering at once, its call (if any) is over once that has run.
        test::drainEvents();
        QCOMPARE(stealth.channel->calls, calls);
        QVERIFY(!stealth.snacks().isShowing());
        // The screen is gone in the CloseScreen row, so only the other rows check its state.
        if (screen) {
            QCOMPARE(screen->isEnabled(), enabled);
            QVERIFY(!screen->isBusy());
            // Busy for the call only: on and off again.
            QCOMPARE(busy.size(), Answer(answer) == Answer::Accept ? 2 : 0);
        }
    }

    // Switching off does not ask.
    void switchingOff() {
        Stealth stealth;
        // Starts on, with a delay so the disable call is seen in progress.
        stealth.channel->status = true;
        stealth.channel->delay = 20ms;
        auto screen = stealth.open();
        QTRY_VERIFY(!screen->isBusy());
        QVERIFY(screen->isEnabled());
        screen->toggle();
        // Turning off calls the component at once and shows no dialog.
        QVERIFY(screen->isBusy());
        QVERIFY(!stealth.dialogs().isShowing());
        // Ignored while the component is asked.
        screen->toggle();
        QTRY_VERIFY(!screen->isBusy());
        QVERIFY(!screen->isEnabled());
        // The ignored second toggle added no call.
        QCOMPARE(stealth.channel->calls, (QStringList{"isEnabled", "disable"}));
        QVERIFY(!stealth.dialogs().isShowing());
    }

    // A refused switch keeps the old state and says why.
    void failedSwitch_data() {
        QTest::addColumn<bool>("startsOn");
        QTest::addColumn<QString>("call");

        QTest::newRow("on") << false << "enable";
        QTest::newRow("off") << true << "disable";
    }

    // The switchFailure text appears unchanged in a failure snack bar, and the switch keeps its
    // previous state.
    void failedSwitch() {
        QFETCH(bool, startsOn);
        QFETCH(QString, call);

        Stealth stealth;
        stealth.channel->status = startsOn;
        stealth.channel->switchFailure = QStringLiteral("PlatformException(denied)");
        auto screen = stealth.open();
        QTRY_VERIFY(!screen->isBusy());
        screen->toggle();
        // Only switching on needs the dialog accepted before the component is called.
        if (!startsOn) {
            QTRY_VERIFY(stealth.dialogs().isShowing());
            stealth.dialogs().accept(stealth.dialogs().serial());
        }
        QTRY_VERIFY(stealth.snacks().isShowing());
        QCOMPARE(stealth.snacks().text(), QStringLiteral("PlatformException(denied)"));
        QCOMPARE(stealth.snacks().kindName(), QStringLiteral("failure"));
        QCOMPARE(screen->isEnabled(), startsOn);
        QVERIFY(!screen->isBusy());
        QCOMPARE(stealth.channel->calls, (QStringList{"isEnabled", call}));
    }

    // This platform has no stealth component: the switch shows off, and
    // switching on (once confirmed) fails with the one fixed text.
    void platformWithoutComponent() {
        // Without an override the container supplies its own channel.
        Stealth stealth(false);
        auto screen = stealth.open();
        QTRY_VERIFY(!screen->isBusy());
        QVERIFY(!screen->isEnabled());
        QVERIFY(!stealth.snacks().isShowing());
        screen->toggle();
        QTRY_VERIFY(stealth.dialogs().isShowing());
        stealth.dialogs().accept(stealth.dialogs().serial());
        QTRY_VERIFY(stealth.snacks().isShowing());
        // The enable failure is shown with unavailableStealthText.
        QCOMPARE(stealth.snacks().text(), unavailableStealthText());
        QVERIFY(!screen->isEnabled());
        QVERIFY(!screen->isBusy());

        // Each of this channel's three calls raises that same text, compared through
        // test::raisedText.
        UnavailableStealthChannel channel;
        QCOMPARE(test::raisedText([&] { test::await(channel.isEnabled()); }),
                 unavailableStealthText());
        QCOMPARE(test::raisedText([&] { test::await(channel.enable()); }),
                 unavailableStealthText());
        QCOMPARE(test::raisedText([&] { test::await(channel.disable()); }),
                 unavailableStealthText());
    }

    // The screen offers four feature rows as maps with title, icon and color; row 1 is checked for
    // its values.
    void featureRowsFollowTheLanguage() {
        Stealth stealth;
        auto screen = stealth.open();
        const QVariantList rows = screen->features();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(1).toMap().value("title").toString(), QStringLiteral("Secret code"));
        QCOMPARE(rows.at(1).toMap().value("icon").toString(), QStringLiteral("dialpad"));
        QCOMPARE(rows.at(1).toMap().value("color").value<QColor>(), QColor(0x4A, 0x90, 0xE2));
        QSignalSpy changed(screen.get(), &StealthModeViewModel::featuresChanged);
        // A language change emits featuresChanged exactly once.
        stealth.app.setLanguage(QStringLiteral("ru"));
        QCOMPARE(changed.size(), 1);
    }

    // The secret number and "=" go home; the router's rules decide where
    // that lands.
    void calculatorWayIn_data() {
        // Keys are typed characters, not button labels, so they go through pressTyped and its key
        // mapping.
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("location");

        QTest::newRow("signed in") << true << "8642="
                                   << "/home";
        QTest::newRow("a near miss stays") << true << "8642+1="
                                           << "/calculator";
        // '\r' with Key_Return acts as "=", so the code typed on the keyboard also goes home.
        QTest::newRow("typed on the keyboard") << true << "8642\r"
                                               << "/home";
    }

    void calculatorWayIn() {
        QFETCH(bool, signedIn);
        QFETCH(QString, keys);
        QFETCH(QString, location);

        ProviderContainer container;
        CorvaneVpnApp app(&container);
        // Starts at "/calculator" with signedIn taken from the row.
        app.setRouter(std::make_shared<Router>(QStringLiteral("/calculator"), signedIn, true));
        QCOMPARE(app.router()->location(), QStringLiteral("/calculator"));
        DecoyCalculatorViewModel calculator;
        calculator.setApp(&app);
        QSignalSpy changed(&calculator, &DecoyCalculatorViewModel::stateChanged);
        // Every character but '\r' is passed with key code 0, so its text alone selects the key;
        // each must be accepted.
        for (const QChar typed : keys) {
            const int qtKey = typed == QLatin1Char('\r') ? int(Qt::Key_Return) : 0;
            QVERIFY(calculator.pressTyped(qtKey, QString(typed)));
        }
        // A letter is not a calculator key, so pressTyped returns false.
        QVERIFY(!calculator.pressTyped(Qt::Key_A, QStringLiteral("a")));
        QVERIFY(changed.size() > 0);
        // Only the unlocking sequence moves the router off "/calculator".
        QCOMPARE(app.router()->location(), location);
    }
};

QTEST_MAIN(StealthViewModelsTest)
#include "tst_stealth_view_models.moc"
