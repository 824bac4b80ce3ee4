import QtQuick
import Corvane

// The row of boxes for a one-time code (six by default).
//
//   length        number of digits (boxes)
//   code          the digits typed so far (read only; clear() empties it)
//   label         shown above the boxes when set; the accessible name
//                 ("Verification code" when empty)
//   errorText     red line under the boxes and red borders; empty = none
//   completed(code)  emitted each time the last box gets filled
//   accepted()    Enter was pressed (whatever the boxes hold)
//   clear()       empties every box (the caller moves the focus back with
//                 forceActiveFocus())
//
// One invisible text input takes the keyboard and drives the boxes, so typing
// flows box to box, Backspace clears the last filled box and steps back, and
// a screen reader sees a single edit field holding the code. Only digits get
// in; Ctrl+V with a code copied from a message ("123 456", "123-456") fills
// the boxes.
FocusScope {
    id: row

    property int length: 6
    property string label: ""
    property string errorText: ""
    readonly property string code: input.text
    readonly property bool hasError: errorText.length > 0
    readonly property int boxSize: Math.min(56, Math.floor((width - (length - 1) * boxes.spacing) / length))

    signal completed(string code)
    signal accepted()

    function clear() {
        input.text = "";
    }

    // Takes a pasted text when it is a code: digits, optionally grouped with
    // spaces or dashes. A whole code replaces what was typed; a part of one
    // goes after it. Anything else is ignored, as a typed letter is.
    function pasteCode(pasted) {
        const digits = pasted.replace(/[\s-]/g, "");
        if (digits.length === 0 || !/^[0-9]+$/.test(digits))
            return;
        if (digits.length >= length) {
            input.text = digits.substring(0, length);
        } else {
            if (input.selectedText.length > 0)
                input.remove(input.selectionStart, input.selectionEnd);
            input.text = (input.text + digits).substring(0, length);
        }
        input.cursorPosition = input.text.length;
    }

    implicitWidth: length * 56 + (length - 1) * boxes.spacing
    implicitHeight: labelBlock.height + boxes.height
                    + (errorLine.status === Loader.Ready ? errorLine.implicitHeight + 8 : 0)

    Item {
        id: labelBlock
        width: row.width
        height: row.label.length > 0 ? labelText.implicitHeight + 8 : 0
        Text {
            id: labelText
            visible: row.label.length > 0
            width: parent.width
            text: row.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: row.enabled ? AppTheme.textSecondary : AppTheme.muted
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize + 1
            font.weight: Font.Medium
            Accessible.ignored: true
        }
    }

    Row {
        id: boxes
        y: labelBlock.height
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        Repeater {
            model: row.length
            // The boxes reach `row` and `input` around them: Qt 6.4's qmllint
            // calls that unqualified.
            // qmllint disable unqualified
            delegate: Rectangle {
                id: box
                required property int index
                // The box the next digit goes to; when all are full, the last.
                readonly property bool current: input.activeFocus
                                                && index === Math.min(input.text.length, row.length - 1)
                objectName: "codeBox" + index
                width: row.boxSize
                height: 56
                radius: 12
                color: AppTheme.card
                border.width: row.hasError || current ? AppTheme.focusedBorderWidth
                                                      : AppTheme.hairlineWidth
                border.color: row.hasError ? AppTheme.error
                            : current ? AppTheme.primary
                            : AppTheme.hairline

                Text {
                    objectName: "codeDigit"
                    anchors.centerIn: parent
                    text: input.text.charAt(box.index)
                    textFormat: Text.PlainText
                    color: row.enabled ? AppTheme.textPrimary : AppTheme.muted
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.headingSize + 4
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
            }
            // qmllint enable unqualified
        }
    }

    // Drawn transparent rather than hidden: a hidden item takes no focus,
    // and screen readers need its place on screen.
    TextInput {
        id: input
        objectName: "codeInput"
        x: boxes.x
        y: boxes.y
        width: boxes.width
        height: boxes.height
        focus: true
        activeFocusOnTab: true
        maximumLength: row.length
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
        validator: RegularExpressionValidator {
            regularExpression: /[0-9]*/
        }
        color: "transparent"
        selectionColor: "transparent"
        selectedTextColor: "transparent"
        selectByMouse: false
        cursorDelegate: Item {}

        Accessible.role: Accessible.EditableText
        Accessible.name: row.label.length > 0 ? row.label : qsTr("Verification code")
        Accessible.description: row.errorText
        Accessible.editable: true

        // A pasted code usually carries spaces or a dash, which the digits
        // filter would refuse whole.
        Keys.onPressed: function (event) {
            if (event.matches(StandardKey.Paste)) {
                event.accepted = true;
                clipboardReader.text = "";
                clipboardReader.paste();
                const pasted = clipboardReader.text;
                clipboardReader.text = "";
                row.pasteCode(pasted);
            }
        }

        // Digits are only ever added or removed at the end.
        onCursorPositionChanged: {
            if (selectionStart === selectionEnd && cursorPosition !== text.length)
                cursorPosition = text.length;
        }
        onTextChanged: {
            if (text.length === row.length)
                row.completed(text);
        }
        onAccepted: row.accepted()
    }

    // Reads the clipboard on paste; never shown, never focused.
    TextInput {
        id: clipboardReader
        visible: false
        activeFocusOnTab: false
        Accessible.ignored: true
    }

    Loader {
        id: errorLine
        active: row.hasError
        y: boxes.y + boxes.height + 8
        width: row.width
        // qmllint disable unqualified
        sourceComponent: Text {
            objectName: "codeError"
            text: row.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.error
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize
            Accessible.ignored: true
        }
        // qmllint enable unqualified
    }
}
