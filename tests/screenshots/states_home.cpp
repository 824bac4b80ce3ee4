// Pictures of the home, regions and news screens in their states: home
// connected, connecting, in error, with the expired notice, with the update
// details open and with the promo banner; regions with a pick and with a
// search that finds nothing; news.

#include <QAccessibleInterface>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <algorithm>

#include "core/router/router.h"
#include "fixtures/journey.h"
#include "screen_states.h"

namespace {

using corvane::test::Journey;
using corvane::test::ScreenState;
using corvane::test::ScreenStateRegistration;

// This limit bounds the waits for the status to become connected and for the error notice to show.
constexpr int kConnectTimeoutMs = 30'000;

QString textOf(Journey &journey, const QString &objectName) {
    QQuickItem *item = journey.findVisible(objectName);
    return item != nullptr ? item->property("text").toString() : QString();
}

QString status(Journey &journey) {
    // The view model is looked up first as a visible item. Failing that, it is searched for among
    // the current page's child objects, for when it is not a visible item. If neither is found,
    // the status is an empty string.
    QQuickItem *item = journey.findVisible(QStringLiteral("homeViewModel"));
    if (item != nullptr) {
        return item->property("status").toString();
    }
    QObject *model =
        journey.currentPage() != nullptr
            ? journey.currentPage()->findChild<QObject *>(QStringLiteral("homeViewModel"))
            : nullptr;
    return model != nullptr ? model->property("status").toString() : QString();
}

// The notices sit at the end of home: the picture shows them scrolled in.
bool scrollHomeToEnd(Journey &journey) {
    QQuickItem *flick = journey.findVisible(QStringLiteral("homeFlickable"));
    if (flick == nullptr) {
        return journey.fail(QStringLiteral("no homeFlickable"));
    }
    // The largest contentY that shows the end, clamped at 0 for short content. For example,
    // contentHeight 1500 and height 900 give 600.
    const qreal end = flick->property("contentHeight").toReal() - flick->height();
    flick->setProperty("contentY", std::max<qreal>(0, end));
    return true;
}

bool connectFromHome(Journey &journey) {
    // The click waits for the home screen to settle first, then waits up to kConnectTimeoutMs
    // until the view model reports "connected".
    return journey.waitForRest() && journey.click(QStringLiteral("connectButton")) &&
           journey.waitUntil([&] { return status(journey) == QLatin1String("connected"); },
                             QStringLiteral("connected"), kConnectTimeoutMs);
}

// A live figure of home's statistics row; empty while it is not shown.
QString statValue(Journey &journey, const QString &objectName) {
    QQuickItem *item = journey.findVisible(objectName);
    // The figures carry their text in value, not in text as labels do.
    return item != nullptr ? item->property("value").toString() : QString();
}

// The figures once they have moved for two seconds: a count of kilobytes
// each way and a running time, as a fresh connection shows them.
bool figuresHaveMoved(Journey &journey) {
    const QString time = statValue(journey, QStringLiteral("statTime"));
    const auto counted = [&](const QString &objectName) {
        const QString value = statValue(journey, objectName);
        return value.endsWith(QLatin1String(" KB")) || value.endsWith(QLatin1String(" MB"));
    };
    // A time past "00:00" and "00:01" means at least two seconds have run. An upload or download
    // ending in " KB" or " MB" rules out an empty figure and one still counted in smaller units.
    return !time.isEmpty() && time != QLatin1String("00:00") && time != QLatin1String("00:01") &&
           counted(QStringLiteral("statUpload")) && counted(QStringLiteral("statDownload"));
}

// Figures that move, so the connected picture shows some.
bool withTraffic(Journey &) {
    // The variable is set in prepare, before the window goes to home, and the arrange step unsets
    // it.
    qputenv("STANDIN_TRAFFIC_RATE", "180000");
    return true;
}

const ScreenStateRegistration homeConnected{ScreenState{
    QStringLiteral("home-connected"), QStringLiteral("/home"), true, withTraffic,
    [](Journey &journey) {
        // ok is computed first so the variable is unset whether connecting or the wait succeeded
        // or failed, and it does not reach later states.
        const bool ok =
            connectFromHome(journey) &&
            journey.waitUntil([&] { return figuresHaveMoved(journey); },
                              QStringLiteral("figures that have moved for two seconds"));
        qunsetenv("STANDIN_TRAFFIC_RATE");
        return ok;
    }}};

const ScreenStateRegistration homeConnecting{ScreenState{
    QStringLiteral("home-connecting"), QStringLiteral("/home"), true,
    [](Journey &journey) {
        // The profile lookup never ends: the button stays busy.
        journey.service().service.script(QStringLiteral("/api/vpn/access/current"),
                                         corvane::fake::FakeAnswer::noAnswer());
        return true;
    },
    [](Journey &journey) {
        return journey.waitForRest() && journey.click(QStringLiteral("connectButton")) &&
               journey.waitUntil([&] { return textOf(journey, "connectLabel").endsWith(u'…'); },
                                 QStringLiteral("Connecting…"));
    }}};

const ScreenStateRegistration homeError{ScreenState{
    QStringLiteral("home-error"), QStringLiteral("/home"), true,
    [](Journey &) {
        // This makes the start of the connection fail with the given message. The arrange step
        // waits up to kConnectTimeoutMs for the notice, then unsets the variable whatever the
        // outcome.
        qputenv("STANDIN_FATAL", "failed to start service: permission denied");
        return true;
    },
    [](Journey &journey) {
        const bool ok = journey.waitForRest() && journey.click(QStringLiteral("connectButton")) &&
                        journey.waitForVisible(QStringLiteral("homeNotice"), kConnectTimeoutMs) &&
                        scrollHomeToEnd(journey);
        qunsetenv("STANDIN_FATAL");
        return ok;
    }}};

const ScreenStateRegistration homeExpired{ScreenState{
    QStringLiteral("home-expired"), QStringLiteral("/home"), true,
    [](Journey &journey) {
        // The account is marked expired before home loads, so pressing connect brings up the
        // expired notice with its plans button, which is then scrolled into view.
        journey.service().service.world().demoAccount().subscriptionStatus =
            QStringLiteral("expired");
        return true;
    },
    [](Journey &journey) {
        return journey.waitForRest() && journey.click(QStringLiteral("connectButton")) &&
               journey.waitForVisible(QStringLiteral("expiredPlansButton")) != nullptr &&
               scrollHomeToEnd(journey);
    }}};

const ScreenStateRegistration homeUpdateDetails{ScreenState{
    QStringLiteral("home-update-details"), QStringLiteral("/home"), true, {}, [](Journey &journey) {
        // Tapping the banner's title opens the details. The button is sought by both its English
        // and its Russian name, because each state is pictured in each language.
        return journey.waitForVisible(QStringLiteral("updateBanner")) != nullptr &&
               journey.click(QStringLiteral("updateBannerTitle")) &&
               journey.waitUntil(
                   [&] {
                       return journey.findAccessible(QAccessible::Button,
                                                     QStringLiteral("Later")) != nullptr ||
                              journey.findAccessible(QAccessible::Button,
                                                     QStringLiteral("Позже")) != nullptr;
                   },
                   QStringLiteral("the update details"));
    }}};

// The promo banner and the update banner above the button, scrolled to the
// top as a start shows them.
const ScreenStateRegistration homeBanners{ScreenState{
    QStringLiteral("home-banners"), QStringLiteral("/home"), true, {}, [](Journey &journey) {
        // Nothing is scrolled: the step only waits for both banners to appear at the top of home.
        return journey.waitForVisible(QStringLiteral("updateBanner")) != nullptr &&
               journey.waitForVisible(QStringLiteral("promoBanner")) != nullptr;
    }}};

const ScreenStateRegistration regionsPicked{ScreenState{
    QStringLiteral("regions-picked"), QStringLiteral("/regions"), true, {}, [](Journey &journey) {
        // The second tile is clicked and the screen left to settle, so the picture shows that
        // region picked.
        return journey.click(QStringLiteral("regionTile_2")) && journey.waitForRest();
    }}};

const ScreenStateRegistration regionsNoMatch{ScreenState{
    QStringLiteral("regions-no-match"), QStringLiteral("/regions"), true, {}, [](Journey &journey) {
        // The first tile shows the regions have loaded before typing. The search text matches no
        // region, so the no-match state shows.
        return journey.waitForVisible(QStringLiteral("regionTile_1")) != nullptr &&
               journey.click(QStringLiteral("regionSearch")) &&
               journey.typeText(QStringLiteral("Atlantis")) && journey.waitForRest();
    }}};

const ScreenStateRegistration news{ScreenState{
    QStringLiteral("news-cards"), QStringLiteral("/news"), true, {}, [](Journey &journey) {
        // The first news card shows the list has arrived.
        return journey.waitForVisible(QStringLiteral("newsCard_1")) != nullptr;
    }}};

}  // namespace
