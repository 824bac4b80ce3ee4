import QtQuick
import QtTest
import Corvane

// The stealth-mode screen in the real frame (Main.qml: the dialog and snack
// bar hosts), against a fake platform component that records its calls, and
// against this platform's own channel, which has none.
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
        id: mainComponent
        Main {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "StealthModeScreen"
        when: windowShown

        property var main: null

        function initTestCase() {
            TestSupport.setSession(true, true);
            waitForLocation("/home");
        }

        function init() {
            useLanguage("en");
            while (App.snackBars.showing)
                App.snackBars.dismiss();
        }

        function cleanup() {
            root.width = 480;
            root.height = 820;
            if (main)
                main.destroy();
            main = null;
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

        // Opens the screen in the frame with the given component and waits
        // until the status is known.
        function openScreen(fake, status, switchFailure, delayMs) {
            TestSupport.useStealthChannel(fake, status, switchFailure, delayMs);
            main = createTemporaryObject(mainComponent, root);
            verify(main);
            App.router.push("/stealth");
            waitForLocation("/stealth");
            settle();
            var card = null;
            tryVerify(function () { card = findChild(main, "stealthSwitch"); return card !== null; },
                      5000, "the stealth screen shows");
            tryVerify(function () { return !findChild(main, "stealthBusy").visible; }, 5000,
                      "the status is known");
            tryVerify(function () { return card.activeFocus; }, 1000, "the switch has the keyboard");
            return card;
        }

        function child(name) {
            var found = findChild(main, name);
            verify(found, "no item named " + name);
            return found;
        }

        function openDialog() {
            var host = null;
            tryVerify(function () { host = findChild(main, "dialogHost").item; return host !== null; },
                      3000, "a dialog is asked");
            var popup = findChild(host, "dialog");
            tryCompare(popup, "opened", true);
            return popup;
        }

        function dialogGone() {
            tryVerify(function () { return findChild(main, "dialogHost").item === null; }, 3000,
                      "the dialog closed");
        }

        function test_texts_in_both_languages_data() {
            return [
                {tag: "en", language: "en", title: "Stealth Mode",
                 off: "App is visible to everyone", on: "App is hidden from the menu",
                 section: "What Stealth Mode does", codeTitle: "🔐 Secret launch code",
                 note: "Dial in the Phone app",
                 features: ["Icon disappears", "Secret code", "Hidden from settings", "Who it's for"],
                 secondText: "Dial *#*#7305#*#* in the phone app to launch"},
                {tag: "ru", language: "ru", title: "Stealth Mode",
                 off: "Приложение видно всем", on: "Приложение скрыто из меню",
                 section: "Что делает Stealth Mode", codeTitle: "🔐 Секретный код для запуска",
                 note: "Набери в приложении \"Телефон\"",
                 features: ["Иконка исчезает", "Секретный код", "Скрыто из настроек", "Для кого"],
                 secondText: "Набери *#*#7305#*#* в звонилке для запуска"}
            ];
        }

        function test_texts_in_both_languages(data) {
            useLanguage(data.language);
            var card = openScreen(true, true, "", 0);
            compare(findChild(main, "appBarTitle").text, data.title);
            compare(child("stealthCardTitle").text, data.title);
            compare(child("stealthCardSubtitle").text, data.on);
            compare(child("stealthSectionTitle").text, data.section);
            verify(child("stealthCodeBox").visible);
            compare(child("stealthCodeTitle").text, data.codeTitle);
            compare(child("stealthCodeValue").text, "*#*#7305#*#*");
            compare(child("stealthCodeNote").text, data.note);
            for (var i = 0; i < 4; ++i)
                compare(findChild(child("stealthFeature" + i), "featureTitle").text, data.features[i]);
            compare(findChild(child("stealthFeature1"), "featureText").text, data.secondText);
            var info = TestSupport.accessibleInfo(card);
            compare(info.role, Accessible.CheckBox);
            compare(info.name, data.title);
            verify(info.checked);
        }

        // This platform has no stealth component: off on opening, and
        // switching on, once confirmed, fails with the one fixed message.
        function test_platform_without_component() {
            var card = openScreen(false, null, "", 0);
            compare(child("stealthCardSubtitle").text, "App is visible to everyone");
            verify(!child("stealthCodeBox").visible);
            verify(!App.snackBars.showing, "the status query fails silently");
            mouseClick(card);
            var popup = openDialog();
            compare(findChild(popup, "dialogTitle").text, "⚠️ Enable Stealth Mode?");
            compare(findChild(popup, "dialogText").text,
                    "The app icon will disappear from the menu.\n\nTo open the app, dial in the phone dialer:\n\n      *#*#7305#*#*\n\nRemember this code!");
            compare(findChild(popup, "dialogAccept").text, "Enable");
            compare(findChild(popup, "dialogDismiss").text, "Cancel");
            mouseClick(findChild(popup, "dialogAccept"));
            dialogGone();
            tryVerify(function () { return App.snackBars.showing; }, 3000, "a snack bar");
            compare(App.snackBars.text, TestSupport.unavailableStealthMessage());
            compare(App.snackBars.kind, "failure");
            tryVerify(function () { return !findChild(main, "stealthBusy").visible; });
            verify(!TestSupport.accessibleInfo(card).checked);
            verify(!child("stealthCodeBox").visible);
        }

        function test_confirm_cancel_dismiss_data() {
            return [
                {tag: "Enable", how: "accept", calls: ["isEnabled", "enable"], on: true},
                {tag: "Enter", how: "enter", calls: ["isEnabled", "enable"], on: true},
                {tag: "Cancel", how: "cancel", calls: ["isEnabled"], on: false},
                {tag: "Escape", how: "escape", calls: ["isEnabled"], on: false},
                {tag: "click outside", how: "outside", calls: ["isEnabled"], on: false}
            ];
        }

        // Switched from the keyboard; only "Enable" reaches the component.
        function test_confirm_cancel_dismiss(data) {
            var card = openScreen(true, false, "", 0);
            keyClick(Qt.Key_Space);
            var popup = openDialog();
            compare(TestSupport.stealthCalls(), ["isEnabled"]);
            if (data.how === "accept")
                mouseClick(findChild(popup, "dialogAccept"));
            else if (data.how === "enter")
                keyClick(Qt.Key_Return);
            else if (data.how === "cancel")
                mouseClick(findChild(popup, "dialogDismiss"));
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape);
            else
                mouseClick(root, 10, 10);
            dialogGone();
            tryVerify(function () { return !findChild(main, "stealthBusy").visible; });
            TestSupport.drainEvents();
            compare(TestSupport.stealthCalls(), data.calls);
            compare(TestSupport.accessibleInfo(card).checked, data.on);
            compare(child("stealthCodeBox").visible, data.on);
            verify(!App.snackBars.showing);
            tryVerify(function () { return card.activeFocus; }, 1000, "the keyboard is back on the switch");
        }

        // Off without asking; a ring while the component works; a refusal
        // keeps the switch on and says why.
        function test_switching_off_refused() {
            var card = openScreen(true, true, "PlatformException(denied)", 0);
            verify(child("stealthCodeBox").visible);
            TestSupport.holdStealthCalls();
            keyClick(Qt.Key_Return);
            tryVerify(function () { return child("stealthBusy").visible; }, 1000, "the ring shows");
            verify(!child("stealthSwitchTrack").visible);
            compare(findChild(main, "dialogHost").item, null);
            TestSupport.releaseStealthCalls();
            tryVerify(function () { return App.snackBars.showing; }, 3000, "a snack bar");
            compare(App.snackBars.text, "PlatformException(denied)");
            verify(!child("stealthBusy").visible);
            verify(child("stealthSwitchTrack").visible);
            verify(TestSupport.accessibleInfo(card).checked);
            compare(TestSupport.stealthCalls(), ["isEnabled", "disable"]);
        }

        function test_switching_off() {
            var card = openScreen(true, true, "", 0);
            mouseClick(card);
            tryVerify(function () { return !TestSupport.accessibleInfo(card).checked; }, 3000);
            compare(child("stealthCardSubtitle").text, "App is visible to everyone");
            verify(!child("stealthCodeBox").visible);
            compare(TestSupport.stealthCalls(), ["isEnabled", "disable"]);
        }

        // The whole screen is reachable in the smallest window.
        function test_smallest_window_scrolls() {
            root.width = 400;
            root.height = 600;
            openScreen(true, true, "", 0);
            var scroller = child("stealthScroller");
            verify(scroller.contentHeight > scroller.height);
            scroller.contentY = scroller.contentHeight - scroller.height;
            var last = child("stealthFeature3");
            var bottom = last.mapToItem(scroller, 0, last.height).y;
            verify(bottom <= scroller.height, "the last row can be scrolled into view");
        }
    }
}
