import QtQuick
import QtTest
import Corvane

// TestSupport is a context property that the test program sets; the linter
// cannot see it. App.router and App.snackBars are plain QObjects to it.
// qmllint disable unqualified
// qmllint disable type

Item {
    id: root
    width: 480
    height: 820

    Component {
        id: screenComponent
        LoginScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "LoginScreen"
        when: windowShown

        property var screen: null

        function initTestCase() {
            TestSupport.useServiceFake();
        }

        function init() {
            TestSupport.releaseRequests();
            TestSupport.setSession(true, false);
            waitForLocation("/auth/login");
            useLanguage("en");
            App.snackBars.dismiss();
            screen = createTemporaryObject(screenComponent, root);
            verify(screen);
            waitForRendering(screen);
        }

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

        function typeText(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text.charAt(i));
        }

        // The red line under a field, or "" when it has none.
        function errorUnder(field) {
            var line = findChild(field, "fieldError");
            return line && line.visible ? line.text : "";
        }

        function test_texts_by_language_data() {
            return [
                {tag: "en", language: "en", tagline: "Fast. Private. Yours.", emailTab: "Email",
                 email: "Email address", password: "Password", signIn: "Sign In",
                 signUp: "Sign Up", info: "Enter your Telegram username. A one-time code will be sent to you via Telegram bot.",
                 username: "Your Telegram username (without @)", send: "Send Code via Telegram"},
                {tag: "ru", language: "ru", tagline: "Быстро. Приватно. Твоё.", emailTab: "E-mail",
                 email: "E-mail адрес", password: "Пароль", signIn: "Войти",
                 signUp: "Зарегистрироваться", info: "Введите ваш Telegram-юзернейм. Одноразовый код придёт вам в боте Telegram.",
                 username: "Твой Telegram-юзернейм (без @)", send: "Отправить код в Telegram"}
            ];
        }

        function test_texts_by_language(data) {
            useLanguage(data.language);
            compare(child("loginTitle").text, "Corvane VPN");
            compare(child("loginTitle").Accessible.role, Accessible.Heading);
            compare(child("loginTagline").text, data.tagline);
            compare(TestSupport.accessibleInfo(child("loginTab0")).name, data.emailTab);
            compare(TestSupport.accessibleInfo(child("loginTab1")).name, "Telegram");
            compare(child("emailField").placeholderText, data.email);
            compare(child("passwordField").placeholderText, data.password);
            compare(child("signInButton").text, data.signIn);
            compare(child("signUpLink").text, data.signUp);
            // Russian in every language, as the service's team wrote it.
            compare(child("forgotPasswordLink").text, "Забыли пароль?");

            mouseClick(child("loginTab1"));
            tryCompare(child("telegramTab"), "visible", true);
            compare(child("emailTab").visible, false);
            compare(TestSupport.accessibleInfo(child("telegramInfo")).name, data.info);
            compare(child("telegramField").placeholderText, data.username);
            compare(child("sendCodeButton").text, data.send);
        }

        function test_main_field_of_each_tab_takes_the_keyboard() {
            tryCompare(child("emailField"), "activeFocus", true);
            mouseClick(child("loginTab1"));
            tryCompare(child("telegramField"), "activeFocus", true);
            compare(TestSupport.accessibleInfo(child("loginTab1")).checked, true);
            mouseClick(child("loginTab0"));
            tryCompare(child("emailField"), "activeFocus", true);
        }

        // A page pushed over the login screen hides it; back on top, the
        // field has the keyboard again.
        function test_field_takes_the_keyboard_back_when_shown_again() {
            mouseClick(child("loginTab1"));
            tryCompare(child("telegramField"), "activeFocus", true);
            screen.visible = false;
            root.forceActiveFocus();
            verify(!child("telegramField").activeFocus);
            screen.visible = true;
            tryCompare(child("telegramField"), "activeFocus", true);
        }

        function test_checks_show_under_their_fields_data() {
            return [
                {tag: "no @", language: "en", email: "demo.corvane.test", password: "corvane-demo",
                 emailError: "Enter valid email", passwordError: ""},
                {tag: "5 characters", language: "en", email: "demo@corvane.test", password: "12345",
                 emailError: "", passwordError: "Too short"},
                {tag: "both, ru", language: "ru", email: "demo", password: "abc",
                 emailError: "Введите корректный e-mail", passwordError: "Слишком короткий"}
            ];
        }

        function test_checks_show_under_their_fields(data) {
            useLanguage(data.language);
            var before = TestSupport.serviceBodies("/auth/email/login").length;
            var started = TestSupport.clientRequestCount();
            child("emailField").forceActiveFocus();
            typeText(data.email);
            child("passwordField").forceActiveFocus();
            typeText(data.password);
            mouseClick(child("signInButton"));

            tryCompare(child("emailField"), "errorText", data.emailError);
            compare(child("passwordField").errorText, data.passwordError);
            tryVerify(function () { return errorUnder(child("emailField")) === data.emailError; });
            tryVerify(function () { return errorUnder(child("passwordField")) === data.passwordError; });
            TestSupport.drainEvents();
            compare(TestSupport.clientRequestCount(), started, "no request is started");
            compare(TestSupport.serviceBodies("/auth/email/login").length, before, "nothing is sent");

            // Editing a field takes its message away.
            child("passwordField").forceActiveFocus();
            keyClick(Qt.Key_End);
            typeText("x");
            tryCompare(child("passwordField"), "errorText", "");
        }

        // Enter moves from the address to the password, Enter there signs
        // in; the button is busy while the request runs.
        function test_keyboard_signs_in() {
            var before = TestSupport.serviceBodies("/auth/email/login").length;
            TestSupport.holdRequests();
            tryCompare(child("emailField"), "activeFocus", true);
            typeText(" demo@corvane.test ");
            keyClick(Qt.Key_Return);
            tryCompare(child("passwordField"), "activeFocus", true);
            typeText("corvane-demo");
            keyClick(Qt.Key_Return);

            tryCompare(child("signInButton"), "loading", true);
            compare(child("signInButton").enabled, false);
            compare(child("forgotPasswordLink").enabled, false);
            TestSupport.releaseRequests();
            tryCompare(child("signInButton"), "loading", false, 5000);
            compare(child("signInButton").enabled, true);

            var sent = TestSupport.serviceBodies("/auth/email/login");
            compare(sent.length, before + 1);
            compare(sent[sent.length - 1].email, "demo@corvane.test");
            compare(sent[sent.length - 1].password, "corvane-demo");
            tryVerify(function () { return (TestSupport.storedValue("access_token") || "").length > 0; },
                      5000, "the token is stored");
        }

        function test_tab_moves_in_reading_order() {
            tryCompare(child("emailField"), "activeFocus", true);
            keyClick(Qt.Key_Tab);
            tryCompare(child("passwordField"), "activeFocus", true);
            keyClick(Qt.Key_Tab);  // the eye
            keyClick(Qt.Key_Tab);
            tryCompare(child("forgotPasswordLink"), "activeFocus", true);
            keyClick(Qt.Key_Tab);
            tryCompare(child("signInButton"), "activeFocus", true);
            keyClick(Qt.Key_Tab);
            tryCompare(child("signUpLink"), "activeFocus", true);
            keyClick(Qt.Key_Return);
            waitForLocation("/auth/register");
        }

        function test_wrong_password_keeps_the_fields() {
            child("emailField").forceActiveFocus();
            typeText("demo@corvane.test");
            child("passwordField").forceActiveFocus();
            typeText("not-the-password");
            mouseClick(child("signInButton"));
            tryCompare(App.snackBars, "showing", true, 5000);
            compare(App.snackBars.kind, "failure");
            compare(App.snackBars.text, "Неверный email или пароль.");
            compare(child("emailField").text, "demo@corvane.test");
            compare(child("passwordField").text, "not-the-password");
            compare(App.router.location, "/auth/login");
        }

        function test_links_navigate_data() {
            return [
                {tag: "sign up", link: "signUpLink", location: "/auth/register"},
                {tag: "forgot password", link: "forgotPasswordLink", location: "/auth/forgot-password"}
            ];
        }

        function test_links_navigate(data) {
            mouseClick(child(data.link));
            waitForLocation(data.location);
            compare(App.router.depth, 2);
        }

        function test_telegram_code_is_requested_for_the_name() {
            mouseClick(child("loginTab1"));
            tryCompare(child("telegramField"), "activeFocus", true);
            typeText(" @corvane_demo ");
            keyClick(Qt.Key_Return);
            waitForLocation("/auth/telegram-code?username=corvane_demo");
            var sent = TestSupport.serviceBodies("/auth/telegram/request-code");
            compare(sent[sent.length - 1].telegram_username, "corvane_demo");
        }

        function test_blank_telegram_name_sends_nothing() {
            var before = TestSupport.serviceBodies("/auth/telegram/request-code").length;
            var started = TestSupport.clientRequestCount();
            mouseClick(child("loginTab1"));
            typeText("   ");
            mouseClick(child("sendCodeButton"));
            TestSupport.drainEvents();
            compare(TestSupport.clientRequestCount(), started, "no request is started");
            compare(TestSupport.serviceBodies("/auth/telegram/request-code").length, before);
            compare(App.router.location, "/auth/login");
        }
    }
}
