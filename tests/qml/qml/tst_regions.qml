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
        RegionsScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "RegionsScreen"
        when: windowShown

        property var screen: null

        function initTestCase() {
            TestSupport.useFakeVpn();
            TestSupport.setSession(true, true);
        }

        function init() {
            TestSupport.setLanguage("en");
            tryCompare(App, "language", "en");
            screen = createTemporaryObject(screenComponent, root);
            verify(screen);
            waitForRendering(screen);
            tryVerify(function () { return findChild(screen, "regionTile_1") !== null; }, 5000);
        }

        function cleanup() {
            if (TestSupport.vpnStatus() !== "disconnected") {
                TestSupport.disconnectVpn();
                tryVerify(function () { return TestSupport.vpnStatus() === "disconnected"; }, 5000);
            }
        }

        function child(name) {
            var found = findChild(screen, name);
            verify(found, "no item named " + name);
            return found;
        }

        function test_texts_by_language_data() {
            return [
                {tag: "en", language: "en", title: "Regions", subtitle: "Select a server location",
                 hint: "Search country…", auto: "Auto, Best available speed",
                 section: "ALL SERVERS", button: "Connect to Region"},
                {tag: "ru", language: "ru", title: "Регионы", subtitle: "Выбери расположение сервера",
                 hint: "Поиск страны…", auto: "Авто, Лучшая доступная скорость",
                 section: "ВСЕ СЕРВЕРЫ", button: "Подключить регион"}
            ];
        }

        function test_texts_by_language(data) {
            TestSupport.setLanguage(data.language);
            tryCompare(App, "language", data.language);
            compare(findChild(child("regionsAppBar"), "appBarTitle").text, data.title);
            compare(child("regionsSubtitle").text, data.subtitle);
            compare(child("regionSearch").placeholderText, data.hint);
            compare(TestSupport.accessibleInfo(child("autoTile")).name, data.auto);
            compare(child("regionsSection").text, data.section);
            compare(child("regionConnectButton").text, data.button);
        }

        function test_search_field_has_the_keyboard_and_filters() {
            tryCompare(child("regionSearch"), "activeFocus", true);
            verify(findChild(screen, "regionTile_5") === null);
            keyClick("H");
            keyClick("e");
            keyClick("L");
            tryVerify(function () { return findChild(screen, "regionTile_1") === null; });
            verify(findChild(screen, "regionTile_3") !== null);
            verify(child("regionSearchClear").visible);
            keyClick("x");
            tryCompare(findChild(child("regionsList"), "refreshListEmptyText"), "text",
                       "No regions match \"helx\"");
            mouseClick(child("regionSearchClear"));
            tryVerify(function () { return findChild(screen, "regionTile_1") !== null; });
            compare(child("regionSearch").text, "");
        }

        function test_pick_connect_and_disconnect() {
            verify(TestSupport.accessibleInfo(child("autoTile")).checked);
            mouseClick(child("regionTile_2"));
            tryVerify(function () { return TestSupport.accessibleInfo(child("regionTile_2")).checked; });
            verify(!TestSupport.accessibleInfo(child("autoTile")).checked);
            mouseClick(child("regionConnectButton"));
            tryCompare(child("regionDisconnectButton"), "visible", true, 5000);
            compare(TestSupport.vpnStatus(), "connected");
            compare(TestSupport.accessibleInfo(child("regionDisconnectButton")).name, "Disconnect");
            child("regionDisconnectButton").forceActiveFocus();
            keyClick(Qt.Key_Return);
            tryCompare(child("regionConnectButton"), "visible", true, 5000);
            tryVerify(function () { return TestSupport.vpnStatus() === "disconnected"; }, 5000);
            mouseClick(child("autoTile"));
            tryVerify(function () { return TestSupport.accessibleInfo(child("autoTile")).checked; });
        }
    }
}
