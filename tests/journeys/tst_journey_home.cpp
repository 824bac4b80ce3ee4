// The daily path through home and regions in the real window, with the
// stand-in core as the tunnel core: connect from home ("Protected", the
// figures moving), pick another region on the regions tab and switch to it,
// see it on home, disconnect. Also the service refusing an expired account
// and a newer release offered by the service.

#include <QQuickItem>
#include <QTest>
#include <algorithm>

#include "core/router/router.h"
#include "fixtures/journey.h"

using namespace corvane;
using namespace corvane::test;

namespace {

constexpr int kConnectTimeoutMs = 30'000;

// A missing or hidden item gives an empty string, so text waits keep polling instead of touching a
// null item.
QString textOf(Journey &journey, const QString &objectName) {
    QQuickItem *item = journey.findVisible(objectName);
    return item != nullptr ? item->property("text").toString() : QString();
}

// The value line of one statistics cell.
QString statValue(Journey &journey, const QString &cell) {
    QQuickItem *item = journey.findVisible(cell);
    if (item == nullptr) {
        return QString();
    }
    // The first child named statValue is taken. A missing cell or child yields empty, which the
    // session-time wait treats as not yet moved.
    const auto children = item->findChildren<QQuickItem *>(QStringLiteral("statValue"));
    return children.isEmpty() ? QString() : children.first()->property("text").toString();
}

// Each step short-circuits, so a failed sign-in never starts the application.
bool startHome(Journey &journey) {
    return journey.signInAsDemo() && journey.start() &&
           journey.waitForLocation(QStringLiteral("/home"));
}

}  // namespace

class JourneyHomeTest : public QObject {
    Q_OBJECT

private slots:
    void connectPickAnotherRegionSwitchAndDisconnect();
    void expiredSubscriptionShowsTheNotice();
    void newerReleaseShowsTheBannerAndItsDetails();
};

void JourneyHomeTest::connectPickAnotherRegionSwitchAndDisconnect() {
    Journey journey;
    JOURNEY_VERIFY(journey, startHome(journey));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("connectButton")));
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] { return textOf(journey, "statusBadgeText") == "Protected"; },
                                QStringLiteral("the badge says Protected"), kConnectTimeoutMs));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("statsRow")) != nullptr);
    // Sampled once the badge says Protected. The wait below needs a non-empty value different from
    // it, which shows the clock ticks, not just that a value is shown.
    const QString firstTime = statValue(journey, QStringLiteral("statTime"));
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    const QString now = statValue(journey, "statTime");
                                    return !now.isEmpty() && now != firstTime;
                                },
                                QStringLiteral("the session time moves on")));
    // "Auto" went to the first active region.
    JOURNEY_VERIFY(
        journey, journey.waitUntil([&] { return textOf(journey, "regionCountry") == "Frankfurt"; },
                                   QStringLiteral("the region card names Frankfurt")));

    // The regions tab: pick Helsinki and switch to it.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("tab_/regions")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/regions")));
    // The disconnect button shows the regions screen sees the tunnel from home as up before
    // another tile is picked.
    JOURNEY_VERIFY(journey,
                   journey.waitForVisible(QStringLiteral("regionDisconnectButton")) != nullptr);
    // Tile 3 is the pick whose id the create request must carry below; choosing it brings up a
    // connect button for the switch.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("regionTile_3")));
    JOURNEY_VERIFY(journey,
                   journey.waitForVisible(QStringLiteral("regionConnectButton")) != nullptr);
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("regionConnectButton")));
    // The disconnect button coming back means the switch to the new region has finished
    // connecting.
    JOURNEY_VERIFY(
        journey,
        journey.waitUntil([&] { return journey.findVisible("regionDisconnectButton") != nullptr; },
                          QStringLiteral("connected to the pick"), kConnectTimeoutMs));
    // Only the last create request is checked: the one sent for the pick must carry region_id 3.
    const auto created =
        journey.service().service.requestsTo(QStringLiteral("/api/vpn/access/create"));
    QVERIFY(!created.isEmpty());
    QCOMPARE(created.last().json().toObject().value(QStringLiteral("region_id")).toInteger(), 3);

    // Home shows the same region, connected.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("tab_/home")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return textOf(journey, "regionLine") == "Helsinki"; },
                                     QStringLiteral("home names Helsinki")));
    QCOMPARE(textOf(journey, QStringLiteral("statusBadgeText")), QStringLiteral("Protected"));

    // With the tunnel up, the same button now disconnects.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("connectButton")));
    JOURNEY_VERIFY(
        journey,
        journey.waitUntil([&] { return textOf(journey, "statusBadgeText") == "Not protected"; },
                          QStringLiteral("disconnected"), kConnectTimeoutMs));
    // The statistics row goes away with the connection.
    QVERIFY(journey.findVisible(QStringLiteral("statsRow")) == nullptr);
}

void JourneyHomeTest::expiredSubscriptionShowsTheNotice() {
    Journey journey;
    // Changed in the fake's data before start, so the account reads already carry the expired
    // status when connecting.
    journey.service().service.world().demoAccount().subscriptionStatus = QStringLiteral("expired");
    JOURNEY_VERIFY(journey, startHome(journey));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("connectButton")));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("homeNotice")) != nullptr);
    QCOMPARE(textOf(journey, QStringLiteral("homeNoticeText")),
             QStringLiteral("Подписка истекла. VPN отключён. Оплатите для продолжения."));
    // The notice sits below the connect button: scroll to the end of the
    // page, as the user would, before pressing its button.
    JOURNEY_VERIFY(journey, journey.waitForRest());
    QQuickItem *page = journey.findVisible(QStringLiteral("homeFlickable"));
    QVERIFY(page != nullptr);
    // Scrolls to the last position, contentHeight minus the view height. std::max keeps it at 0
    // when the content is shorter: content 600 in a view of 800 gives 0, not -200.
    page->setProperty("contentY",
                      std::max(0.0, page->property("contentHeight").toDouble() - page->height()));
    // Lets the scroll settle so the click lands where the button now sits.
    JOURNEY_VERIFY(journey, journey.waitForRest());
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("expiredPlansButton")));
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return journey.location() == QStringLiteral("/plans"); },
                                     QStringLiteral("the plans route")));
}

void JourneyHomeTest::newerReleaseShowsTheBannerAndItsDetails() {
    Journey journey;
    // The fake offers 1.4.0; this build is 1.3.4.
    JOURNEY_VERIFY(journey, startHome(journey));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("updateBanner")) != nullptr);
    QCOMPARE(textOf(journey, QStringLiteral("updateBannerVersion")),
             QStringLiteral("New version: 1.4.0"));
    // The dialog is recognised by its Download APK button in the accessibility tree, and Later
    // must be there too.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("updateBannerTitle")));
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    return journey.findAccessible(QAccessible::Button,
                                                                  QStringLiteral("Download APK")) !=
                                           nullptr;
                                },
                                QStringLiteral("the details dialog")));
    QVERIFY(journey.findAccessible(QAccessible::Button, QStringLiteral("Later")) != nullptr);
}

QTEST_MAIN(JourneyHomeTest)
#include "tst_journey_home.moc"
