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

    // The smallest window the application allows.
    Item {
        id: smallest
        z: 1
        width: 400
        height: 600
    }

    Component {
        id: screenComponent
        TelegramCodeScreen {
            anchors.fill: parent
        }
    }

    Component {
        id: stackComponent
        PageStack {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "TelegramCodeScreen"
        when: windowShown

        property var screen: null

        function initTestCase() {
            TestSupport.setSession(true, false);
            waitForLocation("/auth/login");
        }

        function init() {
            TestSupport.useServiceFake();
            TestSupport.useFakeLoginTunnel(false);
            App.router.go("/auth/login");
            waitForLocation("/auth/login");
            useLanguage("en");
            while (App.snackBars.showing)
                App.snackBars.dismiss();
            screen = open("@corvane_demo");
        }

        function open(username, parentItem) {
            var opened = createTemporaryObject(screenComponent, parentItem || root,
                                               {routeArguments: {username: username}});
            verify(opened);
            // Clicks go where the items are drawn.
            waitForRendering(opened);
            return opened;
        }

        // The router is rebuilt on every session change, so the current one
        // is looked up on every poll.
        function waitForLocation(location) {
            tryVerify(function () { return App.router && App.router.location === location; },
                      5000, "location " + location);
        }

        function useLanguage(code) {
            TestSupport.setLanguage(code);
            tryCompare(App, "language", code);
        }

        function child(name) {
            var found = findChild(screen, name);
            verify(found, "no item named " + name);
            return found;
        }

        function typeDigits(digits) {
            for (var i = 0; i < digits.length; ++i)
                keyClick(digits.charAt(i));
        }

        function waitForSnack(kind, text) {
            tryVerify(function () { return App.snackBars.showing && App.snackBars.text === text; },
                      5000, "snack bar " + text);
            compare(App.snackBars.kind, kind);
        }

        function test_texts_by_language_data() {
            return [
                {tag: "en", language: "en", bar: "Enter Code", title: "Check Telegram",
                 explanation: "We sent a 6-digit code to\n@corvane_demo", verify: "Verify Code",
                 countdown: "Resend code in 60s"},
                {tag: "ru", language: "ru", bar: "Введите код", title: "Проверьте Telegram",
                 explanation: "Мы отправили 6-значный код на\n@corvane_demo",
                 verify: "Подтвердить код", countdown: "Повторно через 60 с"}
            ];
        }

        function test_texts_by_language(data) {
            useLanguage(data.language);
            compare(findChild(screen, "appBarTitle").text, data.bar);
            compare(child("telegramCodeTitle").text, data.title);
            // One leading "@" of the route's name is dropped before it is shown.
            compare(child("telegramCodeExplanation").text, data.explanation);
            compare(child("verifyButton").text, data.verify);
            compare(child("resendLink").text, data.countdown);
            // The sign-in VPN's texts are the same in every language.
            compare(child("loginTunnelExplanation").text,
                    "Telegram не открывается? Включите доступ только для входа на 5 минут. После входа выберите страну и подключите обычный VPN.");
            compare(child("loginTunnelButtonText").text, "VPN для входа · 5 минут");
        }

        function test_code_row_has_focus_and_the_button_waits_for_six_digits() {
            var row = child("codeRow");
            tryVerify(function () { return row.activeFocus; }, 1000);
            var button = child("verifyButton");
            verify(!button.enabled);
            typeDigits("12345");
            compare(screen.viewModel.code, "12345");
            verify(!button.enabled);
            compare(TestSupport.serviceBodies("/auth/telegram/verify-code").length, 0);
        }

        // The sixth digit verifies by itself, once; the running verification
        // disables the button and shows its progress.
        function test_sixth_digit_verifies_and_busy_disables_the_button() {
            TestSupport.holdRequests();
            var started = TestSupport.clientRequestCount();
            typeDigits("654321");
            tryVerify(function () { return screen.viewModel.busy; }, 1000);
            var button = child("verifyButton");
            verify(!button.enabled);
            verify(button.loading);
            // Neither Enter nor the button starts a second one.
            keyClick(Qt.Key_Return);
            mouseClick(button);
            TestSupport.drainEvents();
            compare(TestSupport.clientRequestCount(), started + 1);
            TestSupport.releaseRequests();
            waitForSnack("failure", "Invalid or expired code");
            var bodies = TestSupport.serviceBodies("/auth/telegram/verify-code");
            compare(bodies.length, 1);
            compare(bodies[0].telegram_username, "corvane_demo");
            compare(bodies[0].code, "654321");
        }

        function test_rejected_code_empties_the_boxes_and_focuses_them() {
            var row = child("codeRow");
            typeDigits("000000");
            waitForSnack("failure", "Invalid or expired code");
            tryCompare(row, "code", "");
            compare(screen.viewModel.code, "");
            verify(row.activeFocus);
            // The next attempt types into the first box again.
            typeDigits("1");
            compare(row.code, "1");
        }

        function test_rejected_code_message_in_russian() {
            useLanguage("ru");
            typeDigits("000000");
            waitForSnack("failure", "Неверный или просроченный код");
        }

        function test_countdown_then_resend() {
            var link = child("resendLink");
            compare(link.Accessible.role, Accessible.StaticText);
            verify(!link.enabled);
            TestSupport.shortenResendCountdown(screen.viewModel, 5);
            tryCompare(link, "text", "Resend code", 3000);
            verify(link.enabled);
            compare(link.Accessible.role, Accessible.Link);
            mouseClick(link);
            // The countdown shows again at once.
            tryCompare(link, "text", "Resend code in 60s", 1000);
            tryVerify(function () {
                return TestSupport.serviceBodies("/auth/telegram/request-code").length === 1;
            }, 5000);
            compare(TestSupport.serviceBodies("/auth/telegram/request-code")[0].telegram_username,
                    "corvane_demo");
        }

        // A resend that did not go out says so and offers the link again.
        function test_failed_resend_shows_failure_and_offers_the_link() {
            var link = child("resendLink");
            TestSupport.shortenResendCountdown(screen.viewModel, 5);
            tryCompare(link, "text", "Resend code", 3000);
            TestSupport.refuseService("/auth/telegram/request-code", 429, "Too many requests");
            link.forceActiveFocus();
            keyClick(Qt.Key_Return);
            tryVerify(function () { return App.snackBars.showing; }, 5000);
            compare(App.snackBars.kind, "failure");
            tryCompare(link, "text", "Resend code", 3000);
            verify(link.enabled);
        }

        function test_login_tunnel_starts_counts_and_stops() {
            var button = child("loginTunnelButton");
            var label = child("loginTunnelButtonText");
            compare(button.Accessible.role, Accessible.Button);
            mouseClick(button);
            tryVerify(function () { return screen.viewModel.tunnelActive; }, 3000);
            verify(/^Отключить · (300|299) с$/.test(label.text), label.text);
            compare(button.Accessible.name, label.text);
            button.forceActiveFocus();
            keyClick(Qt.Key_Space);
            tryCompare(label, "text", "VPN для входа · 5 минут", 3000);
            verify(!screen.viewModel.tunnelActive);
            compare(findChild(screen, "loginTunnelError"), null);
        }

        function test_login_tunnel_failure_shows_under_the_button() {
            TestSupport.useFakeLoginTunnel(true);
            mouseClick(child("loginTunnelButton"));
            var error = null;
            tryVerify(function () {
                error = findChild(screen, "loginTunnelError");
                return error !== null;
            }, 3000);
            compare(error.text,
                    "Временное подключение недоступно. Повторите позже или войдите по почте.");
            compare(child("loginTunnelButtonText").text, "VPN для входа · 5 минут");
            verify(child("loginTunnelButton").enabled);
        }

        // The route as the login screen pushes it: the page host loads this
        // screen with the user name from the query.
        function test_route_opens_the_screen_with_its_user_name() {
            screen.destroy();
            var stack = createTemporaryObject(stackComponent, root);
            App.router.push("/auth/telegram-code?username=%40corvane_demo");
            tryVerify(function () { return App.router.location.indexOf("/auth/telegram-code?") === 0; },
                      3000, App.router.location);
            stack.show(App.router.rootPages);
            var explanation = null;
            tryVerify(function () {
                explanation = findChild(stack, "telegramCodeExplanation");
                return explanation !== null;
            }, 3000, "the code screen is shown");
            compare(explanation.text, "We sent a 6-digit code to\n@corvane_demo");
            // Its back arrow returns to the login screen.
            waitForRendering(stack);
            mouseClick(findChild(stack, "appBarBack"));
            waitForLocation("/auth/login");
        }

        // What a screen reader gets from the screen's controls.
        function test_screen_reader_names() {
            var tunnel = TestSupport.accessibleInfo(child("loginTunnelButton"));
            compare(tunnel.role, Accessible.Button);
            compare(tunnel.name, "VPN для входа · 5 минут");
            var code = TestSupport.accessibleInfo(findChild(screen, "codeInput"));
            compare(code.role, Accessible.EditableText);
            verify(code.name.length > 0);
            var verifyButton = TestSupport.accessibleInfo(child("verifyButton"));
            compare(verifyButton.role, Accessible.Button);
            compare(verifyButton.name, "Verify Code");
            var heading = TestSupport.accessibleInfo(findChild(screen, "appBarTitle"));
            compare(heading.role, Accessible.Heading);
            compare(heading.name, "Enter Code");
        }

        function test_user_name_is_plain_text() {
            screen = open("<b>x</b>");
            compare(child("telegramCodeExplanation").textFormat, Text.PlainText);
            verify(child("telegramCodeExplanation").text.indexOf("@<b>x</b>") > 0);
        }

        // At the smallest window the screen scrolls once the tunnel's
        // failure is shown too, and the code row with the keyboard is kept
        // in view.
        function test_fits_the_smallest_window() {
            TestSupport.useFakeLoginTunnel(true);
            // The screen again, in a 400×600 window.
            screen.destroy();
            screen = open("corvane_demo", smallest);
            var scroller = child("telegramCodeScroller");
            var row = child("codeRow");
            verify(row.width <= 400 - 48);
            mouseClick(child("loginTunnelButton"));
            tryVerify(function () { return findChild(screen, "loginTunnelError") !== null; }, 3000);
            tryVerify(function () { return scroller.contentHeight > scroller.height; }, 1000,
                      "the screen scrolls at 400×600");
            waitForRendering(screen);
            // Tab from the tunnel's button goes to the code row, which comes
            // into view.
            child("loginTunnelButton").forceActiveFocus();
            keyClick(Qt.Key_Tab);
            verify(row.activeFocus);
            tryVerify(function () { return row.mapToItem(scroller, 0, row.height).y <= scroller.height; },
                      1000, "the focused code row is in view");
            var link = child("resendLink");
            scroller.contentY = Math.max(0, scroller.contentHeight - scroller.height);
            verify(link.mapToItem(scroller, 0, link.height).y <= scroller.height);
        }
    }
}
