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
        id: registerComponent
        RegisterScreen {
            anchors.fill: parent
        }
    }

    Component {
        id: codeComponent
        EmailCodeScreen {
            anchors.fill: parent
        }
    }

    function waitForLocation(location) {
        registerCase.tryVerify(function () { return App.router && App.router.location === location; },
                               5000, "location " + location);
    }

    function useLanguage(code) {
        TestSupport.setLanguage(code);
        registerCase.tryCompare(App, "language", code);
    }

    function child(screen, name) {
        var found = registerCase.findChild(screen, name);
        registerCase.verify(found, "no item named " + name);
        return found;
    }

    function typeText(text) {
        for (var i = 0; i < text.length; ++i)
            registerCase.keyClick(text.charAt(i));
    }

    function errorUnder(field) {
        var line = registerCase.findChild(field, "fieldError");
        return line && line.visible ? line.text : "";
    }

    // Fresh router on the login screen, no snack bar, English.
    function resetApp() {
        TestSupport.useServiceFake();
        TestSupport.useDeviceId("machine-qml");
        TestSupport.setSession(true, false);
        waitForLocation("/auth/login");
        useLanguage("en");
        App.snackBars.dismiss();
    }

    TestCase {
        id: registerCase
        name: "RegisterScreen"
        when: windowShown

        property var screen: null

        function init() {
            root.resetApp();
            App.router.push("/auth/register");
            root.waitForLocation("/auth/register");
            screen = createTemporaryObject(registerComponent, root);
            verify(screen);
            waitForRendering(screen);
        }

        function test_texts_by_language_data() {
            return [
                {tag: "en", language: "en", title: "Create Account", heading: "Join Corvane VPN",
                 subtitle: "Create your account and start protecting your traffic.",
                 name: "Your name", email: "Email address", password: "Password (min 8 characters)",
                 confirmation: "Confirm password", button: "Create Account", link: "Sign In"},
                {tag: "ru", language: "ru", title: "Создать аккаунт", heading: "Присоединяйся к Corvane VPN",
                 subtitle: "Создай аккаунт и начни защищать свой трафик.",
                 name: "Твоё имя", email: "E-mail адрес", password: "Пароль (минимум 8 символов)",
                 confirmation: "Подтвердите пароль", button: "Создать аккаунт", link: "Войти"}
            ];
        }

        function test_texts_by_language(data) {
            root.useLanguage(data.language);
            var title = root.child(screen, "appBarTitle");
            compare(title.text, data.title);
            compare(title.Accessible.role, Accessible.Heading);
            compare(root.child(screen, "registerHeading").text, data.heading);
            compare(root.child(screen, "registerSubtitle").text, data.subtitle);
            compare(root.child(screen, "nameField").placeholderText, data.name);
            compare(root.child(screen, "emailField").placeholderText, data.email);
            compare(root.child(screen, "passwordField").placeholderText, data.password);
            compare(root.child(screen, "confirmationField").placeholderText, data.confirmation);
            compare(root.child(screen, "createAccountButton").text, data.button);
            compare(root.child(screen, "signInLink").text, data.link);
        }

        function test_name_field_takes_the_keyboard() {
            tryCompare(root.child(screen, "nameField"), "activeFocus", true);
        }

        function test_checks_show_under_their_fields_data() {
            return [
                {tag: "all wrong", language: "en", name: "   ", email: "new.corvane.test",
                 password: "1234567", confirmation: "1234568",
                 errors: ["Enter your name", "Enter valid email", "Min 8 characters", "Passwords do not match"]},
                {tag: "only the confirmation", language: "en", name: "Ann", email: "ann@corvane.test",
                 password: "12345678", confirmation: "12345679",
                 errors: ["", "", "", "Passwords do not match"]},
                {tag: "all wrong, ru", language: "ru", name: "", email: "ann",
                 password: "short", confirmation: "",
                 errors: ["Введите имя", "Введите корректный e-mail", "Минимум 8 символов", "Пароли не совпадают"]}
            ];
        }

        function test_checks_show_under_their_fields(data) {
            root.useLanguage(data.language);
            var before = TestSupport.serviceBodies("/auth/email/register").length;
            var started = TestSupport.clientRequestCount();
            var fields = ["nameField", "emailField", "passwordField", "confirmationField"];
            var texts = [data.name, data.email, data.password, data.confirmation];
            for (var i = 0; i < fields.length; ++i) {
                root.child(screen, fields[i]).forceActiveFocus();
                root.typeText(texts[i]);
            }
            mouseClick(root.child(screen, "createAccountButton"));
            for (var j = 0; j < fields.length; ++j) {
                var field = root.child(screen, fields[j]);
                tryCompare(field, "errorText", data.errors[j], 1000, fields[j]);
                tryVerify(function () { return root.errorUnder(field) === data.errors[j]; }, 1000, fields[j]);
            }
            TestSupport.drainEvents();
            compare(TestSupport.clientRequestCount(), started, "no request is started");
            compare(TestSupport.serviceBodies("/auth/email/register").length, before, "nothing is sent");
        }

        function test_one_eye_shows_both_passwords() {
            var password = root.child(screen, "passwordField");
            var confirmation = root.child(screen, "confirmationField");
            compare(password.echoMode, TextInput.Password);
            compare(confirmation.echoMode, TextInput.Password);
            mouseClick(root.child(password, "passwordToggle"));
            tryCompare(password, "echoMode", TextInput.Normal);
            compare(confirmation.echoMode, TextInput.Normal);
            mouseClick(root.child(confirmation, "passwordToggle"));
            tryCompare(password, "echoMode", TextInput.Password);
            compare(confirmation.echoMode, TextInput.Password);
        }

        // Enter walks the fields; Enter in the last one creates the account
        // and the code screen takes over for the address.
        function test_keyboard_creates_the_account() {
            TestSupport.holdRequests();
            tryCompare(root.child(screen, "nameField"), "activeFocus", true);
            root.typeText("Ann");
            keyClick(Qt.Key_Return);
            tryCompare(root.child(screen, "emailField"), "activeFocus", true);
            root.typeText("ann+qml@corvane.test");
            keyClick(Qt.Key_Return);
            tryCompare(root.child(screen, "passwordField"), "activeFocus", true);
            root.typeText("long-enough");
            keyClick(Qt.Key_Return);
            tryCompare(root.child(screen, "confirmationField"), "activeFocus", true);
            root.typeText("long-enough");
            keyClick(Qt.Key_Return);

            var button = root.child(screen, "createAccountButton");
            tryCompare(button, "loading", true);
            compare(button.enabled, false);
            TestSupport.releaseRequests();
            root.waitForLocation("/auth/email-code?email=ann%2Bqml%40corvane.test");
            var sent = TestSupport.serviceBodies("/auth/email/register");
            compare(sent[sent.length - 1].email, "ann+qml@corvane.test");
        }

        function test_back_to_sign_in_data() {
            return [{tag: "link", item: "signInLink"}, {tag: "arrow", item: "appBarBack"}];
        }

        function test_back_to_sign_in(data) {
            mouseClick(root.child(screen, data.item));
            root.waitForLocation("/auth/login");
            compare(App.router.depth, 1);
        }
    }

    TestCase {
        id: codeCase
        name: "EmailCodeScreen"
        when: windowShown

        property var screen: null
        readonly property string email: "code-qml@corvane.test"

        function openCodeScreen() {
            screen = createTemporaryObject(codeComponent, root, {routeArguments: {email: codeCase.email}});
            verify(screen);
            waitForRendering(screen);
        }

        // A pending account for the address, registered through the
        // registration screen as a user would.
        function initTestCase() {
            root.resetApp();
            App.router.push("/auth/register");
            var register = registerComponent.createObject(root);
            var fields = ["nameField", "emailField", "passwordField", "confirmationField"];
            var texts = ["Codie", codeCase.email, "long-enough", "long-enough"];
            for (var j = 0; j < fields.length; ++j) {
                root.child(register, fields[j]).forceActiveFocus();
                root.typeText(texts[j]);
            }
            keyClick(Qt.Key_Return);
            root.waitForLocation("/auth/email-code?email=code-qml%40corvane.test");
            register.destroy();
        }

        function init() {
            TestSupport.releaseRequests();
            App.snackBars.dismiss();
        }

        function test_texts_by_language_data() {
            return [{tag: "en", language: "en", link: "Back to sign in"},
                    {tag: "ru", language: "ru", link: "Вернуться ко входу"}];
        }

        // Russian in every language, as the service's team wrote it.
        function test_texts_by_language(data) {
            root.useLanguage(data.language);
            openCodeScreen();
            compare(root.child(screen, "appBarTitle").text, "Подтверждение email");
            compare(root.child(screen, "appBarBack").visible, false);
            compare(root.child(screen, "emailCodeTitle").text, "Проверь почту");
            compare(root.child(screen, "emailCodeExplanation").text,
                    "Мы отправили 6-значный код на\n" + codeCase.email);
            compare(root.child(screen, "verifyButton").text, "Подтвердить");
            compare(root.child(screen, "emailCodeHint").text, "Не получил код? Проверь папку «Спам».");
            compare(root.child(screen, "emailCodeFooter").text,
                    "После подтверждения email мы активируем пробный период.");
            compare(root.child(screen, "backToSignInLink").text, data.link);
            root.useLanguage("en");
        }

        function test_code_row_takes_the_keyboard() {
            openCodeScreen();
            tryCompare(root.child(screen, "codeInput"), "activeFocus", true);
            compare(root.child(screen, "verifyButton").enabled, false);
            root.typeText("12345");
            compare(root.child(screen, "verifyButton").enabled, false);
        }

        function test_wrong_code_empties_the_boxes() {
            openCodeScreen();
            var before = TestSupport.serviceBodies("/auth/email/verify").length;
            tryCompare(root.child(screen, "codeInput"), "activeFocus", true);
            root.typeText("000000");
            tryCompare(App.snackBars, "showing", true, 5000);
            compare(App.snackBars.kind, "failure");
            tryCompare(root.child(screen, "codeRow"), "code", "");
            tryCompare(root.child(screen, "codeInput"), "activeFocus", true);
            compare(TestSupport.serviceBodies("/auth/email/verify").length, before + 1,
                    "the sixth digit verifies once");
        }

        function test_sixth_digit_verifies_and_signs_in() {
            openCodeScreen();
            TestSupport.holdRequests();
            tryCompare(root.child(screen, "codeInput"), "activeFocus", true);
            root.typeText("123456");
            var button = root.child(screen, "verifyButton");
            tryCompare(button, "loading", true);
            compare(button.enabled, false);
            compare(root.child(screen, "codeRow").enabled, false);
            // Enter while the code is checked starts nothing more.
            keyClick(Qt.Key_Return);
            TestSupport.releaseRequests();
            tryVerify(function () { return (TestSupport.storedValue("access_token") || "").length > 0; },
                      5000, "the token is stored");
            var sent = TestSupport.serviceBodies("/auth/email/verify");
            var last = sent[sent.length - 1];
            compare(last.email, codeCase.email);
            compare(last.code, "123456");
            verify(JSON.stringify(last).indexOf("machine-qml") >= 0, JSON.stringify(last));
            compare(sent.filter(function (body) { return body.code === "123456"; }).length, 1);
        }

        function test_link_leads_back_to_sign_in() {
            App.router.push("/auth/register");
            root.waitForLocation("/auth/register");
            openCodeScreen();
            tryCompare(root.child(screen, "codeInput"), "activeFocus", true);
            // The verify button is disabled while the boxes are empty.
            keyClick(Qt.Key_Tab);
            tryCompare(root.child(screen, "backToSignInLink"), "activeFocus", true);
            keyClick(Qt.Key_Space);
            root.waitForLocation("/auth/login");
            compare(App.router.depth, 1);
        }
    }
}
