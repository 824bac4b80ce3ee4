import QtQuick
import QtTest
import Corvane

// The kit's fields and choice rows driven as a user does: the keyboard
// (Tab, typing, Enter, Space, Backspace, Ctrl+V), the pointer and a screen
// reader's actions.
// TestSupport is a context property that the test program sets; the linter
// cannot see it.
// qmllint disable unqualified
Item {
    id: root
    width: 480
    height: 1400

    property int accepted: 0
    property var completedCodes: []
    property int switchToggles: 0
    property int checkToggles: 0
    property int radioToggles: 0
    property int codeAccepted: 0

    // Puts a text on the clipboard the way a user's copy does.
    TextInput {
        id: clipboardWriter
        visible: false
    }
    function copyToClipboard(value) {
        clipboardWriter.text = value;
        clipboardWriter.selectAll();
        clipboardWriter.copy();
    }

    Column {
        id: form
        x: 20
        y: 20
        width: 440
        spacing: 12

        AppTextField {
            id: email
            width: parent.width
            label: "Email"
            placeholderText: "Email address"
            onAccepted: root.accepted += 1
        }
        AppTextField {
            id: secret
            width: parent.width
            placeholderText: "Password"
            password: true
        }
        AppTextArea {
            id: area
            width: parent.width
            label: "VPN link (URI)"
            monospace: true
        }
        CodeRow {
            id: code
            width: parent.width
            onCompleted: function (value) {
                root.completedCodes = root.completedCodes.concat([value]);
            }
            onAccepted: root.codeAccepted += 1
        }
        AppTextField {
            id: disabledField
            width: parent.width
            label: "Disabled"
            enabled: false
        }
        SwitchRow {
            id: cleanMode
            width: parent.width
            title: "Clean Mode"
            subtitle: "Filter ads and trackers."
            onToggled: root.switchToggles += 1
        }
        SwitchRow {
            id: routeGuard
            width: parent.width
            title: "Route Guard"
            enabled: false
            onToggled: root.switchToggles += 1
        }
        CheckRow {
            id: remember
            width: parent.width
            title: "Remember me"
            onToggled: root.checkToggles += 1
        }
        Column {
            width: parent.width
            RadioRow {
                id: english
                width: parent.width
                title: "English"
                checked: true
                onToggled: root.radioToggles += 1
            }
            RadioRow {
                id: russian
                width: parent.width
                title: "Русский"
                onToggled: root.radioToggles += 1
            }
        }
    }

    TestCase {
        name: "KitFields"
        when: windowShown

        function init() {
            email.text = "";
            email.errorText = "";
            secret.text = "";
            secret.passwordVisible = false;
            area.text = "";
            area.maximumLength = 0;
            area.minimumLines = 3;
            area.maximumLines = 5;
            area.errorText = "";
            code.clear();
            code.errorText = "";
            cleanMode.checked = false;
            remember.checked = false;
            english.checked = true;
            root.accepted = 0;
            root.completedCodes = [];
            root.switchToggles = 0;
            root.checkToggles = 0;
            root.radioToggles = 0;
            root.codeAccepted = 0;
            waitForRendering(root);
        }

        function typeText(value) {
            for (let i = 0; i < value.length; ++i)
                keyClick(value.charAt(i));
        }

        function focusedItem() {
            return root.Window.activeFocusItem;
        }

        function test_tab_order_skips_disabled_controls() {
            email.forceActiveFocus(Qt.TabFocusReason);
            const expected = [secret, findChild(secret, "passwordToggle"),
                              findChild(area, "textArea"), findChild(code, "codeInput"),
                              cleanMode, remember, english, russian];
            for (let i = 0; i < expected.length; ++i) {
                keyClick(Qt.Key_Tab);
                compare(focusedItem(), expected[i], "Tab stop " + i);
            }
            // And back again, through the text area, which does not keep the Tab.
            for (let back = 0; back < 4; ++back)
                keyClick(Qt.Key_Backtab);
            compare(focusedItem(), findChild(code, "codeInput"));
            keyClick(Qt.Key_Backtab);
            compare(focusedItem(), findChild(area, "textArea"));
            keyClick(Qt.Key_Backtab);
            compare(focusedItem(), findChild(secret, "passwordToggle"));
        }

        function test_text_field_typing_enter_and_accessibility() {
            mouseClick(email);
            verify(email.activeFocus);
            typeText("me@corvane.test");
            compare(email.text, "me@corvane.test");
            verify(!findChild(email, "fieldHint").visible);
            keyClick(Qt.Key_Return);
            compare(root.accepted, 1);
            compare(email.Accessible.role, Accessible.EditableText);
            compare(email.Accessible.name, "Email");
            // Without a label the hint names the field.
            compare(secret.Accessible.name, "Password");
        }

        function test_error_line_and_border() {
            const box = findChild(email, "fieldBox");
            compare(findChild(email, "fieldError"), null);
            verify(Qt.colorEqual(box.border.color, AppTheme.hairline));
            const plainHeight = email.height;

            email.errorText = "Enter valid email";
            const line = findChild(email, "fieldError");
            verify(line !== null);
            compare(line.text, "Enter valid email");
            compare(line.textFormat, Text.PlainText);
            verify(Qt.colorEqual(box.border.color, AppTheme.error));
            verify(email.height > plainHeight);
            compare(email.Accessible.description, "Enter valid email");

            // The error stays red while the field has focus.
            email.forceActiveFocus();
            verify(Qt.colorEqual(box.border.color, AppTheme.error));
            email.errorText = "";
            tryCompare(email, "height", plainHeight);
            // The line is taken down, not just hidden.
            tryVerify(function () { return findChild(email, "fieldError") === null; });
            verify(Qt.colorEqual(box.border.color, AppTheme.primary));
        }

        function test_eye_keeps_text_caret_and_focus() {
            const eye = findChild(secret, "passwordToggle");
            mouseClick(secret);
            typeText("hunter22");
            secret.cursorPosition = 3;
            compare(secret.echoMode, TextInput.Password);
            verify(secret.Accessible.passwordEdit);
            compare(eye.Accessible.name, "Show password");

            mouseClick(eye);
            compare(secret.echoMode, TextInput.Normal);
            compare(secret.text, "hunter22");
            compare(secret.cursorPosition, 3);
            verify(secret.activeFocus, "a click on the eye leaves the focus in the field");
            compare(eye.Accessible.name, "Hide password");
            verify(secret.Accessible.passwordEdit);

            // Typing goes on where the caret was.
            keyClick("X");
            compare(secret.text, "hunXter22");

            // From the keyboard: Tab to the eye, then Space and Enter.
            keyClick(Qt.Key_Tab);
            compare(focusedItem(), eye);
            keyClick(Qt.Key_Space);
            compare(secret.echoMode, TextInput.Password);
            keyClick(Qt.Key_Return);
            compare(secret.echoMode, TextInput.Normal);
            compare(secret.text, "hunXter22");
            eye.Accessible.pressAction();
            compare(secret.echoMode, TextInput.Password);
        }

        function test_text_area_tab_leaves_and_enter_breaks_line() {
            const input = findChild(area, "textArea");
            mouseClick(input);
            verify(input.activeFocus);
            typeText("ab");
            keyClick(Qt.Key_Return);
            typeText("c");
            compare(area.text, "ab\nc");
            keyClick(Qt.Key_Tab);
            compare(area.text, "ab\nc");
            compare(focusedItem(), findChild(code, "codeInput"));
            compare(input.font.family, "monospace");
            compare(input.Accessible.role, Accessible.EditableText);
            compare(input.Accessible.name, "VPN link (URI)");
            verify(input.Accessible.multiLine);
        }

        function test_text_area_grows_then_scrolls() {
            area.minimumLines = 1;
            area.maximumLines = 3;
            const input = findChild(area, "textArea");
            const oneLine = area.height;
            area.text = "1\n2";
            verify(area.height > oneLine);
            area.text = "1\n2\n3";
            const threeLines = area.height;
            area.text = "1\n2\n3\n4\n5\n6";
            compare(area.height, threeLines);
            // The caret at the end is scrolled into view.
            input.forceActiveFocus();
            input.cursorPosition = area.text.length;
            const flick = findChild(area, "areaFlick");
            tryVerify(function () { return flick.contentY > 0; });
        }

        function test_text_area_maximum_length_data() {
            // Characters are code points: each emoji below is two UTF-16 units.
            return [
                { tag: "typing at the end", initial: "abcd", caret: 4, typed: "ef", pasted: "",
                  text: "abcde", caretAfter: 5 },
                { tag: "typing in the middle", initial: "abcde", caret: 2, typed: "x", pasted: "",
                  text: "abcde", caretAfter: 2 },
                { tag: "paste cut to what fits", initial: "ab", caret: 2, typed: "", pasted: "😀😀😀😀",
                  text: "ab😀😀😀", caretAfter: 8 },
                { tag: "paste in the middle", initial: "abc", caret: 1, typed: "", pasted: "12",
                  text: "a12bc", caretAfter: 3 },
                { tag: "paste over the limit in the middle", initial: "abcd", caret: 1, typed: "", pasted: "12",
                  text: "a1bcd", caretAfter: 2 },
                { tag: "emoji not split", initial: "abc", caret: 3, typed: "", pasted: "x😀😀",
                  text: "abcx😀", caretAfter: 6 },
            ];
        }

        function test_text_area_maximum_length(data) {
            const input = findChild(area, "textArea");
            area.maximumLength = 5;
            area.text = data.initial;
            input.forceActiveFocus();
            input.cursorPosition = data.caret;
            if (data.typed.length > 0)
                typeText(data.typed);
            if (data.pasted.length > 0) {
                copyToClipboard(data.pasted);
                input.forceActiveFocus();
                input.cursorPosition = data.caret;
                keySequence(StandardKey.Paste);
            }
            compare(area.text, data.text);
            compare(input.cursorPosition, data.caretAfter);
            verify(area.characterCount <= 5);
            compare(findChild(area, "areaCounter").text, area.characterCount + " / 5");
            // No half of a surrogate pair is left anywhere.
            verify(!/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(^|[^\uD800-\uDBFF])[\uDC00-\uDFFF]/.test(area.text));
        }

        function test_text_area_program_text_is_cut_at_its_end() {
            area.maximumLength = 4;
            area.text = "abcdef";
            compare(area.text, "abcd");
            area.maximumLength = 0;
            area.text = "abcdef";
            compare(area.text, "abcdef");
            compare(findChild(area, "areaCounter").visible, false);
            area.maximumLength = 3;
            compare(area.text, "abc");
        }

        function test_text_area_error_line() {
            compare(findChild(area, "areaError"), null);
            area.errorText = "Min 10 characters";
            compare(findChild(area, "areaError").text, "Min 10 characters");
            verify(Qt.colorEqual(findChild(area, "fieldBox").border.color, AppTheme.error));
            compare(findChild(area, "textArea").Accessible.description, "Min 10 characters");
            area.errorText = "";
            tryVerify(function () { return findChild(area, "areaError") === null; });
        }

        function test_code_row_typing_backspace_and_completion() {
            const input = findChild(code, "codeInput");
            mouseClick(code);
            verify(input.activeFocus);
            typeText("12a3");
            compare(code.code, "123");
            compare(findChild(findChild(code, "codeBox2"), "codeDigit").text, "3");
            compare(findChild(findChild(code, "codeBox3"), "codeDigit").text, "");
            verify(Qt.colorEqual(findChild(code, "codeBox3").border.color, AppTheme.primary));

            keyClick(Qt.Key_Backspace);
            compare(code.code, "12");
            verify(Qt.colorEqual(findChild(code, "codeBox2").border.color, AppTheme.primary));
            compare(root.completedCodes.length, 0);

            typeText("3456");
            compare(code.code, "123456");
            compare(root.completedCodes, ["123456"]);
            typeText("7");  // full: nothing more gets in
            compare(code.code, "123456");
            compare(root.completedCodes.length, 1);

            // Backspace on the full row clears the last box; a new digit completes again.
            keyClick(Qt.Key_Backspace);
            compare(code.code, "12345");
            typeText("9");
            compare(root.completedCodes, ["123456", "123459"]);

            // The caret cannot be moved into the middle.
            keyClick(Qt.Key_Left);
            keyClick(Qt.Key_Backspace);
            compare(code.code, "12345");

            keyClick(Qt.Key_Return);
            compare(root.codeAccepted, 1);

            // After a failed check the screen empties the row and puts the
            // focus back into it.
            email.forceActiveFocus();
            code.clear();
            code.forceActiveFocus();
            verify(input.activeFocus);
            compare(code.code, "");
            compare(findChild(findChild(code, "codeBox0"), "codeDigit").text, "");
            verify(Qt.colorEqual(findChild(code, "codeBox0").border.color, AppTheme.primary));
        }

        function test_code_row_paste_data() {
            return [
                { tag: "spaced code", before: "", pasted: "123 456", code: "123456", completed: 1 },
                { tag: "dashed code replaces a partial one", before: "98", pasted: "123-456", code: "123456", completed: 1 },
                { tag: "code with a line break", before: "", pasted: " 123456\n", code: "123456", completed: 1 },
                { tag: "part of a code goes after the typed digits", before: "12", pasted: "34", code: "1234", completed: 0 },
                { tag: "letters are refused", before: "12", pasted: "ab12", code: "12", completed: 0 },
                { tag: "longer number keeps the first digits", before: "", pasted: "12345678", code: "123456", completed: 1 },
            ];
        }

        function test_code_row_paste(data) {
            const input = findChild(code, "codeInput");
            input.forceActiveFocus();
            typeText(data.before);
            copyToClipboard(data.pasted);
            input.forceActiveFocus();
            keySequence(StandardKey.Paste);
            compare(code.code, data.code);
            compare(root.completedCodes.length, data.completed);
            compare(input.cursorPosition, data.code.length);
        }

        function test_code_row_error_and_accessibility() {
            const input = findChild(code, "codeInput");
            compare(input.Accessible.role, Accessible.EditableText);
            compare(input.Accessible.name, "Verification code");
            compare(findChild(code, "codeError"), null);
            code.errorText = "Invalid or expired code";
            compare(findChild(code, "codeError").text, "Invalid or expired code");
            compare(input.Accessible.description, "Invalid or expired code");
            for (let i = 0; i < 6; ++i)
                verify(Qt.colorEqual(findChild(code, "codeBox" + i).border.color, AppTheme.error));
            code.label = "Code from Telegram";
            compare(input.Accessible.name, "Code from Telegram");
            code.label = "";
            // The text a screen reader reads is the code typed so far.
            input.forceActiveFocus();
            typeText("42");
            compare(input.text, "42");
        }

        function test_switch_row_click_space_enter_and_reader() {
            mouseClick(cleanMode, 40, cleanMode.height / 2);  // on the title, not the switch
            verify(cleanMode.checked);
            compare(root.switchToggles, 1);
            keyClick(Qt.Key_Space);
            verify(!cleanMode.checked);
            keyClick(Qt.Key_Return);
            verify(cleanMode.checked);
            keyClick(Qt.Key_Enter);
            verify(!cleanMode.checked);
            compare(root.switchToggles, 4);
            cleanMode.Accessible.pressAction();
            verify(cleanMode.checked);
            cleanMode.Accessible.toggleAction();
            verify(!cleanMode.checked);
            compare(root.switchToggles, 6);

            // Set by the program (a setting loaded): no toggled().
            cleanMode.checked = true;
            compare(root.switchToggles, 6);

            compare(cleanMode.Accessible.role, Accessible.CheckBox);
            compare(cleanMode.Accessible.name, "Clean Mode");
            compare(cleanMode.Accessible.description, "Filter ads and trackers.");
            verify(cleanMode.Accessible.checkable);
            verify(cleanMode.Accessible.checked);
        }

        function test_disabled_switch_cannot_be_changed() {
            mouseClick(routeGuard);
            verify(!routeGuard.checked);
            routeGuard.forceActiveFocus();
            verify(!routeGuard.activeFocus);
            compare(root.switchToggles, 0);
            verify(Qt.colorEqual(findChild(routeGuard, "rowTitle").color, AppTheme.muted));
            verify(Qt.colorEqual(findChild(cleanMode, "rowTitle").color, AppTheme.textPrimary));
        }

        function test_focus_ring_only_from_the_keyboard() {
            const ring = findChild(cleanMode, "rowBackground");
            mouseClick(cleanMode);
            verify(cleanMode.activeFocus);
            compare(ring.border.color.a, 0);
            remember.forceActiveFocus();
            keyClick(Qt.Key_Backtab);
            compare(focusedItem(), cleanMode);
            verify(Qt.colorEqual(ring.border.color, AppTheme.primary));
        }

        function test_check_row() {
            mouseClick(remember);
            verify(remember.checked);
            keyClick(Qt.Key_Return);
            verify(!remember.checked);
            compare(root.checkToggles, 2);
            compare(remember.Accessible.role, Accessible.CheckBox);
            compare(remember.Accessible.name, "Remember me");
            verify(!remember.Accessible.checked);
            remember.checked = true;
            verify(remember.Accessible.checked);
            compare(root.checkToggles, 2);
        }

        function test_radio_rows_are_exclusive() {
            russian.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            verify(russian.checked);
            verify(!english.checked);
            compare(root.radioToggles, 1);
            // Selecting the selected row again changes nothing.
            keyClick(Qt.Key_Return);
            keyClick(Qt.Key_Space);
            mouseClick(russian);
            verify(russian.checked);
            compare(root.radioToggles, 1);

            mouseClick(english);
            verify(english.checked);
            verify(!russian.checked);
            english.Accessible.pressAction();
            verify(english.checked);
            compare(root.radioToggles, 2);
            compare(english.Accessible.role, Accessible.RadioButton);
            compare(russian.Accessible.name, "Русский");
            verify(english.Accessible.checked);
            verify(!russian.Accessible.checked);
        }

        // Through the accessibility interface, as a screen reader reads the
        // controls (accessibility switched on).
        function test_screen_reader_view() {
            mouseClick(secret);
            typeText("s3cret!");
            let info = TestSupport.accessibleInfo(secret);
            compare(info.role, Accessible.EditableText);
            compare(info.name, "Password");
            verify(info.passwordEdit);
            compare(info.value, "\u2022".repeat(7));
            verify(info.value.indexOf("s3cret") < 0, "value: " + info.value);
            verify((info.text || "").indexOf("s3cret") < 0, "text: " + info.text);
            // Shown on screen, the password is still not read out.
            mouseClick(findChild(secret, "passwordToggle"));
            compare(secret.echoMode, TextInput.Normal);
            info = TestSupport.accessibleInfo(secret);
            verify(info.passwordEdit);
            verify(info.value.indexOf("s3cret") < 0, "value: " + info.value);
            verify((info.text || "").indexOf("s3cret") < 0, "text: " + info.text);

            email.text = "me@corvane.test";
            email.errorText = "Enter valid email";
            info = TestSupport.accessibleInfo(email);
            compare(info.name, "Email");
            compare(info.description, "Enter valid email");
            compare(info.value, "me@corvane.test");
            verify(!info.passwordEdit);
            verify(info.focusable);

            const codeInput = findChild(code, "codeInput");
            codeInput.forceActiveFocus();
            typeText("482");
            info = TestSupport.accessibleInfo(codeInput);
            compare(info.role, Accessible.EditableText);
            compare(info.name, "Verification code");
            compare(info.value, "482");

            info = TestSupport.accessibleInfo(findChild(area, "textArea"));
            compare(info.role, Accessible.EditableText);
            compare(info.name, "VPN link (URI)");

            cleanMode.checked = true;
            info = TestSupport.accessibleInfo(cleanMode);
            compare(info.role, Accessible.CheckBox);
            compare(info.name, "Clean Mode");
            verify(info.checkable);
            verify(info.checked);
            info = TestSupport.accessibleInfo(russian);
            compare(info.role, Accessible.RadioButton);
            verify(!info.checked);
            info = TestSupport.accessibleInfo(findChild(secret, "passwordToggle"));
            compare(info.role, Accessible.Button);
            compare(info.name, "Hide password");
        }
    }
}
