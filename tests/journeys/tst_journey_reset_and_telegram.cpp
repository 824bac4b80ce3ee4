// Signing in without the e-mail password, in the real window against the
// service fake: a forgotten password is reset with the mailed code and the
// new one signs in; a Telegram code signs in; and where Telegram needs a VPN,
// the sign-in-only tunnel runs the stand-in core, counts down, and stops on
// request, at the lease's end and when the screen is left, leaving no core
// behind.

#include <QCoreApplication>
#include <QDateTime>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>

#include "app.h"
#include "core/container/provider_container.h"
#include "core/router/router.h"
#include "features/auth/providers/auth_notifier.h"
#include "features/auth/providers/auth_providers.h"
#include "fixtures/await_task.h"
#include "fixtures/core_fixture.h"
#include "fixtures/journey.h"

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kTunnelIdle = QStringLiteral("VPN для входа · 5 минут");

// Tab through the window until the item named objectName has the keyboard
// focus; false when a whole round does not reach it.
bool tabTo(Journey &journey, const QString &objectName) {
    for (int presses = 0; presses < 32; ++presses) {
        QQuickItem *focused = journey.window()->activeFocusItem();
        if (focused != nullptr && focused->objectName() == objectName) {
            return true;
        }
        journey.pressKey(Qt::Key_Tab);
    }
    return journey.fail(QStringLiteral("Tab never reached \"%1\"").arg(objectName));
}

bool focusIs(Journey &journey, const QString &objectName) {
    return journey.waitUntil(
        [&] {
            QQuickItem *focused = journey.window()->activeFocusItem();
            return focused != nullptr && focused->objectName() == objectName;
        },
        QStringLiteral("the keyboard in \"%1\"").arg(objectName));
}

AuthNotifier *notifier(Journey &journey) {
    return journey.app()->container()->notifier(authNotifierProvider);
}

// The running stand-in cores of this test program.
QList<qint64> runningCores() {
    return childProcesses(QCoreApplication::applicationPid(), QStringLiteral("sing-box"));
}

QString tunnelButtonText(Journey &journey) {
    QQuickItem *label = journey.findVisible(QStringLiteral("loginTunnelButtonText"));
    return label != nullptr ? label->property("text").toString() : QString();
}

// The seconds of "Отключить · N с"; -1 while the button says anything else.
int tunnelSecondsShown(Journey &journey) {
    static const QRegularExpression active(QStringLiteral("^Отключить · (\\d+) с$"));
    const QRegularExpressionMatch match = active.match(tunnelButtonText(journey));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Signed out, past onboarding, on the Telegram code screen of the demo
// account.
bool openTelegramCode(Journey &journey) {
    return journey.seed(QStringLiteral("onboarding_done"), QStringLiteral("true")) &&
           journey.start() && journey.waitForLocation(QStringLiteral("/auth/login")) &&
           (journey.router()->push(QStringLiteral("/auth/telegram-code?username=corvane_demo")),
            journey.waitForLocation(QStringLiteral("/auth/telegram-code?username=corvane_demo")));
}

}  // namespace

class JourneyResetAndTelegramTest : public QObject {
    Q_OBJECT

private slots:
    void forgottenPasswordIsResetAndSignsIn();
    void telegramCodeSignsIn();
    void telegramSignInThroughTheTunnelStopsIt();
    void loginTunnelStartsCountsDownAndStops();
    void loginTunnelEndsWithItsLease();
    void loginTunnelEndsWhenTheScreenIsLeft();
};

void JourneyResetAndTelegramTest::forgottenPasswordIsResetAndSignsIn() {
    Journey journey;
    const QString email = fake::DemoWorld::demoEmail();
    const QString newPassword = QStringLiteral("brand-new-pass");
    JOURNEY_VERIFY(journey,
                   journey.seed(QStringLiteral("onboarding_done"), QStringLiteral("true")));
    JOURNEY_VERIFY(journey, journey.start());
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/login")));
    journey.router()->push(QStringLiteral("/auth/forgot-password"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/forgot-password")));

    // Step 1: the e-mail field has the keyboard; Enter asks for the code.
    JOURNEY_VERIFY(journey, focusIs(journey, QStringLiteral("emailField")));
    JOURNEY_VERIFY(journey, journey.typeText(email));
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Return));

    // Step 2: code, new password twice, Enter.
    JOURNEY_VERIFY(journey, focusIs(journey, QStringLiteral("codeField")));
    const QString code =
        journey.service().service.world().lastCode(QStringLiteral("reset:") + email);
    QVERIFY2(!code.isEmpty(), "the fake sent no reset code");
    JOURNEY_VERIFY(journey, journey.typeText(code));
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Return));
    JOURNEY_VERIFY(journey, focusIs(journey, QStringLiteral("newPasswordField")));
    JOURNEY_VERIFY(journey, journey.typeText(newPassword));
    JOURNEY_VERIFY(journey, tabTo(journey, QStringLiteral("repeatPasswordField")));
    JOURNEY_VERIFY(journey, journey.typeText(newPassword));
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Return));

    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/login")));
    QCOMPARE(journey.service().service.world().demoAccount().password, newPassword);

    // The new password signs in, as the login screen would send it.
    test::await(notifier(journey)->emailLogin(email, newPassword));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
    QVERIFY(!journey.storedValue(QStringLiteral("access_token")).value_or(QString()).isEmpty());
}

void JourneyResetAndTelegramTest::telegramCodeSignsIn() {
    Journey journey;
    JOURNEY_VERIFY(journey,
                   journey.seed(QStringLiteral("onboarding_done"), QStringLiteral("true")));
    JOURNEY_VERIFY(journey, journey.start());
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/login")));
    // What "Send Code via Telegram" does before it opens the code screen;
    // the user types the name with its "@".
    test::await(notifier(journey)->requestTelegramCode(QStringLiteral("corvane_demo")));
    journey.router()->push(QStringLiteral("/auth/telegram-code?username=%40corvane_demo"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(
                                QStringLiteral("/auth/telegram-code?username=%40corvane_demo")));
    JOURNEY_VERIFY(journey, focusIs(journey, QStringLiteral("codeInput")));

    const QString code = journey.service().service.world().lastCode(
        QStringLiteral("telegram:") + fake::DemoWorld::demoTelegram());
    QVERIFY2(!code.isEmpty(), "the fake sent no Telegram code");
    // The sixth digit verifies by itself.
    JOURNEY_VERIFY(journey, journey.typeText(code));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
    QVERIFY(!journey.storedValue(QStringLiteral("access_token")).value_or(QString()).isEmpty());
    QCOMPARE(journey.service()
                 .service.requestsTo(QStringLiteral("/api/auth/telegram/verify-code"))
                 .size(),
             1);
}

// The sign-in and the device registration after it go through the
// sign-in-only VPN; it ends once they are done, although the code screen
// went away the moment the token was saved.
void JourneyResetAndTelegramTest::telegramSignInThroughTheTunnelStopsIt() {
    Journey journey;
    JOURNEY_VERIFY(journey,
                   journey.seed(QStringLiteral("onboarding_done"), QStringLiteral("true")));
    JOURNEY_VERIFY(journey, journey.start());
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/login")));
    test::await(notifier(journey)->requestTelegramCode(QStringLiteral("corvane_demo")));
    journey.router()->push(QStringLiteral("/auth/telegram-code?username=corvane_demo"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(
                                QStringLiteral("/auth/telegram-code?username=corvane_demo")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("loginTunnelButton")));
    JOURNEY_VERIFY(journey, journey.waitUntil([&] { return tunnelSecondsShown(journey) > 0; },
                                              QStringLiteral("the tunnel up")));
    QCOMPARE(runningCores().size(), 1);

    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("codeRow")));
    const QString code = journey.service().service.world().lastCode(
        QStringLiteral("telegram:") + fake::DemoWorld::demoTelegram());
    JOURNEY_VERIFY(journey, journey.typeText(code));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
    JOURNEY_VERIFY(journey, journey.waitUntil([] { return runningCores().isEmpty(); },
                                              QStringLiteral("no core left running")));
    // The computer was registered on the way.
    QVERIFY(
        !journey.service().service.requestsTo(QStringLiteral("/api/devices/register")).isEmpty());
}

void JourneyResetAndTelegramTest::loginTunnelStartsCountsDownAndStops() {
    Journey journey;
    JOURNEY_VERIFY(journey, openTelegramCode(journey));
    QCOMPARE(tunnelButtonText(journey), kTunnelIdle);
    QVERIFY(runningCores().isEmpty());

    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("loginTunnelButton")));
    JOURNEY_VERIFY(journey, journey.waitUntil([&] { return tunnelSecondsShown(journey) > 0; },
                                              QStringLiteral("the tunnel up")));
    const int first = tunnelSecondsShown(journey);
    QVERIFY2(first <= 300, qPrintable(tunnelButtonText(journey)));
    QCOMPARE(runningCores().size(), 1);
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    const int now = tunnelSecondsShown(journey);
                                    return now > 0 && now < first;
                                },
                                QStringLiteral("the countdown moving")));

    // "Отключить" ends it at once.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("loginTunnelButton")));
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return tunnelButtonText(journey) == kTunnelIdle; },
                                     QStringLiteral("the tunnel stopped")));
    JOURNEY_VERIFY(journey, journey.waitUntil([] { return runningCores().isEmpty(); },
                                              QStringLiteral("no core left running")));
    QVERIFY(journey.findVisible(QStringLiteral("loginTunnelError")) == nullptr);
}

void JourneyResetAndTelegramTest::loginTunnelEndsWithItsLease() {
    Journey journey;
    // A lease of three seconds, in the shape the service hands out.
    fake::DemoWorld &world = journey.service().service.world();
    const QString access =
        QStringLiteral(
            "vless://%1@nl.corvane.example:443?encryption=none&security=reality&"
            "sni=www.microsoft.com&fp=chrome&pbk=SbVKOEMjK0sIlbwg4akyBg5mL5KZwwB-ed4eEE7YnRc&"
            "sid=6ba85179e30d4fc2&type=tcp&flow=xtls-rprx-vision#Corvane-login")
            .arg(world.demoAccount().accessUuid);
    const QString expiry = QDateTime::currentDateTimeUtc().addSecs(3).toString(Qt::ISODateWithMs);
    journey.service().service.script(
        QStringLiteral("/api/auth/telegram/bootstrap"),
        fake::FakeAnswer::json(200, JsonObject{{"access_value", access}, {"expires_at", expiry}}));
    JOURNEY_VERIFY(journey, openTelegramCode(journey));

    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("loginTunnelButton")));
    JOURNEY_VERIFY(journey, journey.waitUntil([&] { return tunnelSecondsShown(journey) > 0; },
                                              QStringLiteral("the tunnel up")));
    QVERIFY2(tunnelSecondsShown(journey) <= 3, qPrintable(tunnelButtonText(journey)));
    QCOMPARE(runningCores().size(), 1);
    // Nobody presses anything: the deadline ends it.
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return tunnelButtonText(journey) == kTunnelIdle; },
                                     QStringLiteral("the tunnel stopped at its deadline")));
    JOURNEY_VERIFY(journey, journey.waitUntil([] { return runningCores().isEmpty(); },
                                              QStringLiteral("no core left running")));
}

void JourneyResetAndTelegramTest::loginTunnelEndsWhenTheScreenIsLeft() {
    Journey journey;
    JOURNEY_VERIFY(journey, openTelegramCode(journey));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("loginTunnelButton")));
    JOURNEY_VERIFY(journey, journey.waitUntil([&] { return tunnelSecondsShown(journey) > 0; },
                                              QStringLiteral("the tunnel up")));
    QCOMPARE(runningCores().size(), 1);

    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("appBarBack")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/login")));
    JOURNEY_VERIFY(journey, journey.waitUntil([] { return runningCores().isEmpty(); },
                                              QStringLiteral("no core left running")));
}

QTEST_MAIN(JourneyResetAndTelegramTest)
#include "tst_journey_reset_and_telegram.moc"
