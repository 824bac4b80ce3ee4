import QtQuick
import QtTest
import Corvane

// The kit's overlays end to end, as a screen meets them: a view-model asks
// through App.dialogs / App.sheets (TestSupport stands in for it) and awaits
// the answer; the real Main.qml loads the hosts. The popup menu's keyboard
// and pointer paths.
//
// TestSupport is a context property that the test program sets, and the
// services are plain QObjects to QML: the linter can see neither.
// qmllint disable unqualified type

Item {
    id: root
    width: 480
    height: 820

    property string triggered: ""

    Component {
        id: mainComponent
        Main {
            anchors.fill: parent
        }
    }

    // The control a screen's question comes from: focus returns here.
    Rectangle {
        id: opener
        objectName: "opener"
        x: 40
        y: 200
        z: 100
        width: 160
        height: 44
        color: activeFocus ? "steelblue" : "gray"
        activeFocusOnTab: true
        Keys.onPressed: (event) => menu.openFromKey(event, opener)
    }

    PopupMenu {
        id: menu
        PopupMenuItem {
            objectName: "menuRename"
            text: "Rename"
            icon.name: "edit"
            onTriggered: root.triggered = "rename"
        }
        PopupMenuItem {
            objectName: "menuCopy"
            text: "Copy URI"
            icon.name: "content_copy"
            onTriggered: root.triggered = "copy"
        }
        PopupMenuItem {
            objectName: "menuDelete"
            text: "Delete"
            icon.name: "delete"
            destructive: true
            onTriggered: root.triggered = "delete"
        }
    }

    TestCase {
        name: "KitOverlays"
        when: windowShown

        property var main: null

        function init() {
            TestSupport.setSession(true, true);
            tryVerify(function () { return App.router && App.router.location === "/home"; }, 5000);
            main = createTemporaryObject(mainComponent, root);
            verify(main);
            root.triggered = "";
            // The home page takes the keyboard once it is in the window (a
            // zero timer); let it, then give it to the test's opener.
            var connect = null;
            tryVerify(function () {
                connect = findChild(main, "connectButton");
                return connect !== null && connect.activeFocus;
            }, 5000, "the home page took the keyboard");
            opener.forceActiveFocus();
            verify(opener.activeFocus);
        }

        function cleanup() {
            if (menu.visible)
                menu.close();
            tryCompare(menu, "visible", false);
            TestSupport.closeAskingScreen();
            tryVerify(function () { return hostOf("dialogHost") === null && hostOf("sheetHost") === null; });
        }

        function hostOf(name) {
            var loader = findChild(main, name);
            verify(loader, "no loader " + name);
            return loader.item;
        }

        function inside(parent, name) {
            var found = findChild(parent, name);
            verify(found, "no item named " + name);
            return found;
        }

        // The dialog once it is fully open.
        function openDialog() {
            var host = null;
            tryVerify(function () { host = hostOf("dialogHost"); return host !== null; });
            var popup = inside(host, "dialog");
            tryCompare(popup, "opened", true);
            return popup;
        }

        function waitAnswer(expected) {
            tryVerify(function () { return TestSupport.dialogAnswer() === expected; }, 3000,
                      "answer " + expected);
        }

        // The awaited result of the sheet: hasResult and value.
        function waitSheetAnswer(hasResult, value) {
            tryVerify(function () { return TestSupport.sheetAnswer().hasResult !== undefined; }, 3000,
                      "the sheet answered");
            var answer = TestSupport.sheetAnswer();
            compare(answer.hasResult, hasResult);
            if (hasResult)
                compare(answer.value, value);
        }

        function dialogGone() {
            tryVerify(function () { return hostOf("dialogHost") === null; }, 3000, "dialog host unloaded");
        }

        function typeText(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function test_nothing_is_loaded_before_a_question() {
            compare(hostOf("dialogHost"), null);
            compare(hostOf("sheetHost"), null);
        }

        function test_confirm_answers_data() {
            return [
                {tag: "accept button", how: "accept", expected: "accepted"},
                {tag: "Enter on the focused button", how: "enter", expected: "accepted"},
                {tag: "other button", how: "dismiss", expected: "dismissed"},
                {tag: "Escape", how: "escape", expected: "dismissed"},
                {tag: "click outside", how: "outside", expected: "dismissed"}
            ];
        }

        function test_confirm_answers(data) {
            TestSupport.askConfirm("Delete key?", "Key “Home” will be removed from this device.", true);
            var popup = openDialog();
            compare(TestSupport.dialogAnswer(), "");
            var accept = inside(popup, "dialogAccept");
            tryVerify(function () { return accept.activeFocus; }, 1000, "the accepting button has the focus");
            verify(!opener.activeFocus);
            if (data.how === "accept")
                mouseClick(accept);
            else if (data.how === "enter")
                keyClick(Qt.Key_Return);
            else if (data.how === "dismiss")
                mouseClick(inside(popup, "dialogDismiss"));
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape);
            else
                mouseClick(root, 10, 10);
            waitAnswer(data.expected);
            dialogGone();
            verify(opener.activeFocus, "focus is back where it was");
        }

        // A message posted while a dialog is up shows above its dim and
        // takes its own clicks; the dialog stays.
        function test_snack_bar_above_a_dialog() {
            TestSupport.askConfirm("Delete key?", "Key “Home” will be removed.", true);
            var popup = openDialog();
            TestSupport.postSnackBar("Code copied", "success", false, "Undo");
            var action = null;
            tryVerify(function () {
                action = findChild(main, "snackBarAction");
                return action !== null && action.visible;
            });
            var before = TestSupport.snackBarActions();
            mouseClick(action);
            compare(TestSupport.snackBarActions(), before + 1);
            verify(popup.opened, "the click was the message's, not a click outside the dialog");
            compare(TestSupport.dialogAnswer(), "");
            App.snackBars.dismiss();
            keyClick(Qt.Key_Escape);
            waitAnswer("dismissed");
        }

        function test_confirm_shows_the_question() {
            TestSupport.askConfirm("Delete key?", "<b>Home</b> will be removed.", true);
            var popup = openDialog();
            var content = inside(popup, "dialogContent");
            // The card holds the whole question.
            compare(popup.height, content.height + popup.topPadding + popup.bottomPadding);
            compare(popup.background.height, popup.height);
            verify(content.height > 100);
            compare(content.Accessible.role, Accessible.Dialog);
            compare(content.Accessible.name, "Delete key?");
            compare(inside(popup, "dialogTitle").text, "Delete key?");
            var body = inside(popup, "dialogText");
            compare(body.text, "<b>Home</b> will be removed.");
            compare(body.textFormat, Text.PlainText);
            verify(!inside(popup, "dialogField").visible);
            var accept = inside(popup, "dialogAccept");
            compare(accept.Accessible.role, Accessible.Button);
            compare(accept.Accessible.name, "Delete");
            verify(Qt.colorEqual(accept.fill, AppTheme.error), "a destructive accept is red");
            var dismiss = inside(popup, "dialogDismiss");
            compare(dismiss.Accessible.role, Accessible.Button);
            compare(dismiss.Accessible.name, "Cancel");
            // Tab moves between the buttons and stays inside the dialog.
            keyClick(Qt.Key_Tab);
            verify(dismiss.activeFocus || accept.activeFocus);
            verify(!opener.activeFocus);
            keyClick(Qt.Key_Escape);
            waitAnswer("dismissed");
        }

        function test_plain_confirm_is_blue() {
            TestSupport.askConfirm("Sign out?", "", false);
            var popup = openDialog();
            verify(Qt.colorEqual(inside(popup, "dialogAccept").fill, AppTheme.primary));
            verify(!inside(popup, "dialogText").visible);
            mouseClick(inside(popup, "dialogAccept"));
            waitAnswer("accepted");
        }

        function test_prompt_returns_its_text_data() {
            return [
                {tag: "Enter in the field", how: "enter", expected: "accepted", text: "Office"},
                {tag: "Save button", how: "accept", expected: "accepted", text: "Office"},
                {tag: "Escape", how: "escape", expected: "dismissed", text: ""}
            ];
        }

        function test_prompt_returns_its_text(data) {
            TestSupport.askPrompt("Rename", "Name", "Home");
            var popup = openDialog();
            var field = inside(popup, "dialogField");
            verify(field.visible);
            tryVerify(function () { return field.activeFocus; }, 1000, "the field has the focus");
            compare(field.text, "Home");
            compare(field.selectedText, "Home");
            compare(field.Accessible.role, Accessible.EditableText);
            compare(field.Accessible.name, "Name");
            typeText("Office");
            compare(field.text, "Office");
            if (data.how === "enter")
                keyClick(Qt.Key_Return);
            else if (data.how === "accept")
                mouseClick(inside(popup, "dialogAccept"));
            else
                keyClick(Qt.Key_Escape);
            waitAnswer(data.expected);
            compare(TestSupport.promptText(), data.text);
            dialogGone();
            verify(opener.activeFocus);
        }

        // The screen that asked is closed while its dialog shows: the
        // dialog goes, the step learns "gone", the page stays.
        function test_closed_screen_takes_its_dialog() {
            TestSupport.askConfirm("Delete key?", "", true);
            openDialog();
            TestSupport.closeAskingScreen();
            waitAnswer("gone");
            dialogGone();
            compare(App.router.location, "/home");
        }

        // A question asked while another shows comes next, in the same
        // dialog, with its own focus.
        function test_next_question_follows() {
            TestSupport.askConfirm("First", "", false);
            TestSupport.askPrompt("Second", "Name", "Key");
            var popup = openDialog();
            compare(inside(popup, "dialogTitle").text, "First");
            mouseClick(inside(popup, "dialogAccept"));
            tryCompare(inside(popup, "dialogTitle"), "text", "Second");
            tryCompare(popup, "opened", true);
            var field = inside(popup, "dialogField");
            tryVerify(function () { return field.activeFocus; });
            compare(field.text, "Key");
            keyClick(Qt.Key_End);
            typeText("s");
            keyClick(Qt.Key_Enter);
            waitAnswer("accepted");
            compare(TestSupport.promptText(), "Keys");
            dialogGone();
            verify(opener.activeFocus);
        }

        // The bottom sheet once it has slid up.
        function openSheet(arguments) {
            TestSupport.openSheet(Qt.resolvedUrl("KitSheetContent.qml"), arguments);
            var host = null;
            tryVerify(function () { host = hostOf("sheetHost"); return host !== null; });
            var sheet = inside(host, "bottomSheet");
            tryCompare(sheet, "opened", true);
            return sheet;
        }

        function sheetGone() {
            tryVerify(function () { return hostOf("sheetHost") === null; }, 3000, "sheet host unloaded");
        }

        function test_sheet_returns_a_value() {
            var sheet = openSheet({greeting: "Hello"});
            compare(inside(sheet, "sheetGreeting").text, "Hello");
            // Fully up, from the bottom edge, as high as its content.
            compare(sheet.position, 1);
            compare(sheet.y + sheet.height, root.height);
            var done = inside(sheet, "sheetDone");
            verify(done.mapToItem(root, 0, done.height).y <= root.height);
            verify(done.mapToItem(root, 0, 0).y >= sheet.y);
            var content = inside(sheet, "bottomSheetContent");
            compare(content.Accessible.role, Accessible.Dialog);
            compare(content.Accessible.name, "Bind e-mail");
            var input = inside(sheet, "sheetInput");
            tryVerify(function () { return input.activeFocus; }, 1000, "the content has the focus");
            typeText("me@example.com");
            compare(TestSupport.sheetAnswer().hasResult, undefined, "still waiting");
            keyClick(Qt.Key_Return);
            waitSheetAnswer(true, "me@example.com");
            sheetGone();
            verify(opener.activeFocus, "focus is back where it was");
        }

        function test_sheet_closes_with_its_button() {
            var sheet = openSheet({greeting: "Hi"});
            mouseClick(inside(sheet, "sheetDone"));
            waitSheetAnswer(true, true);
            sheetGone();
        }

        function test_sheet_dismissed_data() {
            return [
                {tag: "Escape", how: "escape"},
                {tag: "click outside", how: "outside"},
                {tag: "dragged down", how: "drag"}
            ];
        }

        function test_sheet_dismissed(data) {
            var sheet = openSheet({greeting: "Hi"});
            if (data.how === "escape") {
                keyClick(Qt.Key_Escape);
            } else if (data.how === "outside") {
                mouseClick(root, root.width / 2, 10);
            } else {
                var handle = inside(sheet, "bottomSheetHandle");
                mouseDrag(handle, handle.width / 2, handle.height / 2, 0, sheet.height, Qt.LeftButton,
                          Qt.NoModifier, 10);
            }
            waitSheetAnswer(false);
            sheetGone();
            verify(opener.activeFocus);
        }

        function test_closed_screen_takes_its_sheet() {
            openSheet({greeting: "Hi"});
            TestSupport.closeAskingScreen();
            waitSheetAnswer(false);
            sheetGone();
            compare(App.router.location, "/home");
        }

        // A sheet asks a question (unlink? delete?): the dialog comes above
        // the sheet, and focus goes back into the sheet after the answer.
        function test_dialog_above_a_sheet() {
            var sheet = openSheet({greeting: "Telegram"});
            var input = inside(sheet, "sheetInput");
            tryVerify(function () { return input.activeFocus; });
            TestSupport.askConfirm("Unlink Telegram?", "", true);
            var popup = openDialog();
            mouseClick(inside(popup, "dialogAccept"));
            waitAnswer("accepted");
            dialogGone();
            verify(sheet.opened, "the sheet stays");
            tryVerify(function () { return input.activeFocus; }, 1000, "focus is back in the sheet");
            compare(TestSupport.sheetAnswer().hasResult, undefined, "the sheet still waits");
            keyClick(Qt.Key_Escape);
            waitSheetAnswer(false);
        }

        // A content file that cannot be loaded neither leaves an empty
        // sheet nor a step waiting for ever.
        function test_missing_sheet_content_answers_none() {
            ignoreWarning(new RegExp("NoSuchSheet\\.qml"));
            TestSupport.openSheet(Qt.resolvedUrl("NoSuchSheet.qml"), {});
            waitSheetAnswer(false);
            sheetGone();
            verify(opener.activeFocus);
        }

        function test_tall_sheet_scrolls() {
            var sheet = openSheet({greeting: "Hi", tall: true});
            verify(sheet.height <= root.height * 0.9 + 1, "at most 90 % of the window");
            var scroll = inside(sheet, "bottomSheetScroll");
            verify(scroll.contentHeight > scroll.height);
            verify(scroll.interactive);
            keyClick(Qt.Key_Escape);
            sheetGone();
        }

        function test_menu_from_the_keyboard_data() {
            return [
                {tag: "Shift+F10, Down, Enter", key: Qt.Key_F10, modifiers: Qt.ShiftModifier,
                 moves: 1, activate: Qt.Key_Return, expected: "copy"},
                {tag: "menu key, Down twice, Space", key: Qt.Key_Menu, modifiers: Qt.NoModifier,
                 moves: 2, activate: Qt.Key_Space, expected: "delete"},
                {tag: "menu key, Escape", key: Qt.Key_Menu, modifiers: Qt.NoModifier,
                 moves: 0, activate: Qt.Key_Escape, expected: ""}
            ];
        }

        function test_menu_from_the_keyboard(data) {
            keyClick(data.key, data.modifiers);
            tryCompare(menu, "opened", true);
            compare(menu.currentIndex, 0, "the first entry is selected");
            for (var i = 0; i < data.moves; ++i)
                keyClick(Qt.Key_Down);
            compare(menu.currentIndex, data.moves);
            keyClick(data.activate);
            tryCompare(menu, "visible", false);
            compare(root.triggered, data.expected);
            tryVerify(function () { return opener.activeFocus; }, 1000, "focus is back on the owner");
        }

        function test_menu_with_the_pointer() {
            menu.openAt(opener);
            tryCompare(menu, "opened", true);
            var entry = inside(menu, "menuDelete");
            mouseClick(entry);
            tryCompare(menu, "visible", false);
            compare(root.triggered, "delete");
        }

        function test_menu_entries() {
            menu.openAt(opener);
            tryCompare(menu, "opened", true);
            var names = ["menuRename", "menuCopy", "menuDelete"];
            var texts = ["Rename", "Copy URI", "Delete"];
            for (var i = 0; i < names.length; ++i) {
                var entry = inside(menu, names[i]);
                compare(entry.Accessible.role, Accessible.MenuItem);
                compare(entry.Accessible.name, texts[i]);
            }
            verify(Qt.colorEqual(inside(menu, "menuDelete").tint, AppTheme.error));
            verify(Qt.colorEqual(inside(menu, "menuRename").tint, AppTheme.textPrimary));
            keyClick(Qt.Key_Escape);
            tryCompare(menu, "visible", false);
            compare(root.triggered, "");
        }
    }
}
