import QtQuick
import QtTest
import Corvane

// The per-application exclusions notice in both languages, and its back
// arrow.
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
        name: "SplitTunnelingScreen"
        when: windowShown

        property var main: null

        function initTestCase() {
            TestSupport.setSession(true, true);
            waitForLocation("/home");
        }

        function init() {
            main = createTemporaryObject(mainComponent, root);
            verify(main);
        }

        function cleanup() {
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

        function openNotice() {
            App.router.go("/stealth");
            waitForLocation("/stealth");
            App.router.push("/split-tunneling");
            waitForLocation("/split-tunneling");
            settle();
            var text = null;
            tryVerify(function () { text = findChild(main, "splitTunnelingText"); return text !== null; },
                      5000, "the notice shows");
            return text;
        }

        function test_notice_in_both_languages_data() {
            return [
                {tag: "en", language: "en", title: "App exclusions",
                 text: "Per-app exclusions are currently supported only on Android."},
                {tag: "ru", language: "ru", title: "Исключения приложений",
                 text: "Исключения отдельных приложений пока поддерживаются только на Android."}
            ];
        }

        function test_notice_in_both_languages(data) {
            useLanguage(data.language);
            var text = openNotice();
            compare(text.text, data.text);
            compare(TestSupport.accessibleInfo(text).name, data.text);
            // The notice page's own bar (the page below has one too).
            var notice = findChild(main, "splitTunnelingNotice");
            verify(notice.width <= 520);
            verify(findChild(main, "splitTunnelingIcon").visible);
            var page = notice;
            while (page && page.routeLocation !== "/split-tunneling")
                page = page.parent;
            verify(page, "the notice sits on its page");
            compare(findChild(page, "appBarTitle").text, data.title);
            useLanguage("en");
        }

        // The back arrow has the keyboard; Enter returns to the page below.
        function test_back_returns() {
            openNotice();
            var page = findChild(main, "splitTunnelingNotice");
            while (page && page.routeLocation !== "/split-tunneling")
                page = page.parent;
            var back = findChild(page, "appBarBack");
            tryVerify(function () { return back.activeFocus; }, 1000, "the back arrow has the keyboard");
            keyClick(Qt.Key_Return);
            waitForLocation("/stealth");
        }

        function test_back_by_pointer() {
            openNotice();
            var page = findChild(main, "splitTunnelingNotice");
            while (page && page.routeLocation !== "/split-tunneling")
                page = page.parent;
            mouseClick(findChild(page, "appBarBack"));
            waitForLocation("/stealth");
        }
    }
}
