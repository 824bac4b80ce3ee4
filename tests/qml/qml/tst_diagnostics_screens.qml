import QtQuick
import QtTest
import Corvane

// TestSupport is a context property that the test program sets; the linter
// cannot see it, nor the methods of App.router and App.snackBars.
// qmllint disable unqualified
// qmllint disable type

Item {
    id: root
    width: 480
    height: 820

    Item {
        id: smallest
        z: 1
        width: 400
        height: 600
    }

    Component {
        id: doctorComponent
        ConnectionDoctorScreen {
            anchors.fill: parent
        }
    }
    Component {
        id: leakComponent
        LeakTestScreen {
            anchors.fill: parent
        }
    }
    Component {
        id: speedComponent
        SpeedTestScreen {
            anchors.fill: parent
        }
    }
    Component {
        id: trafficComponent
        TrafficStatsScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "DiagnosticsScreens"
        when: windowShown

        function initTestCase() {
            TestSupport.useServiceFake();
            TestSupport.signInToServiceFake();
            TestSupport.clipboardText();
        }

        function init() {
            TestSupport.useServiceFake();
            useLanguage("en");
            while (App.snackBars.showing)
                App.snackBars.dismiss();
        }

        function useLanguage(code) {
            TestSupport.setLanguage(code);
            tryCompare(App, "language", code);
        }

        function make(component, parentItem) {
            var screen = createTemporaryObject(component, parentItem || root);
            verify(screen);
            return screen;
        }

        function child(screen, name) {
            var found = findChild(screen, name);
            verify(found, "no item named " + name);
            return found;
        }

        function waitForSnack(text) {
            tryVerify(function () { return App.snackBars.showing && App.snackBars.text === text; },
                      5000, "snack bar " + text);
        }

        // --- connection doctor -----------------------------------------

        function test_doctor_texts_data() {
            return [
                {tag: "en", language: "en", title: "Connection diagnostics", status: "VPN is off",
                 run: "Run connection checks", leak: "Leak test", speed: "Speed test",
                 copy: "Copy diagnostics", profile: "Profile: Corvane account",
                 support: "Open support", noResponse: "no response", internet: "Internet"},
                {tag: "ru", language: "ru", title: "Диагностика соединения", status: "VPN выключен",
                 run: "Проверить соединение", leak: "Тест на утечки", speed: "Тест скорости",
                 copy: "Скопировать диагностику", profile: "Профиль: аккаунт Corvane",
                 support: "Открыть поддержку", noResponse: "нет ответа",
                 internet: "Внешний интернет"}
            ];
        }

        function test_doctor_texts(data) {
            useLanguage(data.language);
            var screen = make(doctorComponent);
            compare(findChild(screen, "appBarTitle").text, data.title);
            compare(child(screen, "doctorStatus").text, data.status);
            compare(child(screen, "doctorProfile").text, data.profile);
            verify(child(screen, "doctorVersion").text.startsWith("Corvane "));
            // The engine of these tests is the real one, with the stand-in
            // core beside the test program: the doctor asks it its version.
            tryVerify(function () {
                return /sing-box 1\.\d+\.\d+ \(stand-in\)$/.test(child(screen, "doctorCore").text);
            }, 10000, "the core's version");
            verify(child(screen, "doctorCore").visible);
            compare(child(screen, "doctorRunChecks").text, data.run);
            compare(child(screen, "doctorLeakTest").text, data.leak);
            compare(child(screen, "doctorSpeedTest").text, data.speed);
            compare(child(screen, "doctorCopy").text, data.copy);
            compare(child(screen, "doctorOpenSupport").text, data.support);
            verify(!child(screen, "doctorErrorCard").visible);
            verify(!child(screen, "doctorResultsCard").visible);

            // A failing echo: the line names the check in the language.
            TestSupport.scriptServiceText("/ip", 200, "<html>portal</html>");
            mouseClick(child(screen, "doctorRunChecks"));
            tryVerify(function () { return !screen.viewModel.checking; }, 10000);
            var lines = child(screen, "doctorResults").text.split("\n\n");
            compare(lines.length, 2);
            verify(/^API Corvane: OK · \d+ ms$/.test(lines[0]), lines[0]);
            compare(lines[1], data.internet + ": " + data.noResponse + "\nInvalid IP response");
        }

        function test_doctor_focus_and_keyboard() {
            var screen = make(doctorComponent);
            tryVerify(function () { return child(screen, "doctorRunChecks").activeFocus; });
            keyClick(Qt.Key_Return);
            tryVerify(function () { return screen.viewModel.hasResults && !screen.viewModel.checking; },
                      10000);
            verify(/Internet: 127\.0\.0\.1 · \d+ ms/.test(child(screen, "doctorResults").text));
            var info = TestSupport.accessibleInfo(child(screen, "doctorReconnect"));
            compare(info.role, Accessible.Button);
            compare(info.name, "Reconnect");
        }

        // A second press while the checks run starts nothing more; the
        // reconnect button waits for them. The health check gives up on the
        // silent service soon; a second run, had it started with the first,
        // would have asked for the health before the first run went on to
        // the echo, the last thing a run asks for.
        function test_doctor_runs_checks_once() {
            TestSupport.silenceService("/api/health");
            var screen = make(doctorComponent);
            TestSupport.shortenDoctorChecks(screen.viewModel, 300);
            screen.viewModel.runChecks();
            screen.viewModel.runChecks();
            verify(screen.viewModel.checking);
            verify(!child(screen, "doctorReconnect").enabled);
            verify(!child(screen, "doctorRunChecks").enabled);
            tryVerify(function () { return !screen.viewModel.checking; }, 10000, "the checks end");
            verify(child(screen, "doctorReconnect").enabled);
            TestSupport.drainEvents();
            compare(TestSupport.serviceRequestCount("/ip"), 1);
            compare(TestSupport.serviceRequestCount("/api/health"), 1);
        }

        function test_doctor_copies_the_redacted_report() {
            var screen = make(doctorComponent);
            mouseClick(child(screen, "doctorCopy"));
            waitForSnack("Diagnostics copied. Keys and tokens are redacted.");
            var report = TestSupport.clipboardText();
            verify(report.startsWith("Corvane VPN diagnostics\nUTC: "), report);
            verify(/\nUTC: \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z\n/.test(report), report);
            verify(report.indexOf("\nVPN: disconnected\n") > 0, report);
            verify(report.indexOf("\nRegion ID: —") > 0, report);
        }

        function test_doctor_links_lead_to_the_tests() {
            TestSupport.setSession(true, true);
            tryVerify(function () { return App.router && App.router.location === "/home"; }, 5000);
            App.router.push("/diagnostics");
            tryVerify(function () { return App.router.location === "/diagnostics"; }, 5000);
            var screen = make(doctorComponent);
            mouseClick(child(screen, "doctorLeakTest"));
            tryVerify(function () { return App.router.location === "/leak-test"; }, 5000);
            App.router.back();
            mouseClick(child(screen, "doctorSpeedTest"));
            tryVerify(function () { return App.router.location === "/speed-test"; }, 5000);
        }

        function test_doctor_fits_the_smallest_window() {
            var screen = make(doctorComponent, smallest);
            var scroller = child(screen, "doctorScroller");
            // Longer than the window: it scrolls, and the last item can be reached.
            tryVerify(function () { return scroller.contentHeight > scroller.height; });
            verify(child(screen, "doctorOpenSupport").width <= 440);
            // The keyboard reaching the last button brings it into view.
            compare(scroller.contentY, 0);
            child(screen, "doctorOpenSupport").forceActiveFocus();
            tryVerify(function () { return scroller.contentY > 0; });
            var button = child(screen, "doctorOpenSupport");
            var bottom = button.mapToItem(scroller, 0, button.height).y;
            verify(bottom <= scroller.height, "bottom " + bottom);
        }

        // --- leak test -------------------------------------------------

        function test_leak_texts_data() {
            return [
                {tag: "en", language: "en", title: "Leak test", before: "Check your protection",
                 hint: "Test will check IP, DNS and IPv6 leaks", run: "Run test",
                 after: "No leaks detected"},
                {tag: "ru", language: "ru", title: "Тест на утечки", before: "Проверь свою защиту",
                 hint: "Тест проверит IP, DNS и IPv6 утечки", run: "Запустить тест",
                 after: "Утечек не обнаружено"}
            ];
        }

        function test_leak_texts(data) {
            useLanguage(data.language);
            var screen = make(leakComponent);
            compare(findChild(screen, "appBarTitle").text, data.title);
            compare(child(screen, "leakHeadline").text, data.before);
            compare(child(screen, "leakSubline").text, data.hint);
            compare(child(screen, "leakRun").text, data.run);
            verify(!child(screen, "leakDetails").visible);
            tryVerify(function () { return child(screen, "leakRun").activeFocus; });
            keyClick(Qt.Key_Space);
            tryCompare(child(screen, "leakHeadline"), "text", data.after, 5000);
            compare(child(screen, "leakSubline").text, "IP: 203.0.113.10");
            verify(child(screen, "leakDetails").visible);
        }

        function test_leak_failure_shows_the_error() {
            TestSupport.refuseService("/tools/leak-test", 503, "busy");
            var screen = make(leakComponent);
            mouseClick(child(screen, "leakRun"));
            tryVerify(function () { return App.snackBars.showing; }, 5000);
            verify(App.snackBars.text.startsWith("Error: "), App.snackBars.text);
            compare(App.snackBars.kind, "failure");
            verify(!screen.viewModel.hasResult);
            compare(child(screen, "leakRun").text, "Run test");
        }

        // --- speed test ------------------------------------------------

        function test_speed_texts_data() {
            return [
                {tag: "en", language: "en", title: "Speed test", run: "Run test", retry: "Retry",
                 unit: "Mbps", label: "Without VPN"},
                {tag: "ru", language: "ru", title: "Тест скорости", run: "Запустить тест",
                 retry: "Повторить", unit: "Мбит/с", label: "Без VPN"}
            ];
        }

        function test_speed_texts(data) {
            useLanguage(data.language);
            var screen = make(speedComponent);
            compare(findChild(screen, "appBarTitle").text, data.title);
            compare(child(screen, "speedCentre").text, "0");
            compare(child(screen, "speedRun").text, data.run);
            mouseClick(child(screen, "speedRun"));
            verify(child(screen, "speedStatus").visible);
            tryVerify(function () { return screen.viewModel.hasSecond && !screen.viewModel.running; },
                      30000);
            compare(child(screen, "speedRun").text, data.retry);
            compare(screen.viewModel.firstLabel, data.label);
            compare(screen.viewModel.secondLabel, data.label);
            verify(screen.viewModel.firstSpeed.endsWith(" " + data.unit));
            // Both without the tunnel: nothing to compare.
            verify(!child(screen, "speedComparison").visible);
            tryVerify(function () { return child(screen, "speedGauge").fraction > 0; }, 2000);
        }

        function test_speed_failure_is_shown() {
            TestSupport.scriptServiceText("/tools/speedtest/ping", 503, "busy");
            var screen = make(speedComponent);
            mouseClick(child(screen, "speedRun"));
            tryVerify(function () { return child(screen, "speedError").visible; }, 10000);
            verify(child(screen, "speedError").text.startsWith("Error: "));
            compare(child(screen, "speedRun").text, "Run test");
            verify(!child(screen, "speedFirstCard").visible);
        }

        // --- traffic ---------------------------------------------------

        function test_traffic_texts_data() {
            return [
                {tag: "en", language: "en", title: "Traffic statistics", down: "Downloaded",
                 period: "Period: 30 days"},
                {tag: "ru", language: "ru", title: "Статистика трафика", down: "Загружено",
                 period: "Период: 30 дней"}
            ];
        }

        function test_traffic_texts(data) {
            useLanguage(data.language);
            var screen = make(trafficComponent);
            compare(findChild(screen, "appBarTitle").text, data.title);
            tryVerify(function () { return screen.viewModel.hasData; }, 5000);
            compare(child(screen, "trafficDownloaded").title, data.down);
            compare(TestSupport.accessibleInfo(child(screen, "trafficPeriodButton")).name,
                    data.period);
            verify(screen.viewModel.days.length === 30);
        }

        function test_traffic_error_then_retry_on_the_same_period() {
            var screen = make(trafficComponent);
            tryVerify(function () { return screen.viewModel.hasData; }, 5000);
            TestSupport.refuseService("/vpn/stats", 500, "down");
            screen.viewModel.selectPeriod(90);
            tryVerify(function () { return screen.viewModel.hasError; }, 5000);
            verify(child(screen, "trafficList").errorText.startsWith("Error: "));
            screen.viewModel.selectPeriod(90);
            tryVerify(function () { return screen.viewModel.hasData; }, 5000);
            compare(screen.viewModel.days.length, 30);
        }
    }
}
