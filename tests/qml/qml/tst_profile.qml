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
        id: screenComponent
        ProfileScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "ProfileScreen"
        when: windowShown

        property var screen: null

        function initTestCase() {
            TestSupport.setSession(true, true);
            TestSupport.useFakePlatform();
            // The router is rebuilt for the session: the shell's start.
            tryVerify(function () { return App.router && App.router.location === "/home"; }, 5000);
        }

        function init() {
            TestSupport.useServiceFake();
            TestSupport.signInToServiceFake(false);
            TestSupport.failWrites(false);
            useLanguage("en");
            App.router.go("/profile");
            tryVerify(function () { return App.router && App.router.location === "/profile"; }, 5000);
            while (App.snackBars.showing)
                App.snackBars.dismiss();
            screen = createTemporaryObject(screenComponent, root);
            verify(screen);
            tryCompare(child("profileName"), "text", "Demo", 5000);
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

        function reveal(item) {
            var scroller = child("profileScroller");
            var y = item.mapToItem(scroller.contentItem, 0, 0).y;
            scroller.contentY = Math.max(0, Math.min(y - 100, scroller.contentHeight - scroller.height));
            waitForRendering(screen);
        }

        function rowTitle(row) {
            return row.title;
        }

        function test_texts_in_both_languages_data() {
            return [
                {tag: "en", language: "en", title: "Profile", language_row: "Language",
                 name: "English", clean: "Clean Mode", guard: "Route Guard",
                 subscription: "Subscription", badge: "Active", buy: "Renew subscription",
                 share: "Share connection", signOut: "Sign Out", days: "days left"},
                {tag: "ru", language: "ru", title: "Профиль", language_row: "Язык",
                 name: "Русский", clean: "Чистый режим", guard: "Защита маршрута",
                 subscription: "Подписка", badge: "Активна", buy: "Продлить подписку",
                 share: "Поделиться подключением", signOut: "Выйти", days: "дней осталось"}
            ];
        }

        function test_texts_in_both_languages(data) {
            useLanguage(data.language);
            compare(findChild(screen, "appBarTitle").text, data.title);
            compare(rowTitle(child("languageRow")), data.language_row);
            compare(child("languageRow").trailingText, data.name);
            compare(child("cleanModeSwitch").title, data.clean);
            compare(child("routeGuardSwitch").title, data.guard);
            compare(rowTitle(child("shareConnectionRow")), data.share);
            compare(child("signOutButton").Accessible.name, data.signOut);
            tryCompare(child("subscriptionBadge").children[0], "text", data.badge, 5000);
            compare(child("buySubscriptionButton").text, data.buy);
            tryVerify(function () { return child("profileStatusLine").text.indexOf(data.days) > 0; },
                      5000, child("profileStatusLine").text);
            compare(child("emailRow").subtitle, "demo@corvane.test · подтверждена");
        }

        function test_account_card() {
            compare(child("avatarLetter").text, "D");
            compare(child("profileIdLine").text, "ID 42 · demo@corvane.test");
            verify(!child("vipChip").visible);
            verify(!child("retryProfileButton").visible);
            tryCompare(child("telegramRow"), "trailingText", "@corvane_demo", 5000);
        }

        function test_failed_read_offers_a_retry() {
            TestSupport.refuseService("/me", 500, "down");
            TestSupport.refuseService("/me", 500, "down");
            TestSupport.signInToServiceFake(false);
            tryCompare(child("profileStatusLine"), "text", "Не удалось загрузить данные", 5000);
            verify(child("retryProfileButton").visible);
            mouseClick(child("retryProfileButton"));
            tryVerify(function () { return !child("retryProfileButton").visible; }, 5000);
            compare(child("profileName").text, "Demo");
        }

        // A second screen made while the profile loads late (until
        // TestSupport.releaseRequests()); the first one is hidden, as a tab
        // that is not showing.
        function screenWhileLoading() {
            var shown = child("refreshProfileButton");
            // The reads that signing in started are over.
            tryVerify(function () { return shown.enabled; }, 5000, "the profile is loaded");
            screen.visible = false;
            TestSupport.holdRequests();
            TestSupport.reloadServiceReads();
            tryVerify(function () { return !shown.enabled; }, 3000, "the profile loads");
            var loading = createTemporaryObject(screenComponent, root);
            verify(loading);
            return loading;
        }

        // The refresh button is the first row: disabled while the profile
        // loads, it takes the keyboard once the load ends, also when the
        // page was hidden and shown meanwhile (a tab left and come back to),
        // and keeps it through a refresh started from the keyboard.
        function test_first_row_takes_the_keyboard_after_a_slow_load_data() {
            return [
                {tag: "built while loading", hideAndShow: false},
                {tag: "shown again while loading", hideAndShow: true}
            ];
        }

        function test_first_row_takes_the_keyboard_after_a_slow_load(data) {
            var loading = screenWhileLoading();
            var button = findChild(loading, "refreshProfileButton");
            verify(!button.enabled);
            TestSupport.drainEvents();
            verify(!button.activeFocus);
            if (data.hideAndShow) {
                loading.visible = false;
                TestSupport.drainEvents();
                loading.visible = true;
            }
            TestSupport.releaseRequests();
            tryVerify(function () { return button.enabled; }, 5000, "enabled once loaded");
            tryVerify(function () { return button.activeFocus; }, 3000, "focus after the load");

            TestSupport.holdRequests();
            keyClick(Qt.Key_Space);
            tryVerify(function () { return !button.enabled; }, 3000, "refreshing");
            TestSupport.releaseRequests();
            tryVerify(function () { return button.enabled; }, 5000, "refreshed");
            tryVerify(function () { return button.activeFocus; }, 3000, "focus after the refresh");
        }

        // A load the page did not start (another screen's refresh) takes
        // the keyboard from the row for a while, not for good: also when the
        // keyboard was parked meanwhile on an item that is no control (a
        // page in a transition), or the page was hidden and shown again.
        function test_first_row_gets_the_keyboard_back_after_a_load_elsewhere_data() {
            return [
                {tag: "left alone", park: false, hideAndShow: false},
                {tag: "parked outside the controls", park: true, hideAndShow: false},
                {tag: "hidden and shown", park: false, hideAndShow: true}
            ];
        }

        function test_first_row_gets_the_keyboard_back_after_a_load_elsewhere(data) {
            var button = child("refreshProfileButton");
            tryVerify(function () { return button.enabled && button.activeFocus; }, 5000);
            TestSupport.holdRequests();
            TestSupport.reloadServiceReads();
            tryVerify(function () { return !button.enabled; }, 3000, "the profile loads");
            if (data.park)
                root.forceActiveFocus();
            if (data.hideAndShow) {
                screen.visible = false;
                TestSupport.drainEvents();
                screen.visible = true;
            }
            TestSupport.releaseRequests();
            tryVerify(function () { return button.enabled; }, 5000, "loaded");
            tryVerify(function () { return button.activeFocus; }, 3000, "focus after the load");
        }

        // A user who moves into the rows while the profile loads keeps
        // their place when the load ends.
        function test_load_end_leaves_a_chosen_row_alone() {
            var loading = screenWhileLoading();
            var button = findChild(loading, "refreshProfileButton");
            var row = findChild(loading, "languageRow");
            verify(row);
            TestSupport.drainEvents();
            row.forceActiveFocus();
            TestSupport.releaseRequests();
            tryVerify(function () { return button.enabled; }, 5000, "enabled once loaded");
            TestSupport.drainEvents();
            verify(row.activeFocus);
        }

        function test_language_dialog_switches_at_once_and_stores() {
            var row = child("languageRow");
            mouseClick(row);
            var dialogLoader = child("languageDialogLoader");
            tryVerify(function () { return dialogLoader.item !== null; });
            var russian = findChild(dialogLoader.item, "russianLanguageRow");
            var german = findChild(dialogLoader.item, "germanLanguageRow");
            verify(russian);
            tryVerify(function () { return russian.visible && russian.width > 0; });
            compare(findChild(dialogLoader.item, "languageDialogTitle").text, "Language");
            verify(findChild(dialogLoader.item, "englishLanguageRow").selected);
            // Deutsch cannot be picked.
            mouseClick(german);
            compare(App.language, "en");
            mouseClick(russian);
            tryCompare(App, "language", "ru");
            tryCompare(dialogLoader, "active", false, 3000);
            compare(TestSupport.storedValue("app_language"), "ru");
            compare(row.trailingText, "Русский");
            compare(findChild(screen, "appBarTitle").text, "Профиль");
            // Opened again: the title in Russian, Russian selected.
            mouseClick(row);
            tryVerify(function () { return dialogLoader.item !== null; });
            compare(findChild(dialogLoader.item, "languageDialogTitle").text, "Выбор языка");
            verify(findChild(dialogLoader.item, "russianLanguageRow").selected);
            keyClick(Qt.Key_Escape);
            tryCompare(dialogLoader, "active", false, 3000);
        }

        function test_clean_mode_write_failure_keeps_the_switch() {
            var cleanMode = child("cleanModeSwitch");
            reveal(cleanMode);
            tryCompare(cleanMode, "checked", true);
            TestSupport.failWrites(true);
            mouseClick(cleanMode);
            tryVerify(function () { return App.snackBars.showing; }, 5000);
            compare(App.snackBars.kind, "failure");
            verify(App.snackBars.text.indexOf("Could not save the setting") === 0, App.snackBars.text);
            tryCompare(cleanMode, "checked", true);
            App.snackBars.dismiss();

            TestSupport.failWrites(false);
            mouseClick(cleanMode);
            tryCompare(cleanMode, "checked", false);
            tryVerify(function () { return TestSupport.storedValue("setting_ad_blocker") === "false"; },
                      3000);
        }

        function test_route_guard_cannot_be_turned_on() {
            var guard = child("routeGuardSwitch");
            reveal(guard);
            verify(!guard.enabled);
            mouseClick(guard);
            keyClick(Qt.Key_Space);
            compare(guard.checked, false);
        }

        function test_rows_lead_to_their_screens_data() {
            return [
                {tag: "referral", row: "referralRow", location: "/referral"},
                {tag: "promo", row: "promoRow", location: "/promo"},
                {tag: "traffic", row: "trafficRow", location: "/traffic"},
                {tag: "doctor", row: "doctorRow", location: "/diagnostics"},
                {tag: "share", row: "shareConnectionRow", location: "/qr-share"},
                {tag: "support", row: "supportRow", location: "/support"},
                {tag: "buy", row: "buySubscriptionButton", location: "/plans"}
            ];
        }

        function test_rows_lead_to_their_screens(data) {
            var row = child(data.row);
            reveal(row);
            mouseClick(row);
            tryVerify(function () { return App.router.location === data.location; }, 3000,
                      data.location);
        }

        function test_privacy_policy_opens_in_the_browser() {
            var row = child("privacyRow");
            reveal(row);
            var before = TestSupport.openedLinks().length;
            row.forceActiveFocus();
            keyClick(Qt.Key_Return);
            var links = TestSupport.openedLinks();
            compare(links.length, before + 1);
            verify(links[links.length - 1].indexOf("/privacy") > 0, links[links.length - 1]);
        }

        function test_fits_the_smallest_window_by_scrolling() {
            screen.destroy();
            screen = createTemporaryObject(screenComponent, smallest);
            tryCompare(child("profileName"), "text", "Demo", 5000);
            tryVerify(function () { return child("subscriptionCard").visible; }, 5000);
            waitForRendering(screen);
            var scroller = child("profileScroller");
            verify(scroller.contentHeight > scroller.height);
            var signOut = child("signOutButton");
            reveal(signOut);
            var bottom = signOut.mapToItem(smallest, 0, signOut.height).y;
            verify(bottom <= smallest.height, "sign out reachable: " + bottom);
        }
    }
}
