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
        HomeScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "HomeScreen"
        when: windowShown

        property var screen: null

        function initTestCase() {
            TestSupport.useFakeVpn();
            TestSupport.setSession(true, true);
            tryVerify(function () { return App.router && App.router.location === "/home"; }, 5000);
        }

        function init() {
            useLanguage("en");
            App.snackBars.clear();
            screen = createTemporaryObject(screenComponent, root);
            verify(screen);
            waitForRendering(screen);
        }

        function cleanup() {
            if (TestSupport.vpnStatus() !== "disconnected") {
                TestSupport.disconnectVpn();
                tryVerify(function () { return TestSupport.vpnStatus() === "disconnected"; }, 5000);
            }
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

        function test_texts_by_language_data() {
            return [
                {tag: "en", language: "en", button: "Tap to Connect", badge: "Not protected",
                 diagnostics: "Connection diagnostics", region: "Auto — best speed",
                 news: "News"},
                {tag: "ru", language: "ru", button: "Нажми, чтобы подключиться",
                 badge: "Не защищён", diagnostics: "Проверить соединение",
                 region: "Авто — лучшая скорость", news: "Новости"}
            ];
        }

        function test_texts_by_language(data) {
            useLanguage(data.language);
            compare(child("homeTitle").text, "Corvane VPN");
            compare(child("homeTitle").Accessible.role, Accessible.Heading);
            compare(TestSupport.accessibleInfo(child("connectButton")).name, data.button);
            compare(child("statusBadgeText").text, data.badge);
            compare(TestSupport.accessibleInfo(child("diagnosticsButton")).name, data.diagnostics);
            compare(child("regionLine").text, data.region);
            compare(TestSupport.accessibleInfo(child("newsButton")).name, data.news);
            verify(!child("statsRow").visible);
            verify(!child("cancelConnectionButton").visible);
        }

        function test_account_lines_come_after_the_first_frame() {
            tryCompare(child("subscriptionLine"), "visible", true, 5000);
            verify(child("subscriptionText").text.indexOf("Active · ") === 0);
            tryCompare(child("updateBanner"), "visible", true, 5000);
            compare(child("updateBannerTitle").text, "Update available");
            compare(child("updateBannerVersion").text, "New version: 1.4.0");
            tryVerify(function () { return findChild(screen, "promoBanner") !== null; }, 5000);
            verify(child("cleanModeChip").visible);
            // Once the first frame is out, the scroll bar is there too.
            tryVerify(function () { return child("homeScrollBar").status === Loader.Ready; });
        }

        function test_connect_button_has_the_keyboard_and_connects() {
            tryCompare(child("connectButton"), "activeFocus", true);
            keyClick(Qt.Key_Space);
            tryCompare(child("statusBadgeText"), "text", "Protected", 5000);
            compare(TestSupport.accessibleInfo(child("connectButton")).name, "Connected");
            verify(child("statsRow").visible);
            TestSupport.setVpnStats(1023, 1024, 65);
            tryCompare(findChild(child("statTime"), "statValue"), "text", "01:05", 5000);
            compare(findChild(child("statUpload"), "statValue").text, "1023 B");
            compare(findChild(child("statDownload"), "statValue").text, "1.0 KB");

            mouseClick(child("connectButton"));
            tryCompare(child("statusBadgeText"), "text", "Not protected", 5000);
            verify(!child("statsRow").visible);
        }

        function test_cancel_while_connecting() {
            TestSupport.holdConnect(true);
            mouseClick(child("connectButton"));
            tryCompare(child("cancelConnectionButton"), "visible", true, 5000);
            compare(TestSupport.accessibleInfo(child("connectButton")).name, "Connecting…");
            compare(child("statusBadgeText").text, "Connecting");
            mouseClick(child("cancelConnectionButton"));
            tryCompare(child("cancelConnectionButton"), "visible", false, 5000);
            tryCompare(child("statusBadgeText"), "text", "Not protected", 5000);
            TestSupport.holdConnect(false);
        }

        function test_expired_notice_offers_plans() {
            verify(!child("homeNotice").visible);
            TestSupport.markSubscriptionExpired();
            tryCompare(child("homeNotice"), "visible", true);
            compare(child("homeNoticeText").text,
                    "Подписка истекла. VPN отключён. Оплатите для продолжения.");
            compare(child("expiredPlansButton").text, "Перейти к оплате");
            mouseClick(child("expiredPlansButton"));
            tryVerify(function () { return App.router.location === "/plans"; }, 5000);
            App.router.go("/home");
        }

        function test_tab_moves_through_the_screen_in_order() {
            tryCompare(child("connectButton"), "activeFocus", true);
            keyClick(Qt.Key_Tab);
            verify(child("diagnosticsButton").activeFocus);
            keyClick(Qt.Key_Tab);
            verify(child("regionCard").activeFocus);
            keyClick(Qt.Key_Return);
            tryVerify(function () { return App.router.location === "/regions"; }, 5000);
            App.router.go("/home");
        }
    }
}
