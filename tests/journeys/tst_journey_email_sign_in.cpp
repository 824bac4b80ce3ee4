// Signing in with e-mail in the real window against the service fake: the
// demo account signs in and lands home, a wrong password keeps the user on
// the login screen with what was typed, and a new account goes through the
// e-mail code to home. Everything is typed and clicked as a user would.

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "core/router/router.h"
#include "fixtures/journey.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// A fixed code lets the test type exactly what the fake expects for e-mail confirmation.
const QString kCode = QStringLiteral("123456");

// A returning user who finished onboarding but is signed out.
bool startSignedOut(Journey &journey) {
    // The code has to be fixed before start; the seeded onboarding flag sends the app to the login
    // screen and skips onboarding.
    journey.service().service.world().setFixedCode(kCode);
    return journey.seed(QStringLiteral("onboarding_done"), QStringLiteral("true")) &&
           journey.start() && journey.waitForLocation(QStringLiteral("/auth/login"));
}

QString fieldText(Journey &journey, const QString &objectName) {
    QQuickItem *field = journey.findVisible(objectName);
    return field != nullptr ? field->property("text").toString() : QString();
}

// Compares the window's active focus item, the item that receives typed keys, with the expected
// object name.
bool hasFocus(Journey &journey, const QString &objectName) {
    QQuickItem *focused = journey.window()->activeFocusItem();
    return focused != nullptr && focused->objectName() == objectName;
}

}  // namespace

class JourneyEmailSignInTest : public QObject {
    Q_OBJECT

private slots:
    void demoAccountSignsInAndLandsHome();
    void wrongPasswordStaysWithTheFields();
    void newAccountConfirmsTheCodeAndLandsHome();
    void backFromRegistrationReturnsTheKeyboardToSignIn();
};

void JourneyEmailSignInTest::demoAccountSignsInAndLandsHome() {
    Journey journey;
    JOURNEY_VERIFY(journey, startSignedOut(journey));
    // The e-mail field has the keyboard when the login screen opens, so typing needs no click
    // first.
    JOURNEY_VERIFY(journey, journey.waitUntil([&] { return hasFocus(journey, "emailField"); },
                                              QStringLiteral("the e-mail field has the keyboard")));
    JOURNEY_VERIFY(journey, journey.typeText(QStringLiteral("demo@corvane.test")));
    // Return moves from e-mail to password; the second Return submits the form.
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Return));
    JOURNEY_VERIFY(journey, journey.typeText(QStringLiteral("corvane-demo")));
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Return));

    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
    // A signed-in user has a non-empty access token in storage.
    QVERIFY(!journey.storedValue(QStringLiteral("access_token")).value_or(QString()).isEmpty());
    // Exactly two locations: the login leads straight home, with no screen in between.
    QCOMPARE(journey.visitedLocations(),
             QStringList({QStringLiteral("/auth/login"), QStringLiteral("/home")}));
    // The login page is gone, for screen readers too.
    QVERIFY(journey.findVisible(QStringLiteral("emailField")) == nullptr);
    QVERIFY(journey.findAccessible(QAccessible::Button, QStringLiteral("Sign In")) == nullptr);
}

void JourneyEmailSignInTest::wrongPasswordStaysWithTheFields() {
    Journey journey;
    JOURNEY_VERIFY(journey, startSignedOut(journey));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("emailField")));
    JOURNEY_VERIFY(journey, journey.typeText(QStringLiteral("demo@corvane.test")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("passwordField")));
    JOURNEY_VERIFY(journey, journey.typeText(QStringLiteral("not-the-password")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("signInButton")));

    // Waits for the snack bar first, so its text is read only after it has appeared.
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("snackBarText")) != nullptr);
    QQuickItem *message = journey.findVisible(QStringLiteral("snackBarText"));
    QCOMPARE(message->property("text").toString(), QStringLiteral("Неверный email или пароль."));
    QCOMPARE(journey.location(), QStringLiteral("/auth/login"));
    QCOMPARE(fieldText(journey, "emailField"), QStringLiteral("demo@corvane.test"));
    QCOMPARE(fieldText(journey, "passwordField"), QStringLiteral("not-the-password"));
    // A refused sign-in stores no token at all.
    QCOMPARE(journey.storedValue(QStringLiteral("access_token")), std::nullopt);

    // The user corrects the password and tries again from the same screen.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("passwordField")));
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_End));
    // Sixteen backspaces from the end clear the field exactly, because "not-the-password" has
    // sixteen characters.
    for (int i = 0; i < 16; ++i) {
        JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Backspace));
    }
    JOURNEY_VERIFY(journey, journey.typeText(QStringLiteral("corvane-demo")));
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Return));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
}

void JourneyEmailSignInTest::newAccountConfirmsTheCodeAndLandsHome() {
    Journey journey;
    JOURNEY_VERIFY(journey, startSignedOut(journey));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("signUpLink")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/register")));
    // The registration screen gives the name field the keyboard.
    JOURNEY_VERIFY(journey, journey.waitUntil([&] { return hasFocus(journey, "nameField"); },
                                              QStringLiteral("the name field has the keyboard")));
    // Enter steps from field to field and creates the account in the last.
    JOURNEY_VERIFY(journey, journey.typeText(QStringLiteral("Nova")));
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Return));
    JOURNEY_VERIFY(journey, journey.typeText(QStringLiteral("nova@corvane.test")));
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Return));
    JOURNEY_VERIFY(journey, journey.typeText(QStringLiteral("nova-password")));
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Return));
    JOURNEY_VERIFY(journey, journey.typeText(QStringLiteral("nova-password")));
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Return));

    // The code screen carries the e-mail in its query, with "@" encoded as %40.
    JOURNEY_VERIFY(journey, journey.waitForLocation(
                                QStringLiteral("/auth/email-code?email=nova%40corvane.test")));
    QQuickItem *explanation = journey.waitForVisible(QStringLiteral("emailCodeExplanation"));
    QVERIFY(explanation != nullptr);
    QVERIFY(explanation->property("text").toString().endsWith(QStringLiteral("nova@corvane.test")));
    // The code screen has no back button, and there is no token until the code is confirmed.
    QVERIFY(journey.findVisible(QStringLiteral("appBarBack")) == nullptr);
    QCOMPARE(journey.storedValue(QStringLiteral("access_token")), std::nullopt);

    // The boxes have the keyboard; the sixth digit verifies by itself.
    JOURNEY_VERIFY(journey, journey.waitUntil([&] { return hasFocus(journey, "codeInput"); },
                                              QStringLiteral("the code boxes have the keyboard")));
    // Six typed digits start the verification without any click.
    JOURNEY_VERIFY(journey, journey.typeText(kCode));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
    QVERIFY(!journey.storedValue(QStringLiteral("access_token")).value_or(QString()).isEmpty());
    // Exactly one verify request, so the automatic verification does not send the code twice.
    QCOMPARE(journey.service().service.requestsTo(QStringLiteral("/api/auth/email/verify")).size(),
             1);
}

void JourneyEmailSignInTest::backFromRegistrationReturnsTheKeyboardToSignIn() {
    Journey journey;
    JOURNEY_VERIFY(journey, startSignedOut(journey));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("signUpLink")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/register")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("appBarBack")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/login")));
    // Back pops the registration page, leaving the login page alone on the stack instead of
    // pushing a new one.
    QCOMPARE(journey.router()->depth(), 1);
    // The keyboard returns to the e-mail field, and typing goes straight into it.
    JOURNEY_VERIFY(journey, journey.waitUntil([&] { return hasFocus(journey, "emailField"); },
                                              QStringLiteral("the e-mail field has the keyboard")));
    JOURNEY_VERIFY(journey, journey.typeText(QStringLiteral("demo@corvane.test")));
    QCOMPARE(fieldText(journey, "emailField"), QStringLiteral("demo@corvane.test"));
}

QTEST_MAIN(JourneyEmailSignInTest)
#include "tst_journey_email_sign_in.moc"
