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
        ForgotPasswordScreen {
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
        name: "ForgotPasswordScreen"
        when: windowShown

        property var screen: null

        function initTestCase() {
            TestSupport.setSession(true, false);
            waitForLocation("/auth/login");
        }

        function init() {
            TestSupport.useServiceFake();
            App.router.go("/auth/login");
            waitForLocation("/auth/login");
            useLanguage("en");
            while (App.snackBars.showing)
                App.snackBars.dismiss();
            // As the login screen's link opens it.
            App.router.push("/auth/forgot-password");
            waitForLocation("/auth/forgot-password");
            screen = createTemporaryObject(screenComponent, root);
            verify(screen);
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

        // The screen again, in a 400×600 window.
        function useSmallestWindow() {
            screen.destroy();
            screen = createTemporaryObject(screenComponent, smallest);
            verify(screen);
        }

        function child(name) {
            var found = findChild(screen, name);
            verify(found, "no item named " + name);
            return found;
        }

        function typeInto(name, text) {
            var field = child(name);
            field.forceActiveFocus();
            field.selectAll();
            keySequence(StandardKey.Delete);
            for (var i = 0; i < text.length; ++i)
                keyClick(text.charAt(i));
            compare(field.text, text);
        }

        function waitForSnack(kind, text) {
            tryVerify(function () { return App.snackBars.showing && App.snackBars.text === text; },
                      5000, "snack bar " + text);
            compare(App.snackBars.kind, kind);
        }

        // Step 1 answered: the screen shows step 2.
        function goToCodeStep(email) {
            typeInto("emailField", email);
            keyClick(Qt.Key_Return);
            tryCompare(screen.viewModel, "step", 1, 5000);
            tryCompare(screen.viewModel, "busy", false, 5000);
            waitForSnack("information", "Если email зарегистрирован — код отправлен на почту");
            App.snackBars.dismiss();
            // The column places the new step's items when it is next drawn.
            waitForRendering(screen);
        }

        // The screen's texts exist in Russian only and stay so in English.
        function test_texts_in_both_languages_data() {
            return [{tag: "en", language: "en"}, {tag: "ru", language: "ru"}];
        }

        function test_texts_in_both_languages(data) {
            useLanguage(data.language);
            compare(findChild(screen, "appBarTitle").text, "Восстановление пароля");
            compare(child("forgotPasswordTitle").text, "Забыл пароль?");
            compare(child("forgotPasswordExplanation").text,
                    "Введи email — на него придёт 6-значный код для сброса пароля.");
            compare(child("sendCodeButton").text, "Отправить код");
            verify(child("forgotPasswordImage").visible);
            verify(!child("codeField").visible);
            goToCodeStep("  demo@corvane.test ");
            compare(child("forgotPasswordTitle").text, "Проверь почту");
            compare(child("forgotPasswordExplanation").text,
                    "Мы отправили код на demo@corvane.test. Введи его и придумай новый пароль.");
            compare(child("changePasswordButton").text, "Сменить пароль");
            compare(child("resendLink").text, "Отправить код ещё раз");
            compare(child("newPasswordField").placeholderText, "Новый пароль (мин. 6 символов)");
            compare(child("repeatPasswordField").placeholderText, "Повтори новый пароль");
            verify(!child("forgotPasswordImage").visible);
            verify(!child("emailField").visible);
        }

        function test_email_field_has_focus_and_enter_sends_the_trimmed_address() {
            tryVerify(function () { return child("emailField").activeFocus; });
            goToCodeStep(" ann@corvane.test ");
            var bodies = TestSupport.serviceBodies("/auth/email/forgot-otp");
            compare(bodies.length, 1);
            compare(bodies[0].email, "ann@corvane.test");
            // The new step's field takes the keyboard.
            verify(child("codeField").activeFocus);
        }

        function test_invalid_email_shows_error_and_sends_nothing() {
            typeInto("emailField", "ann.corvane.test");
            mouseClick(child("sendCodeButton"));
            compare(child("emailField").errorText, "Введи корректный email");
            compare(TestSupport.serviceBodies("/auth/email/forgot-otp").length, 0);
            compare(screen.viewModel.step, 0);
            // Typing again clears the message.
            keyClick("x");
            compare(child("emailField").errorText, "");
        }

        function test_code_step_errors_appear_under_their_fields() {
            goToCodeStep("demo@corvane.test");
            typeInto("codeField", "123");
            typeInto("newPasswordField", "abc");
            typeInto("repeatPasswordField", "abd");
            keyClick(Qt.Key_Return);
            compare(child("codeField").errorText, "Код состоит из 6 цифр");
            compare(child("newPasswordField").errorText, "Минимум 6 символов");
            compare(child("repeatPasswordField").errorText, "Пароли не совпадают");
            compare(TestSupport.serviceBodies("/auth/email/reset-otp").length, 0);
        }

        function test_code_field_takes_six_digits_only() {
            goToCodeStep("demo@corvane.test");
            var field = child("codeField");
            field.forceActiveFocus();
            keyClick("1");
            keyClick("a");
            keyClick("2");
            compare(field.text, "12");
            for (var i = 0; i < 6; ++i)
                keyClick("9");
            compare(field.text, "129999");
        }

        // The user asking for another code may have no code yet: only the
        // e-mail is checked.
        function test_resend_in_code_step_checks_only_the_email() {
            goToCodeStep("demo@corvane.test");
            mouseClick(child("resendLink"));
            waitForSnack("information", "Если email зарегистрирован — код отправлен на почту");
            compare(child("codeField").errorText, "");
            compare(TestSupport.serviceBodies("/auth/email/forgot-otp").length, 2);
        }

        function test_busy_disables_fields_and_buttons() {
            TestSupport.holdRequests();
            var started = TestSupport.clientRequestCount();
            typeInto("emailField", "demo@corvane.test");
            mouseClick(child("sendCodeButton"));
            tryVerify(function () { return screen.viewModel.busy; }, 1000);
            var button = child("sendCodeButton");
            verify(!button.enabled);
            verify(button.loading);
            verify(!child("emailField").enabled);
            // A second press sends nothing more.
            mouseClick(button);
            TestSupport.drainEvents();
            compare(TestSupport.clientRequestCount(), started + 1);
            TestSupport.releaseRequests();
            tryCompare(screen.viewModel, "step", 1, 5000);
            verify(!screen.viewModel.busy);
            verify(child("changePasswordButton").enabled);
            compare(TestSupport.serviceBodies("/auth/email/forgot-otp").length, 1);
        }

        function test_service_refusal_shows_its_message() {
            goToCodeStep("demo@corvane.test");
            TestSupport.refuseService("/auth/email/reset-otp", 400, "OTP expired");
            typeInto("codeField", "123456");
            typeInto("newPasswordField", "brand-new");
            typeInto("repeatPasswordField", "brand-new");
            mouseClick(child("changePasswordButton"));
            waitForSnack("failure", "Код истёк. Запроси новый.");
            // The user stays with everything typed and can try again.
            compare(screen.viewModel.step, 1);
            compare(child("codeField").text, "123456");
            verify(child("changePasswordButton").enabled);
            compare(App.router.location, "/auth/forgot-password");
        }

        // Tab walks the fields in reading order, and Enter in the last one
        // changes the password; then the login screen opens.
        function test_keyboard_path_changes_the_password() {
            goToCodeStep("demo@corvane.test");
            verify(child("codeField").activeFocus);
            keyClick("1"); keyClick("2"); keyClick("3"); keyClick("4"); keyClick("5"); keyClick("6");
            keyClick(Qt.Key_Return);
            verify(child("newPasswordField").activeFocus);
            "brand-new".split("").forEach(function (c) { keyClick(c); });
            keyClick(Qt.Key_Tab);
            // The eye button of the new password field comes first.
            if (!child("repeatPasswordField").activeFocus)
                keyClick(Qt.Key_Tab);
            verify(child("repeatPasswordField").activeFocus);
            "brand-new".split("").forEach(function (c) { keyClick(c); });
            keyClick(Qt.Key_Return);
            waitForSnack("information", "Пароль изменён. Войди с новым паролем.");
            waitForLocation("/auth/login");
            var bodies = TestSupport.serviceBodies("/auth/email/reset-otp");
            compare(bodies.length, 1);
            compare(bodies[0].email, "demo@corvane.test");
            compare(bodies[0].new_password, "brand-new");
        }

        function test_one_eye_reveals_both_passwords() {
            goToCodeStep("demo@corvane.test");
            var first = child("newPasswordField");
            var second = child("repeatPasswordField");
            compare(first.echoMode, TextInput.Password);
            compare(second.echoMode, TextInput.Password);
            first.passwordVisible = true;
            compare(screen.viewModel.passwordsHidden, false);
            compare(second.echoMode, TextInput.Normal);
            second.passwordVisible = false;
            compare(first.echoMode, TextInput.Password);
        }

        // In step 2 the back arrow returns to step 1 with the address kept;
        // in step 1 it closes the screen.
        function test_back_arrow_steps_back_then_closes() {
            goToCodeStep("demo@corvane.test");
            mouseClick(findChild(screen, "appBarBack"));
            compare(screen.viewModel.step, 0);
            compare(child("emailField").text, "demo@corvane.test");
            verify(child("emailField").activeFocus);
            compare(App.router.location, "/auth/forgot-password");
            mouseClick(findChild(screen, "appBarBack"));
            waitForLocation("/auth/login");
        }

        // At the smallest window the form scrolls, and the item with the
        // keyboard is kept in view.
        // What a screen reader gets from the second step's controls.
        function test_screen_reader_names() {
            goToCodeStep("demo@corvane.test");
            var link = TestSupport.accessibleInfo(child("resendLink"));
            compare(link.role, Accessible.Link);
            compare(link.name, "Отправить код ещё раз");
            var code = TestSupport.accessibleInfo(child("codeField"));
            compare(code.role, Accessible.EditableText);
            compare(code.name, "Код из письма");
            var password = TestSupport.accessibleInfo(child("newPasswordField"));
            verify(password.passwordEdit);
            compare(password.name, "Новый пароль");
            var heading = TestSupport.accessibleInfo(findChild(screen, "appBarTitle"));
            compare(heading.role, Accessible.Heading);
            compare(heading.name, "Восстановление пароля");
        }

        // The route the login screen's link pushes loads this screen.
        function test_route_opens_the_screen() {
            screen.destroy();
            var stack = createTemporaryObject(stackComponent, root);
            stack.show(App.router.rootPages);
            var title = null;
            tryVerify(function () {
                title = findChild(stack, "forgotPasswordTitle");
                return title !== null;
            }, 3000, "the reset screen is shown");
            compare(title.text, "Забыл пароль?");
        }

        function test_fits_the_smallest_window() {
            useSmallestWindow();
            goToCodeStep("demo@corvane.test");
            // The tallest form: every field with its error.
            child("repeatPasswordField").forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(child("codeField").errorText, "Код состоит из 6 цифр");
            var scroller = child("forgotPasswordScroller");
            var link = child("resendLink");
            verify(child("changePasswordButton").width <= 400 - 48);
            tryVerify(function () { return scroller.contentHeight > scroller.height; }, 1000,
                      "the form scrolls at 400×600");
            link.forceActiveFocus();
            var bottom = link.mapToItem(scroller, 0, link.height).y;
            verify(bottom <= scroller.height, "the focused link is scrolled into view");
            var code = child("codeField");
            code.forceActiveFocus();
            verify(code.mapToItem(scroller, 0, 0).y >= 0, "the code field is scrolled back into view");
        }
    }
}
