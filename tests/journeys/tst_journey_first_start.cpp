// The first minutes with the application, in its real window: a first start
// goes through onboarding to sign-in, however "Skip" is pressed, and stays
// past onboarding from then on; a returning signed-in user goes straight
// home.

#include <QAccessible>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "fixtures/journey.h"

using namespace corvane::test;

namespace {

enum class Press { Mouse, Keyboard, ScreenReader };

// Tab through the window until the item named objectName has the keyboard
// focus; false when a whole round does not reach it.
bool tabTo(Journey &journey, const QString &objectName) {
    // Focus is checked before each press, so an item that already has focus costs no key. The
    // search stops after 32 presses without a match.
    for (int presses = 0; presses < 32; ++presses) {
        QQuickItem *focused = journey.window()->activeFocusItem();
        if (focused != nullptr && focused->objectName() == objectName) {
            return true;
        }
        // The press result is not checked here; the focus check on the next round decides.
        journey.pressKey(Qt::Key_Tab);
    }
    // Records in the journey which item Tab never reached. The value handed back is the false that
    // the caller's JOURNEY_VERIFY reports.
    return journey.fail(QStringLiteral("Tab never reached \"%1\"").arg(objectName));
}

}  // namespace

// Lets QTest::addColumn<Press> and QFETCH store and read the enum in a data row. The macro has to
// stand at global scope, so it comes after the anonymous namespace closes.
Q_DECLARE_METATYPE(Press)

class JourneyFirstStartTest : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot supplies one row per press kind, and QtTest runs its namesake once per row.
    void skipOnboardingLandsOnSignIn_data();
    void skipOnboardingLandsOnSignIn();
    void onboardingIsNotShownAfterRestart();
    void returningSignedInUserLandsOnHome();
    void shellTabLeadsToItsScreen_data();
    void shellTabLeadsToItsScreen();
};

void JourneyFirstStartTest::skipOnboardingLandsOnSignIn_data() {
    QTest::addColumn<Press>("press");
    QTest::newRow("mouse") << Press::Mouse;
    QTest::newRow("keyboard") << Press::Keyboard;
    // What a screen reader or UI automation does: find the button in the
    // window's accessibility tree and invoke its press action.
    QTest::newRow("screen reader") << Press::ScreenReader;
}

// Every row builds a fresh Journey, so each press path starts from onboarding with no stored flag
// and must end in the same place.
void JourneyFirstStartTest::skipOnboardingLandsOnSignIn() {
    QFETCH(Press, press);
    Journey journey;
    JOURNEY_VERIFY(journey, journey.start());
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/onboarding")));
    QVERIFY(journey.findVisible(QStringLiteral("skipButton")) != nullptr);
    // The flag is absent before the press, so the "true" read afterwards can only come from this
    // skip.
    QCOMPARE(journey.storedValue(QStringLiteral("onboarding_done")), std::nullopt);

    switch (press) {
        case Press::Mouse:
            JOURNEY_VERIFY(journey, journey.click(QStringLiteral("skipButton")));
            break;
        case Press::Keyboard:
            JOURNEY_VERIFY(journey, tabTo(journey, QStringLiteral("skipButton")));
            JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Return));
            break;
        // The braces scope skip and actions to this case; without them, the other labels could not
        // jump past these initialised declarations.
        case Press::ScreenReader: {
            QAccessibleInterface *skip =
                journey.findAccessible(QAccessible::Button, QStringLiteral("Skip"));
            QVERIFY2(skip != nullptr, qPrintable(QStringLiteral("No \"Skip\" button in:\n") +
                                                 journey.accessibleTreeText()));
            QAccessibleActionInterface *actions = skip->actionInterface();
            QVERIFY(actions != nullptr);
            // doAction returns nothing, so the action list is checked first to fail clearly when
            // the button offers no press.
            QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
            actions->doAction(QAccessibleActionInterface::pressAction());
            break;
        }
    }

    // Every press path is followed by a wait for the route instead of an immediate check.
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/login")));
    QQuickItem *page = journey.currentPage();
    QVERIFY(page != nullptr);
    QVERIFY(page->isVisible());
    // The current page must belong to the new route, not be the onboarding page left on screen.
    QCOMPARE(page->property("routeLocation").toString(), QStringLiteral("/auth/login"));
    QVERIFY(journey.findVisible(QStringLiteral("skipButton")) == nullptr);
    // The page that left is gone for screen readers too.
    QVERIFY2(journey.findAccessible(QAccessible::Button, QStringLiteral("Skip")) == nullptr,
             qPrintable(journey.accessibleTreeText()));
    QCOMPARE(journey.storedValue(QStringLiteral("onboarding_done")), QStringLiteral("true"));
    // Exactly two entries: the skip went straight to sign-in with nothing in between.
    QCOMPARE(journey.visitedLocations(),
             QStringList({QStringLiteral("/onboarding"), QStringLiteral("/auth/login")}));
}

void JourneyFirstStartTest::onboardingIsNotShownAfterRestart() {
    Journey journey;
    JOURNEY_VERIFY(journey, journey.start());
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/onboarding")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("skipButton")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/login")));

    // The restart keeps the stored onboarding flag. The single-entry list below shows that the
    // visits counted after it start afresh.
    JOURNEY_VERIFY(journey, journey.restart());
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/login")));
    QCOMPARE(journey.visitedLocations(), QStringList{QStringLiteral("/auth/login")});
}

void JourneyFirstStartTest::returningSignedInUserLandsOnHome() {
    Journey journey;
    // Signing in before start means the first routing decision already sees the account.
    JOURNEY_VERIFY(journey, journey.signInAsDemo());
    JOURNEY_VERIFY(journey, journey.start());
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
    // The store answers before anything is shown: neither onboarding nor
    // sign-in flashes by on the way.
    QCOMPARE(journey.visitedLocations(), QStringList{QStringLiteral("/home")});
    QQuickItem *page = journey.currentPage();
    QVERIFY(page != nullptr);
    QVERIFY(page->isVisible());
}

// Tabs are pressed by mouse and through accessibility only; there is no keyboard row.
void JourneyFirstStartTest::shellTabLeadsToItsScreen_data() {
    QTest::addColumn<Press>("press");
    QTest::newRow("mouse") << Press::Mouse;
    QTest::newRow("screen reader") << Press::ScreenReader;
}

void JourneyFirstStartTest::shellTabLeadsToItsScreen() {
    QFETCH(Press, press);
    Journey journey;
    JOURNEY_VERIFY(journey, journey.signInAsDemo());
    JOURNEY_VERIFY(journey, journey.start());
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));

    // Any other row takes the accessibility path, which with the rows above is the screen reader.
    if (press == Press::Mouse) {
        JOURNEY_VERIFY(journey, journey.click(QStringLiteral("tab_/regions")));
    } else {
        QAccessibleInterface *tab =
            journey.findAccessible(QAccessible::PageTab, QStringLiteral("Regions"));
        QVERIFY2(tab != nullptr, qPrintable(QStringLiteral("No \"Regions\" tab in:\n") +
                                            journey.accessibleTreeText()));
        // The tab starts unselected, so the selected state checked later is caused by this press.
        QVERIFY(!tab->state().selected);
        QVERIFY(tab->actionInterface() != nullptr);
        tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/regions")));
    // Looked up after the route change for both rows; the mouse row never fetched an interface
    // before.
    QAccessibleInterface *selected =
        journey.findAccessible(QAccessible::PageTab, QStringLiteral("Regions"));
    QVERIFY(selected != nullptr);
    QVERIFY(selected->state().selected);
}

QTEST_MAIN(JourneyFirstStartTest)
#include "tst_journey_first_start.moc"
