import QtQuick
import QtTest
import Corvane

// The decoy calculator in the real frame: keys by pointer, by Tab and
// Space, and typed; the secret number opens the application.
//
// TestSupport is a context property that the test program sets; the linter
// cannot see it, nor the methods of App.router.
// qmllint disable unqualified
// qmllint disable type

Item {
    id: root
    width: 480
    height: 820

    Component {
        id: mainComponent
        Main {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "DecoyCalculatorScreen"
        when: windowShown

        property var main: null

        function initTestCase() {
            TestSupport.setSession(true, true);
            waitForLocation("/home");
        }

        function init() {
            useLanguage("en");
            main = createTemporaryObject(mainComponent, root);
            verify(main);
            App.router.go("/calculator");
            waitForLocation("/calculator");
            settle();
            tryVerify(function () { return findChild(main, "calculatorDisplay") !== null; }, 5000,
                      "the calculator shows");
            tryVerify(function () { return screen().activeFocus; }, 1000, "the page takes the keyboard");
        }

        function cleanup() {
            root.width = 480;
            root.height = 820;
            App.router.go("/home");
            waitForLocation("/home");
        }

        // The page stacks at rest: a page still fading in takes no input.
        function settle() {
            tryCompare(findChild(main, "rootStack"), "busy", false);
            var shell = findChild(main, "shellStack");
            if (shell)
                tryCompare(shell, "busy", false);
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
            var found = findChild(main, name);
            verify(found, "no item named " + name);
            return found;
        }

        function screen() {
            var display = findChild(main, "calculatorDisplay");
            var page = display;
            while (page && page.viewModel === undefined)
                page = page.parent;
            return page;
        }

        function key(label) {
            return child("calculatorKey_" + label);
        }

        function clickKeys(labels) {
            for (var i = 0; i < labels.length; ++i)
                mouseClick(key(labels[i]));
        }

        function typeKeys(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function display() {
            return child("calculatorDisplay").text;
        }

        function test_key_names_in_both_languages_data() {
            return [
                {tag: "en", language: "en",
                 names: {"÷": "Divide", "×": "Multiply", "-": "Minus", "+": "Plus", "=": "Equals",
                         "C": "Clear", "+/-": "Change sign", "%": "Percent", "⌫": "Backspace",
                         ".": "Decimal point", "7": "7"}},
                {tag: "ru", language: "ru",
                 names: {"÷": "Разделить", "×": "Умножить", "-": "Минус", "+": "Плюс", "=": "Равно",
                         "C": "Сбросить", "+/-": "Сменить знак", "%": "Процент", "⌫": "Стереть",
                         ".": "Десятичная точка", "7": "7"}}
            ];
        }

        function test_key_names_in_both_languages(data) {
            useLanguage(data.language);
            for (var label in data.names) {
                var info = TestSupport.accessibleInfo(key(label));
                compare(info.role, Accessible.Button, label);
                compare(info.name, data.names[label], label);
            }
            compare(display(), "0");
            verify(!child("calculatorExpression").visible);
            compare(TestSupport.accessibleInfo(child("calculatorDisplay")).name, "0");
        }

        function test_pointer_data() {
            return [
                {tag: "division", keys: ["1", "÷", "3", "="], display: "0.33333333", expression: ""},
                {tag: "by zero", keys: ["7", "÷", "0", "="], display: "0", expression: ""},
                {tag: "pending", keys: ["1", "2", "+"], display: "12", expression: "12 + "},
                {tag: "point first", keys: ["1", "2", "+", ".", "5", "="], display: "12.5", expression: ""},
                {tag: "sign of zero", keys: ["+/-"], display: "0", expression: ""},
                {tag: "percent", keys: ["5", "0", "%"], display: "0.5", expression: ""},
                {tag: "backspace", keys: ["1", "2", "⌫"], display: "1", expression: ""},
                {tag: "clear", keys: ["1", "+", "2", "C"], display: "0", expression: ""}
            ];
        }

        function test_pointer(data) {
            clickKeys(data.keys);
            compare(display(), data.display);
            compare(child("calculatorExpression").text, data.expression);
            compare(child("calculatorExpression").visible, data.expression.length > 0);
        }

        function test_typed_keys_data() {
            return [
                {tag: "sum with Enter", text: "12+.5", finish: Qt.Key_Return, display: "12.5"},
                {tag: "product with =", text: "2*3=", finish: 0, display: "6"},
                {tag: "comma as point", text: "1,5/3", finish: Qt.Key_Enter, display: "0.5"},
                {tag: "Backspace", text: "123", finish: Qt.Key_Backspace, display: "12"},
                {tag: "Escape clears", text: "123+4", finish: Qt.Key_Escape, display: "0"},
                {tag: "F9 changes the sign", text: "5", finish: Qt.Key_F9, display: "-5"},
                {tag: "letters do nothing", text: "7ab", finish: 0, display: "7"}
            ];
        }

        function test_typed_keys(data) {
            typeKeys(data.text);
            if (data.finish !== 0)
                keyClick(data.finish);
            compare(display(), data.display);
            compare(App.router.location, "/calculator");
        }

        // Tab walks the keys row by row; Space presses the focused key and
        // typed keys still work while a key has the focus.
        function test_tab_and_space() {
            keyClick(Qt.Key_Tab);
            verify(key("C").activeFocus);
            for (var i = 0; i < 4; ++i)
                keyClick(Qt.Key_Tab);
            verify(key("7").activeFocus);
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Space);
            compare(display(), "77");
            typeKeys("+3");
            keyClick(Qt.Key_Return);
            compare(display(), "80");
            verify(key("7").activeFocus);
        }

        function test_long_display_uses_smaller_type() {
            var shown = child("calculatorDisplay");
            typeKeys("123456789");
            compare(shown.font.pixelSize, 64);
            typeKeys("0");
            compare(shown.font.pixelSize, 40);
            typeKeys("123");
            compare(display(), "123456789012");
        }

        function test_unlock_data() {
            return [
                {tag: "typed", typed: true},
                {tag: "clicked", typed: false}
            ];
        }

        function test_unlock(data) {
            if (data.typed) {
                typeKeys("8642");
                keyClick(Qt.Key_Return);
            } else {
                clickKeys(["8", "6", "4", "2", "="]);
            }
            waitForLocation("/home");
        }

        function test_near_misses_stay() {
            typeKeys("8642+1=");
            compare(display(), "8643");
            typeKeys("8642");
            keyClick(Qt.Key_Backspace);
            typeKeys("2=");
            compare(display(), "8642");
            TestSupport.drainEvents();
            compare(App.router.location, "/calculator");
        }

        // Every key fits in the smallest window.
        function test_smallest_window() {
            root.width = 400;
            root.height = 600;
            waitForRendering(main);
            var labels = ["C", "÷", "⌫", "="];
            for (var i = 0; i < labels.length; ++i) {
                var item = key(labels[i]);
                var corner = item.mapToItem(root, item.width, item.height);
                var origin = item.mapToItem(root, 0, 0);
                verify(origin.x >= 0 && origin.y >= 0, labels[i]);
                verify(corner.x <= 400 && corner.y <= 600, labels[i]);
                verify(item.width >= 48, labels[i]);
            }
            clickKeys(["4", "×", "5", "="]);
            compare(display(), "20");
        }
    }
}
