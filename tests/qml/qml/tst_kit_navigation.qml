import QtQuick
import QtTest
import Corvane

// TestSupport is a context property that the test program sets, and the
// router is a plain QObject to QML: the linter can see neither.
// qmllint disable unqualified type

// The kit's navigation and picture pieces: the app bar and its back arrow,
// icon buttons, the refreshable list, flags, network and brand pictures.
Item {
    id: root
    width: 480
    height: 820

    property bool takeOverBack: false
    property int customBacks: 0
    property int actionClicks: 0
    property int refreshes: 0

    Column {
        id: top
        width: parent.width

        AppBar {
            id: bar
            width: parent.width
            title: "News"
            onBackRequested: function (request) {
                if (!root.takeOverBack)
                    return;
                request.accepted = true;
                root.customBacks += 1;
            }

            IconButton {
                id: action
                icon: "refresh"
                label: "Refresh"
                onClicked: root.actionClicks += 1
            }
        }
        AppBar {
            id: plainBar
            width: parent.width
            title: "Plain"
            showBack: false
            titleImage: "assets/brand/icons/ic_not_there.png"
            titleIcon: "workspace_premium"
        }
        Row {
            spacing: 8
            FlagImage { id: flag }
            NetworkImage { id: localFile; width: 44; height: 44; fallbackIcon: "campaign" }
            BrandImage { id: missingBrand; name: "assets/brand/icons/ic_not_there.png"; icon: "notifications" }
            BusyIndicator { id: spinner }
            // Never clicked: the test's pointer leaves a clicked item
            // hovered.
            IconButton { id: tipButton; icon: "info"; label: "About" }
        }
    }

    readonly property var items: ["Frankfurt", "Amsterdam", "Helsinki"]
    readonly property var noItems: []

    RefreshList {
        id: list
        y: 300
        width: parent.width
        height: 400
        model: root.items
        emptyText: "No news yet"
        emptyIcon: "notifications"
        delegate: Rectangle {
            required property string modelData
            width: ListView.view.width
            height: 56
            color: AppTheme.card
            Text {
                anchors.centerIn: parent
                text: parent.modelData
                color: AppTheme.textPrimary
            }
        }
        onRefresh: root.refreshes += 1
    }

    Component {
        id: brandComponent
        BrandImage {}
    }

    TestCase {
        name: "KitNavigation"
        when: windowShown

        function init() {
            root.takeOverBack = false;
            root.customBacks = 0;
            root.actionClicks = 0;
            root.refreshes = 0;
            list.refreshing = false;
            list.loading = false;
            list.errorText = "";
            list.model = root.items;
            list.visible = true;
            // Any rebound of an earlier pull has ended.
            tryVerify(function () { return !list.moving && list.pullDistance === 0; });
            App.router.go("/home");
            waitForLocation("/home");
        }

        // Signed in once: every change of the session brings a new router,
        // so the tests start when the last one has come.
        function initTestCase() {
            TestSupport.setSession(true, true);
            tryVerify(function () { return TestSupport.sessionSettled(); }, 5000,
                      "the router of the settled session");
            waitForLocation("/home");
        }

        // The router is rebuilt on every session change, so the current one
        // is looked up on every poll.
        function waitForLocation(location) {
            tryVerify(function () { return App.router && App.router.location === location; },
                      5000, "location " + location);
        }

        function openNewsOverHome() {
            App.router.push("/news");
            waitForLocation("/news");
            verify(App.router.canPop());
        }

        function backArrow() {
            var arrow = findChild(bar, "appBarBack");
            verify(arrow);
            return arrow;
        }

        // --- app bar

        function test_back_arrow_click_pops() {
            openNewsOverHome();
            var depth = App.router.depth;
            mouseClick(backArrow());
            waitForLocation("/home");
            compare(App.router.depth, depth - 1);
        }

        function test_back_without_page_below_goes_home() {
            App.router.go("/news");
            waitForLocation("/news");
            verify(!App.router.canPop());
            mouseClick(backArrow());
            waitForLocation("/home");
        }

        function test_back_arrow_keys_data() {
            return [
                {tag: "Space", key: Qt.Key_Space},
                {tag: "Return", key: Qt.Key_Return},
                {tag: "Enter", key: Qt.Key_Enter}
            ];
        }

        // Tab reaches the arrow first; the key presses it.
        function test_back_arrow_keys(data) {
            openNewsOverHome();
            root.forceActiveFocus();
            keyClick(Qt.Key_Tab);
            verify(backArrow().activeFocus, "Tab reaches the back arrow");
            keyClick(data.key);
            waitForLocation("/home");
        }

        function test_alt_left_goes_back() {
            openNewsOverHome();
            root.forceActiveFocus();
            keyClick(Qt.Key_Left, Qt.AltModifier);
            waitForLocation("/home");
        }

        function test_escape_does_not_go_back() {
            openNewsOverHome();
            backArrow().forceActiveFocus();
            keyClick(Qt.Key_Escape);
            TestSupport.drainEvents();
            compare(App.router.location, "/news");
        }

        function test_screen_reader_press_goes_back() {
            openNewsOverHome();
            backArrow().Accessible.pressAction();
            waitForLocation("/home");
        }

        function test_page_can_take_over_back() {
            openNewsOverHome();
            root.takeOverBack = true;
            mouseClick(backArrow());
            root.forceActiveFocus();
            keyClick(Qt.Key_Left, Qt.AltModifier);
            compare(root.customBacks, 2);
            TestSupport.drainEvents();
            compare(App.router.location, "/news");
        }

        function test_bar_for_screen_readers() {
            var arrow = backArrow();
            compare(arrow.Accessible.role, Accessible.Button);
            compare(arrow.Accessible.name, "Back");
            var title = findChild(bar, "appBarTitle");
            compare(title.Accessible.role, Accessible.Heading);
            compare(title.Accessible.name, "News");
            compare(title.font.pixelSize, 17);
            compare(title.font.weight, Font.DemiBold);
            // Centred on the bar.
            var centre = title.mapToItem(bar, title.width / 2, 0).x;
            fuzzyCompare(centre, bar.width / 2, 1);
        }

        function test_back_label_follows_language() {
            TestSupport.setLanguage("ru");
            tryCompare(backArrow(), "label", "Назад");
            TestSupport.setLanguage("en");
            tryCompare(backArrow(), "label", "Back");
        }

        function test_bar_without_back() {
            var arrow = findChild(plainBar, "appBarBack");
            verify(!arrow.visible);
            // The picture before the title is missing: its icon stands in.
            var picture = findChild(plainBar, "brandIcon");
            verify(picture.visible);
        }

        function test_action_button() {
            compare(action.Accessible.role, Accessible.Button);
            compare(action.Accessible.name, "Refresh");
            mouseClick(action);
            action.forceActiveFocus();
            keyClick(Qt.Key_Space);
            action.Accessible.pressAction();
            compare(root.actionClicks, 3);
            action.enabled = false;
            mouseClick(action);
            action.Accessible.pressAction();
            compare(root.actionClicks, 3);
            action.enabled = true;
        }

        function test_tool_tip_on_hover() {
            mouseMove(tipButton, tipButton.width / 2, tipButton.height / 2);
            var tip = findChild(tipButton, "iconButtonToolTip");
            tryCompare(tip, "status", Loader.Ready);
            // On the window's root item, so nothing around clips it.
            compare(tip.item.parent, root.Window.contentItem);
            compare(findChild(tip.item, "iconButtonToolTipText").text, "About");
            mouseMove(root, 5, root.height - 5);
            tryCompare(tip, "active", false);
        }

        // --- refreshable list

        // Drags the list down from near its top, in small steps as a hand
        // does; `check` runs before the release.
        function pull(distance, check) {
            var x = list.width / 2;
            var y = 20;
            mousePress(list, x, y);
            for (var moved = 10; moved <= distance; moved += 10)
                mouseMove(list, x, y + moved, 10);
            if (check)
                check();
            mouseRelease(list, x, y + distance);
            tryCompare(list, "dragging", false);
        }

        function test_pull_past_threshold_refreshes() {
            pull(300, function () { verify(list.pullDistance >= list.threshold); });
            compare(root.refreshes, 1);
        }

        function test_short_pull_does_not_refresh() {
            pull(100, function () {
                verify(list.pullDistance > 0, "the list moved");
                verify(list.pullDistance < list.threshold);
            });
            TestSupport.drainEvents();
            compare(root.refreshes, 0);
        }

        // Pulled past the point and back again before letting go: no refresh.
        function test_pull_taken_back_does_not_refresh() {
            var x = list.width / 2;
            mousePress(list, x, 20);
            for (var down = 10; down <= 300; down += 10)
                mouseMove(list, x, 20 + down, 10);
            verify(list.pullDistance >= list.threshold);
            for (var up = 290; up >= 60; up -= 10)
                mouseMove(list, x, 20 + up, 10);
            verify(list.pullDistance < list.threshold);
            mouseRelease(list, x, 80);
            tryCompare(list, "dragging", false);
            compare(root.refreshes, 0);
        }

        function test_pull_shows_the_indicator() {
            var indicator = findChild(list, "refreshListIndicator");
            verify(!indicator.visible);
            var x = list.width / 2;
            mousePress(list, x, 20);
            for (var moved = 10; moved <= 200; moved += 10)
                mouseMove(list, x, 20 + moved, 10);
            verify(list.pullDistance > 0);
            verify(indicator.visible);
            mouseRelease(list, x, 220);
            list.refreshing = true;
            verify(findChild(list, "refreshListSpinner").running);
            tryVerify(function () { return list.pullDistance === 0; });
            verify(indicator.visible, "the spinner stays while refreshing");
            list.refreshing = false;
            tryCompare(indicator, "visible", false);
        }

        function test_refresh_keys_data() {
            return [
                {tag: "F5", key: Qt.Key_F5, modifiers: Qt.NoModifier},
                {tag: "Ctrl+R", key: Qt.Key_R, modifiers: Qt.ControlModifier}
            ];
        }

        function test_refresh_keys(data) {
            list.forceActiveFocus();
            keyClick(data.key, data.modifiers);
            compare(root.refreshes, 1);
            // Anywhere on the page while the list is shown.
            root.forceActiveFocus();
            keyClick(data.key, data.modifiers);
            compare(root.refreshes, 2);
        }

        function test_no_second_refresh_while_refreshing() {
            list.refreshing = true;
            keyClick(Qt.Key_F5);
            pull(300);
            compare(root.refreshes, 0);
            list.refreshing = false;
            keyClick(Qt.Key_F5);
            compare(root.refreshes, 1);
        }

        function test_hidden_list_ignores_keys() {
            list.visible = false;
            keyClick(Qt.Key_F5);
            keyClick(Qt.Key_R, Qt.ControlModifier);
            compare(root.refreshes, 0);
        }

        function test_empty_state_shows_and_pulls() {
            list.model = root.noItems;
            var text = findChild(list, "refreshListEmptyText");
            verify(text, "the empty view is shown");
            compare(text.text, "No news yet");
            compare(text.Accessible.name, "No news yet");
            pull(300);
            compare(root.refreshes, 1);
        }

        function test_error_state_shows_and_pulls() {
            list.model = root.noItems;
            list.errorText = "Failed to load news: timeout";
            var text = findChild(list, "refreshListErrorText");
            verify(text, "the error view is shown");
            compare(text.text, "Failed to load news: timeout");
            tryVerify(function () { return !findChild(list, "refreshListEmptyText"); });
            pull(300);
            compare(root.refreshes, 1);
        }

        function test_first_load_shows_spinner() {
            list.model = root.noItems;
            list.loading = true;
            var spinner = findChild(list, "refreshListLoading");
            verify(spinner);
            verify(spinner.running);
            tryVerify(function () { return !findChild(list, "refreshListEmptyText"); });
        }

        function test_scroll_bar_shows_while_scrolling() {
            var many = [];
            for (var i = 0; i < 40; ++i)
                many.push("Region " + i);
            list.model = many;
            var thumb = findChild(list, "scrollBarThumb");
            verify(thumb);
            tryCompare(thumb, "opacity", 0);
            list.flick(0, -2000);
            tryVerify(function () { return thumb.opacity === 1; }, 1000, "shown while moving");
            tryCompare(list, "moving", false, 5000);
            tryCompare(thumb, "opacity", 0, 3000);
            list.positionViewAtBeginning();
        }

        function test_busy_indicator_for_screen_readers() {
            compare(spinner.Accessible.role, Accessible.ProgressBar);
            compare(spinner.Accessible.name, "Loading");
            spinner.running = false;
            verify(!spinner.visible);
            spinner.running = true;
        }

        // --- pictures

        function test_flags_data() {
            return [
                {tag: "known code", code: "de", shown: "picture"},
                {tag: "upper case with a city", code: "DE-fra", shown: "picture"},
                {tag: "no bundled flag", code: "xx", shown: "emoji", emoji: "\uD83C\uDDFD\uD83C\uDDFD"},
                {tag: "unknown with a city", code: "zz-abc", shown: "emoji", emoji: "\uD83C\uDDFF\uD83C\uDDFF"},
                {tag: "empty", code: "", shown: "globe"},
                {tag: "three letters", code: "deu", shown: "globe"},
                {tag: "digits", code: "12", shown: "globe"},
                {tag: "path", code: "../../flags/de", shown: "globe"},
                {tag: "markup", code: "<b>de</b>", shown: "globe"}
            ];
        }

        function test_flags(data) {
            flag.code = data.code;
            compare(flag.shown, data.shown);
            var picture = findChild(flag, "flagPicture");
            var emoji = findChild(flag, "flagEmoji");
            var globe = findChild(flag, "flagGlobe");
            compare(picture.visible, data.shown === "picture");
            compare(emoji.visible, data.shown === "emoji");
            compare(globe.visible, data.shown === "globe");
            if (data.shown === "picture") {
                tryCompare(picture, "status", Image.Ready);
                verify(picture.sourceSize.width <= flag.size);
            } else {
                compare(picture.source.toString(), "");
            }
            if (data.shown === "emoji")
                compare(emoji.text, data.emoji);
        }

        function test_network_image_refuses_local_file() {
            failOnWarning(/.*/);
            localFile.url = "file:///etc/hosts";
            verify(localFile.failed);
            compare(findChild(localFile, "networkImagePicture").source.toString(), "");
            verify(findChild(localFile, "networkImageFallback").visible);
        }

        function test_missing_brand_picture_shows_its_icon_quietly() {
            failOnWarning(/.*/);
            compare(missingBrand.shown, "icon");
            verify(findChild(missingBrand, "brandIcon").visible);
            verify(!findChild(missingBrand, "brandPicture").visible);
            compare(findChild(missingBrand, "brandPicture").source.toString(), "");
        }

        function test_brand_picture_that_exists() {
            verify(TestSupport.placeAssetPicture("assets/brand/icons/tst_kit_probe.png"));
            var brand = createTemporaryObject(brandComponent, root, {
                name: "assets/brand/icons/tst_kit_probe.png", icon: "notifications", size: 24});
            var picture = findChild(brand, "brandPicture");
            tryCompare(picture, "status", Image.Ready);
            compare(brand.shown, "picture");
            verify(!findChild(brand, "brandIcon").visible);
            verify(picture.implicitWidth <= 24);
        }
    }
}
