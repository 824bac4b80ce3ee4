// The tool screens in the real window against the service fake and the
// stand-in core: the connection doctor after a failed connection (checks,
// the copied report, reconnect), the leak test, the speed test with the
// tunnel down and up, the traffic periods, and support tickets.

#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "app.h"
#include "core/api/vpn_access_model.h"
#include "core/api/vpn_api_providers.h"
#include "core/api/vpn_api_service.h"
#include "core/container/provider_container.h"
#include "core/platform/clipboard.h"
#include "core/router/router.h"
#include "features/vpn/services/vpn_service.h"
#include "fixtures/await_task.h"
#include "fixtures/journey.h"
#include "fixtures/platform_fakes.h"

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;

namespace {

// Signs the demo account in, starts the app and waits for /home; the && chain stops at the first
// step that returns false, so nothing after a failed step runs.
bool startSignedIn(Journey &journey) {
    return journey.signInAsDemo() && journey.start() &&
           journey.waitForLocation(QStringLiteral("/home"));
}

// Dereferences the app's container pointer without a check; every caller here runs only after
// startSignedIn has started the app.
ProviderContainer &providers(Journey &journey) {
    return *journey.app()->container();
}

// The tests drive connect and disconnect on this notifier directly, without the home screen's
// buttons.
VpnNotifier *vpn(Journey &journey) {
    return providers(journey).notifier(vpnNotifierProvider);
}

// Reads the published state afresh on each call, so the waitUntil predicates below see every
// change of status.
VpnState::Status vpnStatus(Journey &journey) {
    return providers(journey).read(vpnNotifierProvider).status;
}

// A missing or hidden item gives an empty string, so a predicate comparing its text stays false
// until the item shows up.
QString textOf(Journey &journey, const QString &objectName) {
    QQuickItem *item = journey.findVisible(objectName);
    return item != nullptr ? item->property("text").toString() : QString();
}

// Polls for an exact match; the description, for example doctorStatus reads "VPN is off", is what
// a timeout reports.
bool showsText(Journey &journey, const QString &objectName, const QString &text) {
    return journey.waitUntil([&] { return textOf(journey, objectName) == text; },
                             objectName + QStringLiteral(" reads \"") + text + QLatin1Char('"'));
}

// Matches a substring instead, for texts whose tail varies, such as whatever follows the "·" after
// a check's result; the timeout can be raised for slow screens.
bool showsTextContaining(Journey &journey, const QString &objectName, const QString &part,
                         int timeoutMs = Journey::kDefaultTimeoutMs) {
    return journey.waitUntil([&] { return textOf(journey, objectName).contains(part); },
                             objectName + QStringLiteral(" contains \"") + part + QLatin1Char('"'),
                             timeoutMs);
}

// The snack bar's text must match exactly, not just contain the given text.
bool snackBarSays(Journey &journey, const QString &text) {
    return showsText(journey, QStringLiteral("snackBarText"), text);
}

// Starts a connection and leaves its outcome to the published state.
QCoro::Task<void> connectQuietly(QPointer<VpnNotifier> notifier, QString profile, qint64 region) {
    // The notifier and profile are taken by value, so the coroutine frame keeps its own copies
    // after the caller has returned; catching everything keeps a failed connect inside the task,
    // and the test reads the failure from VpnState.
    try {
        co_await notifier->connect(profile, region);
    } catch (...) {
        // The failure is what the screens show.
    }
}

// A connection of the demo account's region 1 through the stand-in core.
bool connectForReal(Journey &journey) {
    // Gets the API service from the container and asks it for an access to region 1; test::await
    // waits here until the answer comes.
    const std::shared_ptr<VpnApiService> api = providers(journey).read(vpnApiServiceProvider);
    const VpnAccessModel access = test::await(api->createVpnAccess(1));
    // The task runs with the app as context and an empty continuation, so the test goes on at once
    // and learns the outcome only by polling the status.
    QCoro::connect(connectQuietly(vpn(journey), access.accessValue, 1), journey.app(), [] {});
    return journey.waitUntil([&] { return vpnStatus(journey) == VpnState::Status::Connected; },
                             QStringLiteral("the tunnel is up"), 30'000);
}

}  // namespace

// Each slot builds its own Journey and signs in anew, so no app state carries over from one
// journey to the next.
class JourneyDiagnosticsTest : public QObject {
    Q_OBJECT

private slots:
    void doctorAfterAFailedConnection();
    void doctorReconnectsTheLastConnection();
    void doctorWithNothingToReconnectOffersRegions();
    void leakTestShowsTheVerdict();
    void speedTestLabelsByTunnelState();
    void silentSpeedTestEndsWithinItsLimit();
    void trafficPeriodsComeFromTheCache();
    void supportTicketFromCreationToStaffAnswer();
    void replyToAClosedTicketKeepsTheText();
};

void JourneyDiagnosticsTest::doctorAfterAFailedConnection() {
    Journey journey;
    JOURNEY_VERIFY(journey, startSignedIn(journey));
    // Points the doctor's IP echo at the fake service's /ip path; the variable belongs to the
    // whole process and is removed at the end of this test.
    qputenv("CORVANE_IP_ECHO_URL", (journey.service().service.rootUrl() + "/ip").toUtf8());
    auto clipboard = std::make_shared<FakeClipboard>();
    // Overrides the clipboard provider with the fake and keeps a handle to it, so the test can
    // read whatever the Copy button writes.
    providers(journey).overrideWithValue(clipboardProvider, std::shared_ptr<Clipboard>(clipboard));

    // A profile the client cannot read: the connection fails at once.
    const QString broken = QStringLiteral("vless://not-a-profile?token=s3cret");
    // The profile cannot be parsed, so this connection to region 2 ends in the Error status
    // without any tunnel.
    QCoro::connect(connectQuietly(vpn(journey), broken, 2), journey.app(), [] {});
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return vpnStatus(journey) == VpnState::Status::Error; },
                                     QStringLiteral("the connection failed")));

    // Home's "Details" leads here; the doctor is reached the same way.
    journey.router()->push(QStringLiteral("/diagnostics"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/diagnostics")));
    JOURNEY_VERIFY(journey, showsText(journey, "doctorStatus", "Connection error"));
    // The card must be visible; journey.fail turns its absence into a named failure instead of a
    // bare false.
    JOURNEY_VERIFY(journey, journey.findVisible("doctorErrorCard") != nullptr ||
                                journey.fail("no error card"));
    // The error shown to the user must not reveal the token that the broken profile carried.
    QVERIFY(!textOf(journey, "doctorErrorDetail").contains("s3cret"));

    JOURNEY_VERIFY(journey, journey.click("doctorRunChecks"));
    JOURNEY_VERIFY(journey,
                   showsTextContaining(journey, "doctorResults", "Internet: 127.0.0.1 · "));
    // The API check comes first in the results.
    QVERIFY(textOf(journey, "doctorResults").startsWith("API Corvane: OK · "));

    // The buttons below the results are further down: scroll there.
    QQuickItem *scroller = journey.findVisible("doctorScroller");
    QVERIFY(scroller);
    // Scrolls to the bottom: contentHeight minus the view height, clamped at 0 so a page shorter
    // than the view is not moved; with content 1200 and view 800, contentY becomes 400.
    scroller->setProperty("contentY", std::max(0.0, scroller->property("contentHeight").toDouble() -
                                                        scroller->height()));
    // Waits until the scroll has settled, so the click below lands on the button's final position.
    JOURNEY_VERIFY(journey, journey.waitForRest());
    JOURNEY_VERIFY(journey, journey.click("doctorCopy"));
    JOURNEY_VERIFY(journey,
                   snackBarSays(journey, "Diagnostics copied. Keys and tokens are redacted."));
    // The report is what the copy wrote to the fake clipboard.
    const QString report = clipboard->text();
    // QVERIFY2 prints the whole report when the check fails.
    QVERIFY2(report.startsWith("Corvane VPN diagnostics\nUTC: "), qPrintable(report));
    QVERIFY(report.contains("\nVPN: error\n"));
    QVERIFY(report.contains("\nRegion ID: "));
    QVERIFY(report.contains("\nError: "));
    QVERIFY(report.contains("\nAPI Corvane: OK · "));
    QVERIFY(report.contains("\nInternet: 127.0.0.1 · "));
    // The redaction promised in the snack bar: neither the token nor the profile's scheme may
    // appear anywhere in the report.
    QVERIFY2(!report.contains("s3cret") && !report.contains("vless://"), qPrintable(report));

    // Reconnecting the broken profile fails again; the failure is the
    // doctor's own now and stays on screen.
    JOURNEY_VERIFY(journey, journey.click("doctorReconnect"));
    // The button reads Reconnect again once the attempt is over, which is how the test knows the
    // retry has finished.
    JOURNEY_VERIFY(journey, showsText(journey, "doctorReconnect", "Reconnect"));
    JOURNEY_VERIFY(journey, showsText(journey, "doctorStatus", "Connection error"));
    // The failed retry keeps the user on the doctor and does not navigate anywhere.
    QCOMPARE(journey.location(), QStringLiteral("/diagnostics"));
    qunsetenv("CORVANE_IP_ECHO_URL");
}

// A real connection followed by a disconnect leaves the doctor a last connection to repeat.
void JourneyDiagnosticsTest::doctorReconnectsTheLastConnection() {
    Journey journey;
    JOURNEY_VERIFY(journey, startSignedIn(journey));
    JOURNEY_VERIFY(journey, connectForReal(journey));
    test::await(vpn(journey)->disconnect());

    journey.router()->push(QStringLiteral("/diagnostics"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/diagnostics")));
    // After a clean disconnect the doctor reports the VPN as off, not an error.
    JOURNEY_VERIFY(journey, showsText(journey, "doctorStatus", "VPN is off"));
    JOURNEY_VERIFY(journey, journey.click("doctorReconnect"));
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] { return vpnStatus(journey) == VpnState::Status::Connected; },
                                QStringLiteral("the tunnel is up again"), 30'000));
    JOURNEY_VERIFY(journey, showsText(journey, "doctorStatus", "Tunnel is running"));
    // Takes the tunnel down again before the journey ends.
    test::await(vpn(journey)->disconnect());
}

// No connection has been made in this journey, so Reconnect has nothing to repeat and opens the
// region list.
void JourneyDiagnosticsTest::doctorWithNothingToReconnectOffersRegions() {
    Journey journey;
    JOURNEY_VERIFY(journey, startSignedIn(journey));
    journey.router()->push(QStringLiteral("/diagnostics"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/diagnostics")));
    JOURNEY_VERIFY(journey, journey.click("doctorReconnect"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/regions")));
}

void JourneyDiagnosticsTest::leakTestShowsTheVerdict() {
    Journey journey;
    JOURNEY_VERIFY(journey, startSignedIn(journey));
    journey.router()->push(QStringLiteral("/diagnostics"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/diagnostics")));
    JOURNEY_VERIFY(journey, journey.click("doctorLeakTest"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/leak-test")));
    // Before any run the headline is the neutral invitation, not a verdict.
    JOURNEY_VERIFY(journey, showsText(journey, "leakHeadline", "Check your protection"));
    JOURNEY_VERIFY(journey, journey.click("leakRun"));
    JOURNEY_VERIFY(journey, showsText(journey, "leakHeadline", "No leaks detected"));
    // The subline shows the IP that the leak check returned from the fake.
    JOURNEY_VERIFY(journey, showsText(journey, "leakSubline", "IP: 203.0.113.10"));
    // Screen readers must get the same IP, labelled as the VPN IP.
    QVERIFY(journey.findAccessible(QAccessible::StaticText, "IP address: 203.0.113.10 (VPN IP)"));

    // Scripts a 503 answer with a detail for the leak-test path, so the next run fails.
    journey.service().service.script("/api/tools/leak-test",
                                     fake::FakeAnswer::json(503, JsonObject{{"detail", "busy"}}));
    JOURNEY_VERIFY(journey, journey.click("leakRun"));
    JOURNEY_VERIFY(journey,
                   showsTextContaining(journey, "snackBarText", QStringLiteral("Error: ")));
    // After the failure the headline falls back to the invitation instead of keeping the earlier
    // verdict.
    JOURNEY_VERIFY(journey, showsText(journey, "leakHeadline", "Check your protection"));
}

void JourneyDiagnosticsTest::speedTestLabelsByTunnelState() {
    Journey journey;
    JOURNEY_VERIFY(journey, startSignedIn(journey));
    journey.router()->push(QStringLiteral("/diagnostics"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/diagnostics")));
    JOURNEY_VERIFY(journey, journey.click("doctorSpeedTest"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/speed-test")));

    // Tunnel down: both measurements ran without it, so nothing to compare.
    JOURNEY_VERIFY(journey, journey.click("speedRun"));
    // The run is over when the second card exists and the run button is visible again; the two
    // measurements can take up to a minute.
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    QQuickItem *second = journey.findVisible("speedSecondCard");
                                    return second != nullptr &&
                                           journey.findVisible("speedRun") != nullptr;
                                },
                                QStringLiteral("both measurements done"), 60'000));
    // With both measurements taken outside the tunnel there is nothing to compare, so no
    // comparison card appears.
    QVERIFY(journey.findVisible("speedComparison") == nullptr);
    // After a finished run the button reads Retry.
    QCOMPARE(textOf(journey, "speedRun"), QStringLiteral("Retry"));
    QVERIFY(journey.findVisible("speedFirstCard")->property("label").toString() ==
            QStringLiteral("Without VPN"));

    // Tunnel up: both labelled with it.
    JOURNEY_VERIFY(journey, connectForReal(journey));
    JOURNEY_VERIFY(journey, journey.click("speedRun"));
    // The second card from the first run is still on screen, so the label check is what tells the
    // new result from the old one.
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    QQuickItem *second = journey.findVisible("speedSecondCard");
                                    return second != nullptr &&
                                           second->property("label").toString() == "With VPN" &&
                                           journey.findVisible("speedRun") != nullptr;
                                },
                                QStringLiteral("both measurements with the tunnel"), 60'000));
    QCOMPARE(journey.findVisible("speedFirstCard")->property("label").toString(),
             QStringLiteral("With VPN"));
    // Both measurements again share one tunnel state, so there is still no comparison.
    QVERIFY(journey.findVisible("speedComparison") == nullptr);
    test::await(vpn(journey)->disconnect());
}

void JourneyDiagnosticsTest::silentSpeedTestEndsWithinItsLimit() {
    Journey journey;
    JOURNEY_VERIFY(journey, startSignedIn(journey));
    // scriptAlways makes every download request go unanswered, including any retry during the
    // measurement.
    journey.service().service.scriptAlways("/tools/speedtest/download",
                                           fake::FakeAnswer::noAnswer());
    journey.router()->push(QStringLiteral("/speed-test"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/speed-test")));
    JOURNEY_VERIFY(journey, journey.click("speedRun"));
    // Fifteen seconds without a byte end the first measurement.
    JOURNEY_VERIFY(journey, showsTextContaining(journey, "speedError", "Error: ", 25'000));
    // The failed run resets the button to Run test, not Retry, and leaves no first card, because
    // the first measurement never finished.
    QCOMPARE(textOf(journey, "speedRun"), QStringLiteral("Run test"));
    QVERIFY(journey.findVisible("speedFirstCard") == nullptr);
}

void JourneyDiagnosticsTest::trafficPeriodsComeFromTheCache() {
    Journey journey;
    JOURNEY_VERIFY(journey, startSignedIn(journey));
    fake::FakeService &fake = journey.service().service;
    journey.router()->push(QStringLiteral("/traffic"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/traffic")));
    // The screen opens on the 30-day period; its total is kept to compare against later.
    JOURNEY_VERIFY(journey, journey.waitForVisible("trafficTotal") != nullptr);
    const QString thirty = textOf(journey, "trafficTotal");

    JOURNEY_VERIFY(journey, journey.click("trafficPeriodButton"));
    JOURNEY_VERIFY(journey, journey.click("trafficPeriod7"));
    // Waits for a non-empty total that differs from the 30-day one, which requires the fake to
    // give different totals for the two periods.
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    return !textOf(journey, "trafficTotal").isEmpty() &&
                                           textOf(journey, "trafficTotal") != thirty;
                                },
                                QStringLiteral("the 7-day total")));

    JOURNEY_VERIFY(journey, journey.click("trafficPeriodButton"));
    JOURNEY_VERIFY(journey, journey.click("trafficPeriod30"));
    // Going back to 30 days shows the first total again.
    JOURNEY_VERIFY(journey, showsText(journey, "trafficTotal", thirty));
    // Exactly two stats requests, 30 days and then 7: the return to 30 days was served from the
    // cache and did not ask the service.
    const auto requests = fake.requestsTo("/api/vpn/stats");
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].queryValue("days"), QStringLiteral("30"));
    QCOMPARE(requests[1].queryValue("days"), QStringLiteral("7"));
}

void JourneyDiagnosticsTest::supportTicketFromCreationToStaffAnswer() {
    Journey journey;
    JOURNEY_VERIFY(journey, startSignedIn(journey));
    journey.router()->push(QStringLiteral("/support"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/support")));
    // Ticket 7 belongs to the fake's demo account and shows that the list has loaded.
    JOURNEY_VERIFY(journey, journey.waitForVisible("supportTicket7") != nullptr);

    JOURNEY_VERIFY(journey, journey.click("supportAdd"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/support/new")));
    // Refused first: too short.
    JOURNEY_VERIFY(journey, journey.click("supportSubject"));
    JOURNEY_VERIFY(journey, journey.typeText("Slow"));
    JOURNEY_VERIFY(journey, journey.click("supportSend"));
    // "Slow" has four characters, one short of the minimum, so the field shows its error text and
    // the form stays open.
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    QQuickItem *field = journey.findVisible("supportSubject");
                                    return field && field->property("errorText").toString() ==
                                                        "Минимум 5 символов";
                                },
                                QStringLiteral("the subject is refused")));
    // The count on this path stays at one, so the refused form sent nothing.
    QVERIFY(journey.service().service.requestsTo("/api/support").size() == 1);

    JOURNEY_VERIFY(journey, journey.click("supportSubject"));
    // Typing continues after the existing "Slow", as the subject comparison below confirms.
    JOURNEY_VERIFY(journey, journey.typeText(" Frankfurt"));
    // Tab leads from the subject to the description.
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Tab));
    JOURNEY_VERIFY(journey, journey.typeText("Speed drops every evening."));
    JOURNEY_VERIFY(journey, journey.click("supportPriority_high"));
    QCOMPARE(textOf(journey, "supportSubject"), QStringLiteral("Slow Frankfurt"));
    QCOMPARE(textOf(journey, "supportDescription"), QStringLiteral("Speed drops every evening."));
    JOURNEY_VERIFY(journey, journey.click("supportSend"));
    // Sending replaces /support/new with the new ticket's thread, whose path ends in the id the
    // service assigned.
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    return journey.location().startsWith("/support/") &&
                                           journey.location() != QStringLiteral("/support/new");
                                },
                                QStringLiteral("the new ticket's thread")));
    const QString thread = journey.location();
    JOURNEY_VERIFY(journey, journey.waitForLocation(thread));
    JOURNEY_VERIFY(journey, journey.waitForVisible("supportReply") != nullptr);
    // A newly created ticket shows the open status.
    JOURNEY_VERIFY(journey, showsText(journey, "supportThreadStatus", "Открыт"));

    // The reply field of an open ticket has the keyboard.
    JOURNEY_VERIFY(journey, journey.waitForRest());
    JOURNEY_VERIFY(journey, journey.typeText("Any news?"));
    JOURNEY_VERIFY(journey, journey.click("supportReplySend"));
    // Three messages together with the changed status show that the fake's staff answer has
    // arrived after the user's reply.
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    QQuickItem *messages = journey.findVisible("supportMessages");
                                    return messages != nullptr &&
                                           messages->property("count").toInt() == 3 &&
                                           textOf(journey, "supportThreadStatus") ==
                                               QStringLiteral("В работе");
                                },
                                QStringLiteral("the staff answer arrived")));
    // The accessible name joins author, text and time; the time comes from the last model entry,
    // so the check does not depend on how the time is formatted.
    QVERIFY(journey.findAccessible(
        QAccessible::StaticText,
        QStringLiteral("Поддержка: Thanks, we have your message and will answer within 24 "
                       "hours., ") +
            journey.findVisible("supportMessages")
                ->property("model")
                .toList()
                .last()
                .toMap()
                .value("time")
                .toString()));
    // A successful send empties the reply field.
    QCOMPARE(textOf(journey, "supportReply"), QString());

    // Back in the list, the new ticket is first.
    journey.router()->back();
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/support")));
    // The id is the rest of the thread path, for example "/support/42" gives "42".
    const QString id = thread.mid(QStringLiteral("/support/").size());
    JOURNEY_VERIFY(journey, journey.waitForVisible("supportTicket" + id) != nullptr);
}

void JourneyDiagnosticsTest::replyToAClosedTicketKeepsTheText() {
    Journey journey;
    JOURNEY_VERIFY(journey, startSignedIn(journey));
    journey.router()->push(QStringLiteral("/support"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/support")));
    JOURNEY_VERIFY(journey, journey.click("supportTicket7"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/support/7")));
    // Ticket 7 starts out closed, so the thread shows the closed note instead of a reply bar.
    JOURNEY_VERIFY(journey, showsText(journey, "supportClosedNote", "Обращение решено"));

    // The service closed it while the user was typing: the reply bar was
    // still there, the answer is a refusal.
    journey.service().service.world().demoAccount().tickets.first().status = "open";
    journey.router()->back();
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/support")));
    JOURNEY_VERIFY(journey, journey.click("supportTicket7"));
    JOURNEY_VERIFY(journey, journey.waitForVisible("supportReply") != nullptr);
    // Closes it again on the service side only; the reply bar on screen stays.
    journey.service().service.world().demoAccount().tickets.first().status = "closed";

    JOURNEY_VERIFY(journey, journey.waitForRest());
    JOURNEY_VERIFY(journey, journey.typeText("One more thing"));
    JOURNEY_VERIFY(journey, journey.click("supportReplySend"));
    // The service refuses the reply to the closed ticket and the snack bar asks the user to try
    // again.
    JOURNEY_VERIFY(journey, snackBarSays(journey, "Не удалось отправить. Попробуй ещё раз."));
    // The typed text stays in the field after the refusal, so nothing is lost.
    JOURNEY_VERIFY(journey, showsText(journey, "supportReply", "One more thing"));
}

QTEST_MAIN(JourneyDiagnosticsTest)
#include "tst_journey_diagnostics.moc"
