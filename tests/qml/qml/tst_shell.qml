import QtQuick
import QtTest
import Corvane

// TestSupport is a context property that the test program sets, and the
// router is a plain QObject to QML: the linter can see neither.
// qmllint disable unqualified type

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
        name: "Shell"
        when: windowShown

        property var main: null

        function init() {
            TestSupport.releaseRequests();
            // A binding that re-enters itself (a getter whose read makes a
            // provider call its listeners) is a fault, not noise.
            failOnWarning(/Binding loop detected/);
            useLanguage("en");
            TestSupport.setSession(true, true);
            waitForLocation("/home");
            main = createTemporaryObject(mainComponent, root);
            verify(main);
            // Rows and columns are laid out with the next frame.
            tryVerify(function () {
                var tab = findChild(main, "tab_/profile");
                return tab !== null && tab.x > 0;
            });
            tryCompare(child("rootStack"), "busy", false);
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
            var found = findChild(main, name);
            verify(found, "no item named " + name);
            return found;
        }

        function tabLabel(path) {
            var tab = child("tab_" + path);
            return tab.modelData.label;
        }

        function test_tab_labels_data() {
            return [
                {tag: "en", language: "en", labels: ["VPN", "Regions", "Keys", "Profile"]},
                {tag: "ru", language: "ru", labels: ["VPN", "Регионы", "Ключи", "Профиль"]}
            ];
        }

        function test_tab_labels(data) {
            useLanguage(data.language);
            var paths = ["/home", "/regions", "/keys", "/profile"];
            for (var i = 0; i < paths.length; ++i)
                tryCompare(child("tab_" + paths[i]).modelData, "label", data.labels[i]);
        }

        function test_tab_tap_goes_and_selects() {
            mouseClick(child("tab_/regions"));
            waitForLocation("/regions");
            tryVerify(function () { return child("tab_/regions").selected; });
            verify(!child("tab_/home").selected);
            compare(Qt.colorEqual(child("tab_/regions").tint, AppTheme.primary), true);
        }

        function test_child_route_selects_its_tab() {
            App.router.push("/keys/add");
            tryCompare(App.router, "selectedTab", 2);
            tryVerify(function () { return child("tab_/keys").selected; });
            // Reached by go, a page outside the tabs belongs to none.
            App.router.go("/news");
            tryCompare(App.router, "selectedTab", -1);
            var paths = ["/home", "/regions", "/keys", "/profile"];
            for (var i = 0; i < paths.length; ++i)
                tryVerify(function () { return !child("tab_" + paths[i]).selected; });
        }

        // A page pushed from a tab keeps that tab selected (not the VPN tab),
        // and stacks over the tab's page, which comes back when it is popped.
        function test_pushed_route_keeps_its_tab() {
            App.router.go("/profile");
            waitForLocation("/profile");
            var stack = child("shellStack");
            tryCompare(stack, "busy", false);
            var profile = stack.currentItem;
            App.router.push("/plans");
            waitForLocation("/plans");
            tryVerify(function () { return child("tab_/profile").selected; });
            verify(!child("tab_/home").selected);
            compare(stack.depth, 2);
            compare(stack.get(0), profile);
            tryCompare(stack, "busy", false);
            verify(stack.currentItem.visible);
            verify(!profile.visible);
            App.router.pop();
            waitForLocation("/profile");
            compare(stack.currentItem, profile);
            tryCompare(stack, "busy", false);
            verify(profile.visible);
            tryVerify(function () { return findChild(profile, "refreshProfileButton").activeFocus; });
        }

        // A tab's page that comes back while its account read runs (its
        // first row disabled, the page above still fading out with the
        // keyboard) gets the keyboard once the read ends.
        function test_page_back_during_a_load_takes_the_keyboard_after_it() {
            TestSupport.useServiceFake();
            TestSupport.signInToServiceFake(false);
            App.router.go("/profile");
            waitForLocation("/profile");
            var stack = child("shellStack");
            tryCompare(stack, "busy", false);
            var profile = stack.currentItem;
            var refresh = findChild(profile, "refreshProfileButton");
            tryVerify(function () { return refresh.enabled && refresh.activeFocus; }, 5000);
            App.router.push("/plans");
            waitForLocation("/plans");
            tryCompare(stack, "busy", false);
            tryVerify(function () { return !isInside(main.Window.activeFocusItem, profile); });

            TestSupport.holdRequests();
            TestSupport.reloadServiceReads();
            tryVerify(function () { return !refresh.enabled; }, 3000, "the profile loads");
            App.router.pop();
            waitForLocation("/profile");
            tryCompare(stack, "busy", false);
            verify(!refresh.enabled, "still loading once back");
            TestSupport.releaseRequests();
            tryVerify(function () { return refresh.enabled; }, 5000, "loaded");
            tryVerify(function () { return refresh.activeFocus; }, 3000, "focus after the load");
        }

        function isInside(item, ancestor) {
            for (var up = item; up; up = up.parent) {
                if (up === ancestor)
                    return true;
            }
            return false;
        }

        function test_tab_pages_are_kept_data() {
            return [
                {tag: "home", path: "/home", other: "/regions", focus: "connectButton"},
                {tag: "regions", path: "/regions", other: "/home", focus: "regionSearch"},
                {tag: "keys", path: "/keys", other: "/profile", focus: "keysAddButton"},
                {tag: "profile", path: "/profile", other: "/keys", focus: "refreshProfileButton"}
            ];
        }

        // Once shown, a tab's page stays alive while another tab shows:
        // hidden, out of the keyboard's reach and the screen reader's tree,
        // and back as the same page, taking the keyboard, on the next visit.
        function test_tab_pages_are_kept(data) {
            var stack = child("shellStack");
            App.router.go(data.path);
            waitForLocation(data.path);
            tryCompare(stack, "busy", false);
            var page = stack.currentItem;
            var focusItem = findChild(page, data.focus);
            verify(focusItem, "no " + data.focus);
            tryVerify(function () { return focusItem.activeFocus; }, 3000, "first focus");
            verify(TestSupport.shownToScreenReaders(focusItem));

            App.router.go(data.other);
            waitForLocation(data.other);
            tryCompare(stack, "busy", false);
            compare(stack.keptPage(data.path), page);
            verify(!page.visible);
            verify(!focusItem.activeFocus);
            verify(!TestSupport.shownToScreenReaders(focusItem));
            for (var i = 0; i < 30; ++i) {
                keyClick(Qt.Key_Tab);
                verify(!isInside(main.Window.activeFocusItem, page),
                       "Tab reached the hidden page");
            }

            App.router.go(data.path);
            waitForLocation(data.path);
            compare(stack.currentItem, page);
            tryCompare(stack, "busy", false);
            verify(page.visible);
            compare(page.opacity, 1);
            tryVerify(function () { return focusItem.activeFocus; }, 3000, "focus on return");
            verify(TestSupport.shownToScreenReaders(focusItem));
        }

        // The pages kept for one session are gone with it: the next sign-in
        // builds its own.
        function test_sign_out_drops_the_kept_pages() {
            var stack = child("shellStack");
            App.router.go("/regions");
            waitForLocation("/regions");
            tryCompare(stack, "busy", false);
            var regions = stack.currentItem;
            App.router.go("/home");
            waitForLocation("/home");
            tryCompare(stack, "busy", false);
            compare(stack.keptPage("/regions"), regions);
            verify(regions.entry !== undefined);

            TestSupport.setSession(true, false);
            waitForLocation("/auth/login");
            tryVerify(function () { return findChild(main, "tabBar") === null; }, 3000);
            // A destroyed item's properties read as undefined.
            tryVerify(function () { return regions.entry === undefined; }, 3000,
                      "the kept page is gone");

            TestSupport.setSession(true, true);
            waitForLocation("/home");
            App.router.go("/regions");
            waitForLocation("/regions");
            tryVerify(function () {
                var shown = findChild(main, "shellStack");
                return shown !== null && shown.currentItem !== null && !shown.busy;
            });
            verify(child("shellStack").currentItem !== regions);
        }

        function test_not_found_leads_home() {
            App.router.push("/nowhere");
            waitForLocation("/nowhere");
            // A location outside the table shows the not-found page on its own.
            var home = null;
            tryVerify(function () {
                var top = child("rootStack").currentItem;
                home = top ? findChild(top, "notFoundHome") : null;
                return home !== null && home.visible && home.width > 0;
            });
            // A stack takes no input while a transition runs.
            tryCompare(child("shellStack"), "busy", false);
            tryCompare(child("rootStack"), "busy", false);
            mouseClick(home);
            waitForLocation("/home");
            compare(App.router.depth, 1);
        }

        // The page names where the user tried to go, never the query (it may
        // carry an e-mail address or a key).
        function test_not_found_hides_the_query() {
            App.router.go("/nowhere?email=ann%40example.com");
            waitForLocation("/nowhere?email=ann%40example.com");
            var text = null;
            tryVerify(function () {
                var top = child("rootStack").currentItem;
                text = top ? findChild(top, "notFoundLocation") : null;
                return text !== null && text.visible;
            });
            compare(text.text, "/nowhere");
        }

        function test_snack_bar_above_the_pages() {
            TestSupport.postSnackBar("Could not connect: timeout", "failure", true, "");
            var text = null;
            tryVerify(function () {
                text = findChild(main, "snackBarText");
                return text !== null && text.visible;
            });
            compare(text.text, "Could not connect: timeout");
            compare(text.textFormat, Text.PlainText);
            var bar = child("snackBar");
            verify(Qt.colorEqual(bar.color, AppTheme.error));
            mouseClick(child("snackBarClose"));
            tryVerify(function () { return findChild(main, "snackBar") === null; });
        }

        function test_snack_bar_action_and_queue() {
            TestSupport.postSnackBar("Key copied", "success", false, "Undo");
            TestSupport.postSnackBar("<b>plain</b>", "information", false, "");
            tryVerify(function () { return findChild(main, "snackBarAction") !== null; });
            verify(Qt.colorEqual(child("snackBar").color, AppTheme.success));
            var before = TestSupport.snackBarActions();
            mouseClick(child("snackBarAction"));
            compare(TestSupport.snackBarActions(), before + 1);
            tryCompare(child("snackBarText"), "text", "<b>plain</b>");
            verify(Qt.colorEqual(child("snackBar").color, AppTheme.information));
            App.snackBars.dismiss();
        }

        function test_sign_out_covers_the_shell() {
            TestSupport.setSession(true, false);
            waitForLocation("/auth/login");
            tryCompare(child("rootStack"), "depth", 1);
            tryVerify(function () { return findChild(main, "tabBar") === null; }, 3000);
        }
    }

    // A returning user's start: the pages of a signed-in start are built
    // while the stored session is still being read (the router waits), kept
    // when the session leads there and replaced at once when it does not.
    TestCase {
        name: "ShellStart"
        when: windowShown

        function cleanup() {
            TestSupport.setSession(true, true);
        }

        // As at a start, the screen is built outside the window.
        function startHeld() {
            TestSupport.setSession(true, true);
            tryVerify(function () { return App.router && !App.router.waiting; }, 3000);
            TestSupport.holdSession();
            tryVerify(function () { return App.router && App.router.waiting; }, 3000);
            var main = createTemporaryObject(mainComponent, null,
                                             {"provisionalPages": App.signedInStartPages()});
            verify(main);
            verify(findChild(main, "homeViewModel"), "home is built while the session is read");
            return main;
        }

        function homeGone(main) {
            tryVerify(function () { return findChild(main, "homeViewModel") === null; }, 3000,
                      "the provisional home is gone");
        }

        function test_provisional_home_is_kept() {
            var main = startHeld();
            var stack = findChild(main, "rootStack");
            var model = findChild(main, "homeViewModel");
            TestSupport.setSession(true, true);
            tryVerify(function () {
                return App.router && !App.router.waiting && App.router.location === "/home";
            }, 3000);
            compare(findChild(main, "homeViewModel"), model);
            verify(!stack.busy);
            compare(stack.depth, 1);
            // Put into the window, home gives the keyboard to its button.
            main.parent = root;
            tryVerify(function () { return findChild(main, "connectButton").activeFocus; }, 3000,
                      "the connect button takes the keyboard");
        }

        function test_provisional_home_is_replaced_at_once() {
            var main = startHeld();
            var stack = findChild(main, "rootStack");
            TestSupport.setSession(true, false);
            tryVerify(function () {
                return App.router && !App.router.waiting && App.router.location === "/auth/login";
            }, 3000);
            // No fade from home: the sign-in page is simply there.
            verify(!stack.busy);
            compare(stack.depth, 1);
            compare(stack.currentItem.entry.location, "/auth/login");
            homeGone(main);
            main.parent = root;
        }

        // A session that takes too long: the window shows the neutral start
        // page, never pages the session may not lead to.
        function test_emptied_provisional_pages_show_the_start_page() {
            var main = startHeld();
            var stack = findChild(main, "rootStack");
            main.provisionalPages = [];
            verify(!stack.busy);
            compare(stack.depth, 1);
            compare(stack.currentItem.entry.key, "start");
            homeGone(main);
            main.parent = root;
        }
    }
}
