// The real window against a service and a core that misbehave: the window
// keeps answering while a screen waits on a service that never answers,
// refused account reads leave the user signed in with the advice to sign in
// again, and a core that keeps dying while connected is restarted by the
// engine and finally given up, as home shows.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>

#include "app.h"
#include "core/container/provider_container.h"
#include "core/router/router.h"
#include "features/vpn/services/vpn_service.h"
#include "fixtures/journey.h"

using namespace corvane;
using namespace corvane::test;

namespace {

constexpr int kConnectTimeoutMs = 30'000;

bool startSignedIn(Journey &journey) {
    return journey.signInAsDemo() && journey.start() &&
           journey.waitForLocation(QStringLiteral("/home"));
}

QString textOf(Journey &journey, const QString &objectName) {
    QQuickItem *item = journey.findVisible(objectName);
    return item != nullptr ? item->property("text").toString() : QString();
}

bool badgeSays(Journey &journey, const QString &text, int timeoutMs) {
    return journey.waitUntil([&] { return textOf(journey, "statusBadgeText") == text; },
                             QStringLiteral("the badge says ") + text, timeoutMs);
}

VpnState::Status vpnStatus(Journey &journey) {
    return journey.app()->container()->read(vpnNotifierProvider).status;
}

// Runs the event loop for `ms` as the application does, with a timer that
// asks to fire every 5 ms; returns the longest time between two fires.
qint64 longestStall(int ms) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    probe.start();
    loop.exec();
    probe.stop();
    return std::max(longest, clock.elapsed() - last);
}

}  // namespace

class JourneyFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void windowAnswersWhileAScreenWaitsOnASilentService();
    void refusedAccountReadsKeepTheUserSignedIn();
    void coreDyingWhileConnectedIsRestartedThenGivenUp();
};

void JourneyFaultsTest::windowAnswersWhileAScreenWaitsOnASilentService() {
    Journey journey;
    journey.service().service.scriptAlways(QStringLiteral("/api/regions"),
                                           fake::FakeAnswer::noAnswer());
    JOURNEY_VERIFY(journey, startSignedIn(journey));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("tab_/regions")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/regions")));
    QQuickItem *list = journey.waitForVisible(QStringLiteral("regionsList"));
    JOURNEY_VERIFY(journey, list != nullptr);
    // The product's own time limit (half a minute) is far off: the list
    // still waits for the service.
    QCOMPARE(list->property("shownState").toString(), QStringLiteral("loading"));

    // While it waits, keys move the focus and the event loop keeps
    // turning: a window blocked on the request would stall for the whole
    // measurement.
    QQuickItem *before = journey.window()->activeFocusItem();
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Tab));
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return journey.window()->activeFocusItem() != before; },
                                     QStringLiteral("Tab to move the focus")));
    const qint64 stall = longestStall(3000);
    qInfo("longest event-loop stall while /regions waits on a silent service: %lld ms", stall);
    // A generous bound: a loaded machine may hold the process back now and
    // then, a blocked loop holds it for the whole three seconds.
    QVERIFY2(stall < 1500, qPrintable(QStringLiteral("stalled %1 ms").arg(stall)));
    QCOMPARE(list->property("shownState").toString(), QStringLiteral("loading"));

    // Leaving and coming back works while the request still hangs.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("tab_/home")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("tab_/regions")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/regions")));
}

void JourneyFaultsTest::refusedAccountReadsKeepTheUserSignedIn() {
    Journey journey;
    const fake::FakeAnswer refused = fake::FakeAnswer::json(401, JsonObject{{"detail", "expired"}});
    journey.service().service.scriptAlways(QStringLiteral("/api/me"), refused);
    journey.service().service.scriptAlways(QStringLiteral("/api/vpn/access/current"), refused);
    JOURNEY_VERIFY(journey, startSignedIn(journey));
    const std::optional<QString> token = journey.storedValue(QStringLiteral("access_token"));
    QVERIFY(token.has_value() && !token->isEmpty());

    // Connecting needs the account's access: refused, home advises signing
    // in again and stays.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("connectButton")));
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    return textOf(journey, "snackBarText") ==
                                           "Sign in again, then retry the connection.";
                                },
                                QStringLiteral("the advice to sign in again")));
    QCOMPARE(journey.location(), QStringLiteral("/home"));
    QCOMPARE(vpnStatus(journey), VpnState::Status::Disconnected);

    // The profile shows the failed read with its retry, still signed in.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("tab_/profile")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/profile")));
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    return textOf(journey, "profileStatusLine") ==
                                           QStringLiteral("Не удалось загрузить данные");
                                },
                                QStringLiteral("the profile's failed read")));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("retryProfileButton")));
    QCOMPARE(journey.storedValue(QStringLiteral("access_token")), token);

    // The service takes the token again: the retry brings the account back.
    journey.service().service.clearScripts();
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("retryProfileButton")));
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return textOf(journey, "profileName") == "Demo"; },
                                     QStringLiteral("the account after the retry")));
    QVERIFY(journey.findVisible(QStringLiteral("retryProfileButton")) == nullptr);
    QVERIFY(!journey.visitedLocations().contains(QStringLiteral("/auth/login")));
}

void JourneyFaultsTest::coreDyingWhileConnectedIsRestartedThenGivenUp() {
    Journey journey;
    // Every start of the stand-in core ends five seconds later.
    ScopedEnvironment dying{{"STANDIN_EXIT_AFTER", QByteArrayLiteral("5")}};
    JOURNEY_VERIFY(journey, startSignedIn(journey));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("connectButton")));
    JOURNEY_VERIFY(journey, badgeSays(journey, QStringLiteral("Protected"), kConnectTimeoutMs));

    // The engine starts the core again (after 2, 4, then 6 seconds); home
    // shows the restart as connecting, then protected again.
    JOURNEY_VERIFY(journey, badgeSays(journey, QStringLiteral("Connecting"), kConnectTimeoutMs));
    QVERIFY(journey.findVisible(QStringLiteral("cancelConnectionButton")) != nullptr);
    JOURNEY_VERIFY(journey, badgeSays(journey, QStringLiteral("Protected"), kConnectTimeoutMs));
    QVERIFY(journey.findVisible(QStringLiteral("homeNotice")) == nullptr);

    // The fourth end is final: not protected, the notice with its advice,
    // the button offers a new connection and no core is left.
    JOURNEY_VERIFY(
        journey, journey.waitUntil([&] { return vpnStatus(journey) == VpnState::Status::Error; },
                                   QStringLiteral("the engine to give up"), 3 * kConnectTimeoutMs));
    JOURNEY_VERIFY(journey, badgeSays(journey, QStringLiteral("Not protected"), 5'000));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("homeNotice")) != nullptr);
    QCOMPARE(textOf(journey, QStringLiteral("homeNoticeText")),
             QStringLiteral("Could not connect. Open Diagnostics to see the error details."));
    QCOMPARE(journey.app()->container()->read(vpnNotifierProvider).errorMessage.value_or(QString()),
             QStringLiteral(
                 "Bad state: VPN остановился. Повторите подключение или выберите другую страну."));
    QVERIFY(
        childProcesses(QCoreApplication::applicationPid(), QStringLiteral("sing-box")).isEmpty());
    QCOMPARE(journey.location(), QStringLiteral("/home"));
}

QTEST_MAIN(JourneyFaultsTest)
#include "tst_journey_faults.moc"
