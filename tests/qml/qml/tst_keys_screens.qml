import QtQuick
import QtTest
import Corvane

// The key screens and the sharing screen, in English and Russian: states,
// texts, the card menu, the add screen's live check, the scanner's picture
// files and the QR picture of the current access.
// TestSupport is a context property that the test program sets; the linter
// cannot see it, nor the methods of App.router and App.snackBars.
// qmllint disable unqualified
// qmllint disable type

Item {
    id: root
    width: 480
    height: 820

    Component {
        id: listComponent
        KeysListScreen {
            anchors.fill: parent
        }
    }

    Component {
        id: addComponent
        AddKeyScreen {
            anchors.fill: parent
        }
    }

    Component {
        id: scanComponent
        QrScanScreen {
            anchors.fill: parent
        }
    }

    Component {
        id: shareComponent
        QrShareScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "KeyScreens"
        when: windowShown

        property var screen: null
        readonly property string trojan: "trojan://pw@trojan.example:8443?security=none#Office"

        function initTestCase() {
            TestSupport.setSession(true, true);
            waitForLocation("/home");
        }

        function init() {
            TestSupport.clearKeys();
            App.router.go("/keys");
            waitForLocation("/keys");
            while (App.snackBars.showing)
                App.snackBars.dismiss();
        }

        function waitForLocation(location) {
            tryVerify(function () { return App.router && App.router.location === location; },
                      5000, "location " + location);
        }

        function useLanguage(code) {
            TestSupport.setLanguage(code);
            tryCompare(App, "language", code);
        }

        function open(component, args) {
            screen = createTemporaryObject(component, root, {routeArguments: args || {}});
            verify(screen);
            waitForRendering(screen);
            return screen;
        }

        function child(name) {
            var found = findChild(screen, name);
            verify(found, "no item named " + name);
            return found;
        }

        function waitForSnack(kind, text) {
            tryVerify(function () { return App.snackBars.showing && App.snackBars.text === text; },
                      5000, "snack bar " + text);
            compare(App.snackBars.kind, kind);
            App.snackBars.dismiss();
        }

        function languages_data() {
            return [
                {tag: "en", language: "en", empty: "Your keys will appear here",
                 connect: "Connect", rename: "Rename", recognized: "Recognized as VLESS",
                 camera: "Camera unavailable:\n", share: "No active VPN key",
                 expires: "Expires: "},
                {tag: "ru", language: "ru", empty: "Здесь будут твои ключи",
                 connect: "Подключить", rename: "Переименовать",
                 recognized: "Распознан как VLESS", camera: "Камера недоступна:\n",
                 share: "Нет активного VPN ключа", expires: "Истекает: "}
            ];
        }

        function test_list_empty_then_one_key_data() { return languages_data(); }
        function test_list_empty_then_one_key(data) {
            useLanguage(data.language);
            open(listComponent);
            tryVerify(function () { return child("keysEmpty").visible; }, 5000);
            verify(findChild(screen, "keysBanner") === null || !findChild(screen, "keysBanner").visible);
            verify(!child("keysList").visible);

            TestSupport.storeKey(trojan, "");
            tryVerify(function () { return child("keysList").visible; }, 5000);
            verify(!child("keysEmpty").visible);
            tryVerify(function () { return findChild(screen, "keysBanner") !== null; }, 5000);
            // The card's delegate is made on the list's next layout.
            tryVerify(function () { return findChild(screen, "keyCardName") !== null; }, 5000, "card");
            var name = findChild(screen, "keyCardName");
            compare(name.text, "Office");
            compare(child("keyCardSubtitle").text, "Trojan · trojan.example:8443");
            var connect = child("keyCardConnect");
            compare(TestSupport.accessibleInfo(connect).name, data.connect);

            // The card menu: its three entries, Delete in red.
            var card = child("keyCard");
            mouseClick(child("keyCardMenuButton"));
            tryVerify(function () { return card.menu && card.menu.opened; }, 5000, "menu");
            var menu = card.menu;
            compare(menu.itemAt(0).text, data.rename);
            verify(!menu.itemAt(0).destructive);
            verify(menu.itemAt(2).destructive);
            menu.close();
            useLanguage("en");
        }

        function test_copy_uri_and_delete() {
            useLanguage("en");
            TestSupport.storeKey(trojan, "Mine");
            open(listComponent);
            tryVerify(function () { return findChild(screen, "keyCardMenuButton") !== null; }, 5000);
            var card = child("keyCard");
            mouseClick(child("keyCardMenuButton"));
            tryVerify(function () { return card.menu && card.menu.opened; }, 5000, "menu");
            mouseClick(card.menu.itemAt(1));
            waitForSnack("neutral", "URI copied");

            tryVerify(function () { return !card.menu.visible; }, 5000);
            mouseClick(child("keyCardMenuButton"));
            tryVerify(function () { return card.menu.opened; }, 5000, "menu again");
            mouseClick(card.menu.itemAt(2));
            tryVerify(function () { return App.dialogs.showing; }, 5000);
            compare(App.dialogs.title, "Delete key?");
            App.dialogs.accept(App.dialogs.serial, "");
            waitForSnack("neutral", "Key “Mine” deleted");
            tryVerify(function () { return child("keysEmpty").visible; }, 5000);
        }

        function test_add_screen_live_check_data() { return languages_data(); }
        function test_add_screen_live_check(data) {
            useLanguage(data.language);
            open(addComponent, {uri: "vless://0f8e3d1a-1111-2222-3333-444455556666@203.0.113.5:443"});
            // The port is the last part: one more letter breaks it.
            compare(child("addKeyLink").text, "vless://0f8e3d1a-1111-2222-3333-444455556666@203.0.113.5:443");
            var preview = child("addKeyPreview");
            tryVerify(function () { return preview.visible; }, 5000);
            compare(child("addKeyRecognized").text, data.recognized);
            verify(!child("addKeyError").visible);
            verify(child("addKeySave").enabled);

            // One character that breaks the link: the parser's message.
            var link = child("addKeyLink");
            link.area.forceActiveFocus();
            link.area.cursorPosition = link.text.length;
            keyClick("x");
            tryVerify(function () { return child("addKeyError").visible; }, 5000);
            verify(!preview.visible);
            verify(!child("addKeySave").enabled);

            // Cleared: neither banner nor preview.
            link.area.selectAll();
            keyClick(Qt.Key_Delete);
            tryVerify(function () { return !child("addKeyError").visible && !preview.visible; }, 5000);
            useLanguage("en");
        }

        function test_scan_without_camera_reads_files_data() { return languages_data(); }
        function test_scan_without_camera_reads_files(data) {
            useLanguage(data.language);
            App.router.push("/keys/add");
            waitForLocation("/keys/add");
            App.router.push("/keys/scan");
            waitForLocation("/keys/scan");
            open(scanComponent);
            var error = child("scanCameraError");
            tryVerify(function () { return error.visible; }, 10000);
            verify(error.text.indexOf(data.camera) === 0, error.text);

            // A picture of a web address: the message, and the screen stays.
            screen.viewModel.readFile(TestSupport.qrPictureFile("https://example.com/hello"));
            tryVerify(function () { return App.snackBars.showing; }, 5000);
            compare(App.snackBars.kind, "failure");
            App.snackBars.dismiss();
            compare(App.router.location, "/keys/scan");

            // A picture of a key closes the scanner with the link.
            screen.viewModel.readFile(TestSupport.qrPictureFile(trojan));
            waitForLocation("/keys/add");
            useLanguage("en");
        }

        function test_share_shows_the_access_picture_data() { return languages_data(); }
        function test_share_shows_the_access_picture(data) {
            useLanguage(data.language);
            TestSupport.useServiceFake();
            TestSupport.signInWithAccess(true);
            open(shareComponent);
            var picture = child("qrSharePicture");
            tryVerify(function () { return picture.visible && picture.hasImage; }, 10000);
            verify(!child("qrShareUnavailable").visible);
            compare(child("qrShareProtocol").text, "🔒 VLESS+Reality");
            verify(child("qrShareExpires").text.indexOf(data.expires) === 0);
            var texts = TestSupport.qrTexts(picture.image);
            compare(texts.length, 1);
            verify(texts[0].indexOf("vless://") === 0, texts[0]);
            // The URI card shows the same link, cut after 60 characters.
            compare(child("qrShareUri").text, texts[0].substring(0, 60) + "...");

            mouseClick(child("qrShareCopyUri"));
            waitForSnack("neutral", data.language === "en" ? "VLESS URI copied" : "VLESS URI скопирован");
            useLanguage("en");
        }

        function test_share_without_access_data() { return languages_data(); }
        function test_share_without_access(data) {
            useLanguage(data.language);
            TestSupport.useServiceFake();
            TestSupport.signInWithAccess(false);
            open(shareComponent);
            var error = child("qrShareError");
            tryVerify(function () { return error.visible; }, 10000);
            useLanguage("en");
        }

        // Left and opened again at once, before the last screen's read was
        // dropped: the new screen reads the access afresh instead of showing
        // the one the last screen got.
        function test_share_opened_again_at_once_reads_afresh() {
            TestSupport.useServiceFake();
            TestSupport.signInWithAccess(true);
            var first = createTemporaryObject(shareComponent, root);
            verify(first);
            tryVerify(function () { return first.viewModel.hasData; }, 10000);
            var reads = TestSupport.serviceRequestCount("/api/vpn/access/qr");
            TestSupport.signInWithAccess(false);
            first.destroy();
            open(shareComponent);
            verify(!screen.viewModel.hasData, "the last screen's access is not shown");
            tryVerify(function () { return child("qrShareError").visible; }, 10000);
            compare(TestSupport.serviceRequestCount("/api/vpn/access/qr"), reads + 1);
        }
    }
}
