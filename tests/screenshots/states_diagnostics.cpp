// Pictures of the tool and support screens with something to show: the
// doctor after its checks (passing and failing), a leak-test verdict, a
// finished speed test, traffic bars, and the support list, empty list and
// a thread.

#include <QDateTime>
#include <QQuickItem>

#include "fixtures/journey.h"
#include "screen_states.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// This returns an empty string when the item is not visible, so callers can compare or count
// without checking for null.
QString textOf(Journey &journey, const QString &objectName) {
    QQuickItem *item = journey.findVisible(objectName);
    return item != nullptr ? item->property("text").toString() : QString();
}

bool useFakeIpEcho(Journey &journey) {
    // The IP echo address is pointed at the fake service's /ip path before the window goes to the
    // route, so the doctor's check asks the fake service and not a real one.
    qputenv("CORVANE_IP_ECHO_URL", (journey.service().service.rootUrl() + "/ip").toUtf8());
    return true;
}

bool runDoctorChecks(Journey &journey) {
    // This clicks run and waits up to 30000 ms. The results text counts as both checks done once
    // its middle dots plus its line breaks number at least two. For example, "ok · 120 ms\nok"
    // gives 1 + 1 = 2.
    return journey.click(QStringLiteral("doctorRunChecks")) &&
           journey.waitUntil(
               [&] {
                   return textOf(journey, QStringLiteral("doctorResults")).count(QChar(0x00B7)) +
                              textOf(journey, QStringLiteral("doctorResults"))
                                  .count(QLatin1Char('\n')) >=
                          2;
               },
               QStringLiteral("both checks finished"), 30'000) &&
           journey.waitForRest();
}

// Only the echo address is redirected, so both checks get the fake service's default answers.
const ScreenStateRegistration doctorChecksPass{{
    QStringLiteral("diagnostics-checks-ok"),
    QStringLiteral("/diagnostics"),
    true,
    useFakeIpEcho,
    runDoctorChecks,
}};

const ScreenStateRegistration doctorChecksFail{{
    QStringLiteral("diagnostics-checks-failing"),
    QStringLiteral("/diagnostics"),
    true,
    [](Journey &journey) {
        // The health endpoint is scripted with scriptAlways to answer 503 with a maintenance
        // detail. /ip is scripted to return an HTML page, so neither check gets the answer it
        // expects. Both are scripted before the echo address is redirected and the screen loads.
        journey.service().service.scriptAlways(
            QStringLiteral("/api/health"),
            fake::FakeAnswer::json(503, JsonObject{{"detail", "maintenance"}}));
        journey.service().service.scriptAlways(
            QStringLiteral("/ip"),
            fake::FakeAnswer::text(200, "<html>captive portal</html>", "text/html"));
        return useFakeIpEcho(journey);
    },
    runDoctorChecks,
}};

const ScreenStateRegistration leakResult{{
    QStringLiteral("leak-test-result"),
    QStringLiteral("/leak-test"),
    true,
    {},
    [](Journey &journey) {
        // The step waits, with journey's default timeout, until the leakDetails item appears after
        // the run.
        return journey.click(QStringLiteral("leakRun")) &&
               journey.waitUntil([&] { return journey.findVisible("leakDetails") != nullptr; },
                                 QStringLiteral("the leak-test result")) &&
               journey.waitForRest();
    },
}};

const ScreenStateRegistration speedResult{{
    QStringLiteral("speed-test-result"),
    QStringLiteral("/speed-test"),
    true,
    {},
    [](Journey &journey) {
        // The step waits up to 60000 ms until both the second result card and the run button are
        // visible, then lets the screen settle.
        return journey.click(QStringLiteral("speedRun")) &&
               journey.waitUntil(
                   [&] {
                       return journey.findVisible("speedSecondCard") != nullptr &&
                              journey.findVisible("speedRun") != nullptr;
                   },
                   QStringLiteral("both measurements"), 60'000) &&
               journey.waitForRest();
    },
}};

const ScreenStateRegistration trafficBars{{
    QStringLiteral("traffic-7-days"),
    QStringLiteral("/traffic"),
    true,
    {},
    [](Journey &journey) {
        // trafficTotal shows the data has loaded. The period button opens the choice, and
        // trafficPeriod7 switches the bars to seven days.
        return journey.waitForVisible(QStringLiteral("trafficTotal")) != nullptr &&
               journey.click(QStringLiteral("trafficPeriodButton")) &&
               journey.click(QStringLiteral("trafficPeriod7")) && journey.waitForRest();
    },
}};

const ScreenStateRegistration supportList{{
    QStringLiteral("support-list"),
    QStringLiteral("/support"),
    true,
    [](Journey &journey) {
        // Next to the resolved one: every status and priority colour once.
        auto &tickets = journey.service().service.world().demoAccount().tickets;
        // One now is shared by all three seeds, so their ages differ only by minutesAgo.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const struct {
            qint64 id;
            const char *subject;
            const char *body;
            const char *status;
            const char *priority;
            qint64 minutesAgo;
        } seeds[] = {
            {11, "Cannot pay with my card", "The payment page closes right after I enter the card.",
             "in_progress", "urgent", 25},
            {12, "Amsterdam is slow in the evening, every day since Monday",
             "Speed drops to 3 Mbit/s between 19:00 and 23:00.", "open", "high", 180},
            {13, "Question about devices", "How many devices can I use at once?", "closed", "low",
             60 * 24 * 9},
        };
        // The seeds are appended after the tickets already on the demo account. Each gets a single
        // message whose id is the ticket id times ten, for example 120 for ticket 12.
        for (const auto &seed : seeds) {
            fake::DemoWorld::Ticket ticket;
            ticket.id = seed.id;
            ticket.subject = QString::fromUtf8(seed.subject);
            ticket.status = QString::fromUtf8(seed.status);
            ticket.priority = QString::fromUtf8(seed.priority);
            // minutesAgo becomes seconds back from now. For example, 25 gives -1500 s, and 60 * 24
            // * 9 = 12960 minutes puts ticket 13 nine days back.
            ticket.createdAt = now.addSecs(-60 * seed.minutesAgo);
            // The update time equals the creation time, so each seed looks untouched since it was
            // opened.
            ticket.updatedAt = ticket.createdAt;
            ticket.messages = {
                {seed.id * 10, QString::fromUtf8(seed.body), false, ticket.createdAt}};
            tickets.append(ticket);
        }
        return true;
    },
    [](Journey &journey) {
        // Ticket 7 is not among the seeds 11 to 13, so its row appearing shows the list has been
        // read.
        return journey.waitForVisible(QStringLiteral("supportTicket7")) != nullptr &&
               journey.waitForRest();
    },
}};

const ScreenStateRegistration supportEmpty{{
    QStringLiteral("support-empty"),
    QStringLiteral("/support"),
    true,
    [](Journey &journey) {
        // All tickets are removed before the screen loads, so the list shows its empty title.
        journey.service().service.world().demoAccount().tickets.clear();
        return true;
    },
    [](Journey &journey) {
        return journey.waitForVisible(QStringLiteral("supportEmptyTitle")) != nullptr &&
               journey.waitForRest();
    },
}};

const ScreenStateRegistration supportThread{{
    QStringLiteral("support-thread"),
    QStringLiteral("/support/7"),
    true,
    {},
    [](Journey &journey) {
        return journey.waitForVisible(QStringLiteral("supportClosedNote")) != nullptr &&
               journey.waitForRest();
    },
}};

}  // namespace
