import QtQuick
import QtTest
import Corvane

// Every screen that reads the service, against a service that misbehaves:
// each endpoint a screen reads answers 401, 500, drops the connection,
// sends a body that is not JSON or never answers. The screen must show its
// error state or message, leave the user signed in, and its retry (button,
// F5, pressing again, opening anew) must work once the service answers
// again. The service client gives up on silence after a second here.
//
// TestSupport is a context property that the test program sets; the linter
// cannot see it, nor the methods of App.router and App.snackBars.
// qmllint disable unqualified
// qmllint disable type

Item {
    id: root
    width: 480
    height: 820

    Component {
        id: homeComponent
        HomeScreen { anchors.fill: parent }
    }
    Component {
        id: regionsComponent
        RegionsScreen { anchors.fill: parent }
    }
    Component {
        id: newsComponent
        NewsScreen { anchors.fill: parent }
    }
    Component {
        id: profileComponent
        ProfileScreen { anchors.fill: parent }
    }
    Component {
        id: plansComponent
        PlansScreen { anchors.fill: parent }
    }
    Component {
        id: promoComponent
        PromoCodeScreen { anchors.fill: parent }
    }
    Component {
        id: referralComponent
        ReferralScreen { anchors.fill: parent }
    }
    Component {
        id: supportListComponent
        SupportListScreen { anchors.fill: parent }
    }
    Component {
        id: supportThreadComponent
        SupportThreadScreen {
            anchors.fill: parent
            routeArguments: ({id: 7})
        }
    }
    Component {
        id: supportNewComponent
        SupportNewScreen { anchors.fill: parent }
    }
    Component {
        id: qrComponent
        QrShareScreen { anchors.fill: parent }
    }
    Component {
        id: trafficComponent
        TrafficStatsScreen { anchors.fill: parent }
    }
    Component {
        id: leakComponent
        LeakTestScreen { anchors.fill: parent }
    }
    Component {
        id: doctorComponent
        ConnectionDoctorScreen { anchors.fill: parent }
    }

    TestCase {
        id: testCase
        name: "FaultMatrix"
        when: windowShown

        // Long enough for a loaded machine to answer a healthy request,
        // short enough that a silent service costs a second or two.
        readonly property int clientTimeoutMs: 1200
        readonly property int waitMs: 15000

        property var screen: null

        function initTestCase() {
            TestSupport.useFakeVpn();
            TestSupport.useFakePlatform();
            TestSupport.signInToServiceFake();
            TestSupport.signInWithAccess(true);
            TestSupport.shortenServiceTimeouts(clientTimeoutMs);
            tryVerify(function () { return App.router && App.router.location === "/home"; }, 5000);
        }

        function init() {
            TestSupport.setLanguage("en");
            tryCompare(App, "language", "en");
            TestSupport.healService();
            // A client of its own for every row, so that no row waits on
            // what an earlier one left running.
            TestSupport.shortenServiceTimeouts(clientTimeoutMs);
            App.snackBars.clear();
            App.router.go("/home");
            screen = null;
        }

        function cleanup() {
            TestSupport.healService();
            if (screen)
                screen.destroy();
            screen = null;
            // The screen goes, and the reads only it held with it, before
            // the next row opens one.
            TestSupport.drainEvents();
            tryVerify(function () { return TestSupport.cachedScreenReads().length === 0; }, waitMs,
                      "the reads of the last screen are dropped: " + TestSupport.cachedScreenReads());
            if (TestSupport.vpnStatus() !== "disconnected") {
                TestSupport.disconnectVpn();
                tryVerify(function () { return TestSupport.vpnStatus() === "disconnected"; },
                          5000);
            }
            App.snackBars.clear();
        }

        function open(component) {
            if (screen)
                screen.destroy();
            screen = component.createObject(root);
            verify(screen, "the screen could not be made");
            return screen;
        }

        function child(name) {
            var found = findChild(screen, name);
            verify(found, "no item named " + name);
            return found;
        }

        function typeInto(item, text) {
            item.forceActiveFocus();
            for (var i = 0; i < text.length; ++i)
                keyClick(text.charAt(i));
        }

        function listError(listName) {
            var line = findChild(child(listName), "refreshListErrorText");
            return line && line.visible ? line.text : "";
        }

        function refreshByKey(listName) {
            child(listName).forceActiveFocus();
            keyClick(Qt.Key_F5);
        }

        function failureSnack() {
            return App.snackBars.showing && App.snackBars.kind === "failure"
                ? App.snackBars.text : "";
        }

        function sendSupportForm() {
            typeInto(child("supportSubject"), "Cannot connect");
            typeInto(child("supportDescription").area, "Frankfurt does not answer.");
            mouseClick(child("supportSend"));
        }

        // One entry a screen: how it is opened (and, for screens that read
        // on a press, how the read starts), what its error looks like, how
        // its retry is reached, and what shows once the read succeeded.
        function screens() {
            return {
                home: {
                    component: homeComponent,
                    act: function () {
                        tryCompare(child("connectButton"), "activeFocus", true, waitMs);
                        keyClick(Qt.Key_Space);
                    },
                    error: function () { return failureSnack(); },
                    retry: function () {
                        App.snackBars.clear();
                        // The failed tap is over once the button offers a
                        // connection again.
                        tryVerify(function () {
                            return TestSupport.accessibleInfo(child("connectButton")).name
                                === "Tap to Connect";
                        }, waitMs);
                        mouseClick(child("connectButton"));
                    },
                    recovered: function () {
                        return child("statusBadgeText").text === "Protected";
                    }
                },
                regions: {
                    component: regionsComponent,
                    error: function () { return listError("regionsList"); },
                    retry: function () { refreshByKey("regionsList"); },
                    recovered: function () { return findChild(screen, "regionTile_1") !== null; }
                },
                // Every HTTP failure of the list (a body that is not JSON
                // too) reads as no news; only JSON of the wrong shape shows
                // the error (tst_news).
                news: {
                    component: newsComponent,
                    error: function () {
                        var line = findChild(child("newsList"), "refreshListEmptyText");
                        return line && line.visible ? line.text : "";
                    },
                    retry: function () { refreshByKey("newsList"); },
                    recovered: function () { return findChild(screen, "newsCard_0") !== null; }
                },
                profile: {
                    component: profileComponent,
                    error: function () {
                        var retry = child("retryProfileButton");
                        return retry.visible ? child("profileStatusLine").text : "";
                    },
                    retry: function () { mouseClick(child("retryProfileButton")); },
                    recovered: function () {
                        return !child("retryProfileButton").visible
                            && child("profileName").text === "Demo"
                            && child("profileStatusLine").text.indexOf("days left") > 0;
                    }
                },
                plans: {
                    component: plansComponent,
                    error: function () {
                        return child("plansRetry").visible ? child("plansError").text : "";
                    },
                    retry: function () { mouseClick(child("plansRetry")); },
                    recovered: function () {
                        return findChild(screen, "planCard0") !== null
                            && !child("plansError").visible;
                    }
                },
                promo: {
                    component: promoComponent,
                    act: function () {
                        typeInto(child("promoCodeField"), "SALE20");
                        mouseClick(child("promoButton"));
                    },
                    error: function () {
                        return child("promoError").visible ? child("promoErrorText").text : "";
                    },
                    retry: function () {
                        tryCompare(child("promoButton"), "enabled", true, waitMs);
                        mouseClick(child("promoButton"));
                    },
                    recovered: function () { return child("validatedCard").visible; }
                },
                referral: {
                    component: referralComponent,
                    error: function () {
                        return child("referralRetryButton").visible
                            ? child("referralError").text : "";
                    },
                    retry: function () { mouseClick(child("referralRetryButton")); },
                    recovered: function () {
                        return child("referralCode").text.length > 0
                            && !child("referralError").visible;
                    }
                },
                supportList: {
                    component: supportListComponent,
                    error: function () {
                        var line = findChild(screen, "supportErrorText");
                        return line && line.visible ? line.text : "";
                    },
                    retry: function () { mouseClick(child("supportRetry")); },
                    recovered: function () { return screen.viewModel.tickets.length > 0; }
                },
                supportThread: {
                    component: supportThreadComponent,
                    error: function () {
                        var line = child("supportThreadError");
                        return line.visible ? line.text : "";
                    },
                    retry: function () { mouseClick(child("supportThreadRetry")); },
                    recovered: function () { return screen.viewModel.hasData; }
                },
                supportNew: {
                    component: supportNewComponent,
                    act: function () {
                        App.router.go("/home");
                        sendSupportForm();
                    },
                    error: function () { return failureSnack(); },
                    // The form may have gone to the list; a new form sends
                    // again.
                    retry: function () {
                        App.snackBars.clear();
                        open(supportNewComponent);
                        sendSupportForm();
                    },
                    recovered: function () {
                        return /^\/support\/\d+$/.test(App.router.location);
                    }
                },
                qr: {
                    component: qrComponent,
                    error: function () {
                        return child("qrShareError").visible ? screen.viewModel.errorText : "";
                    },
                    // No retry control: leaving and opening the screen
                    // again loads it again, also when it opens at once,
                    // before the last screen's read was dropped.
                    retry: function () {
                        screen.destroy();
                        screen = null;
                        open(qrComponent);
                    },
                    recovered: function () { return screen.viewModel.hasData; }
                },
                // The statistics stay cached for the run: a reload (F5)
                // reaches the failing service.
                traffic: {
                    component: trafficComponent,
                    act: function () {
                        tryVerify(function () { return !screen.viewModel.loading; }, waitMs);
                        refreshByKey("trafficList");
                    },
                    error: function () {
                        return screen.viewModel.hasError ? listError("trafficList") : "";
                    },
                    retry: function () { refreshByKey("trafficList"); },
                    recovered: function () { return screen.viewModel.hasData; }
                },
                leak: {
                    component: leakComponent,
                    act: function () { mouseClick(child("leakRun")); },
                    error: function () { return failureSnack(); },
                    retry: function () {
                        App.snackBars.clear();
                        tryCompare(child("leakRun"), "enabled", true, waitMs);
                        mouseClick(child("leakRun"));
                    },
                    recovered: function () { return screen.viewModel.hasResult; }
                },
                doctor: {
                    component: doctorComponent,
                    act: function () { mouseClick(child("doctorRunChecks")); },
                    error: function () {
                        if (screen.viewModel.checking || !child("doctorResultsCard").visible)
                            return "";
                        var first = child("doctorResults").text.split("\n\n")[0];
                        return /^API Corvane: OK/.test(first) ? "" : first;
                    },
                    retry: function () {
                        tryCompare(child("doctorRunChecks"), "enabled", true, waitMs);
                        mouseClick(child("doctorRunChecks"));
                    },
                    recovered: function () {
                        return !screen.viewModel.checking
                            && /^API Corvane: OK/.test(child("doctorResults").text);
                    }
                }
            };
        }

        function rowsFor(tag, path, method, faults) {
            var rows = [];
            var list = faults || ["401", "500", "drop", "malformed", "silent"];
            for (var i = 0; i < list.length; ++i)
                rows.push({tag: tag + " " + path + " " + list[i], screen: tag, path: path,
                           method: method || "", fault: list[i]});
            return rows;
        }

        function test_fault_data() {
            return [].concat(
                rowsFor("home", "/api/vpn/access/current"),
                rowsFor("regions", "/api/regions"),
                rowsFor("news", "/api/ads/list"),
                rowsFor("profile", "/api/me"),
                rowsFor("profile", "/api/subscriptions/current"),
                rowsFor("plans", "/api/plans"),
                rowsFor("promo", "/api/promo/validate"),
                rowsFor("referral", "/api/referrals"),
                rowsFor("supportList", "/api/support", "GET"),
                rowsFor("supportThread", "/api/support/7"),
                rowsFor("supportNew", "/api/support", "POST"),
                rowsFor("qr", "/api/vpn/access/qr"),
                rowsFor("traffic", "/api/vpn/stats"),
                rowsFor("leak", "/api/tools/leak-test"),
                // The health check reads the status only: a body that is not
                // JSON is still a healthy service.
                rowsFor("doctor", "/api/health", "", ["401", "500", "drop", "silent"]));
        }

        function test_fault(data) {
            var entry = screens()[data.screen];
            TestSupport.reloadServiceReads();
            TestSupport.failService(data.path, data.fault, data.method);
            open(entry.component);
            if (entry.act)
                entry.act();
            tryVerify(function () { return entry.error(data.fault).length > 0; }, waitMs,
                      "the error state of " + data.screen);
            var shown = entry.error(data.fault);
            // The service's own words for a refusal never leak through as
            // raw JSON, and a failure is never reported as success.
            verify(shown.indexOf("{") < 0, shown);
            verify(!entry.recovered(), "recovered while the service still fails");
            // No answer signs the user out.
            verify(TestSupport.hasStoredToken(), "the token is gone after " + data.fault);
            verify(App.router.location.indexOf("/auth/") !== 0, App.router.location);

            TestSupport.healService();
            entry.retry();
            tryVerify(function () { return entry.recovered(); }, waitMs,
                      "the retry of " + data.screen + " after " + data.fault);
        }

        // The advice for a refused sign-in comes with the connect button's
        // failure; the user stays signed in and on home.
        function test_refused_access_read_advises_signing_in_again_data() {
            return [
                {tag: "en", language: "en", advice: "Sign in again, then retry the connection."},
                {tag: "ru", language: "ru",
                 advice: "Войдите в аккаунт заново и повторите подключение."}
            ];
        }

        function test_refused_access_read_advises_signing_in_again(data) {
            TestSupport.setLanguage(data.language);
            tryCompare(App, "language", data.language);
            TestSupport.failService("/api/vpn/access/current", "401", "");
            open(homeComponent);
            tryCompare(child("connectButton"), "activeFocus", true, waitMs);
            keyClick(Qt.Key_Space);
            tryCompare(App.snackBars, "showing", true, waitMs);
            compare(App.snackBars.text, data.advice);
            compare(App.snackBars.kind, "failure");
            verify(TestSupport.hasStoredToken());
            compare(App.router.location, "/home");
            compare(TestSupport.vpnStatus(), "disconnected");
        }

        // The service client gives up on a silent service, then the service
        // comes back: the next read must reach it. Qt keeps six connections
        // a host, so time-outs that left their connections taken would cut
        // the program off from the service after the sixth.
        function test_client_outlives_a_silent_service() {
            TestSupport.failService("/api/regions", "silent", "");
            TestSupport.reloadServiceReads();
            open(regionsComponent);
            for (var attempt = 1; attempt <= 6; ++attempt) {
                tryVerify(function () {
                    return TestSupport.serviceRequestCount("/api/regions") >= attempt;
                }, waitMs, "request " + attempt);
                tryVerify(function () { return listError("regionsList").length > 0; }, waitMs);
                if (attempt < 6)
                    refreshByKey("regionsList");
            }
            TestSupport.healService();
            refreshByKey("regionsList");
            tryVerify(function () { return findChild(screen, "regionTile_1") !== null; }, waitMs,
                      "the regions after the service came back");
        }
    }
}
