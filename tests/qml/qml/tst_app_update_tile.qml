import QtQuick
import QtTest
import Corvane

// TestSupport is a context property that the test program sets; the linter
// cannot see it.
// qmllint disable unqualified

Item {
    id: root
    width: 480
    height: 820

    // Placed as a screen places it: no properties of its own.
    Component {
        id: tileComponent
        Column {
            width: root.width
            AppUpdateTile {}
        }
    }

    TestCase {
        name: "AppUpdateTile"
        when: windowShown

        property var layout: null

        function initTestCase() {
            TestSupport.useFakeVpn();
        }

        function init() {
            TestSupport.setLanguage("en");
            tryCompare(App, "language", "en");
            layout = createTemporaryObject(tileComponent, root);
            verify(layout);
            waitForRendering(layout);
        }

        function child(name) {
            var found = findChild(layout, name);
            verify(found, "no item named " + name);
            return found;
        }

        function test_shows_the_installed_version_and_checks() {
            compare(child("appUpdateTile").width, root.width);
            compare(child("appUpdateTitle").text, "App version");
            tryCompare(child("appUpdateInstalled"), "text", "1.3.4 (43)", 5000);
            mouseClick(child("appUpdateCheck"));
            tryCompare(child("appUpdateMessage"), "text", "An update is available.", 5000);
            verify(child("appUpdateNewVersion").visible);
            compare(child("appUpdateNewVersion").text, "New version: 1.4.0");
            verify(child("appUpdateDownload").visible);
            mouseClick(child("appUpdateDownload"));
            compare(TestSupport.openedLinkCount(), 1);
        }

        function test_russian_texts() {
            TestSupport.setLanguage("ru");
            tryCompare(App, "language", "ru");
            compare(child("appUpdateTitle").text, "Версия приложения");
            compare(TestSupport.accessibleInfo(child("appUpdateCheck")).name, "Проверить обновления");
            // Keyboard: the check button is reachable and pressed with Space.
            child("appUpdateCheck").forceActiveFocus();
            keyClick(Qt.Key_Space);
            tryCompare(child("appUpdateMessage"), "text", "Доступно обновление.", 5000);
        }
    }
}
