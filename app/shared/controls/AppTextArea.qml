import QtQuick
import QtQuick.Templates as T
import Corvane

// A multi-line text field of the theme, drawn like AppTextField: label above,
// a filled box (primary border while focused, red in error), the error line
// and, with a maximum length, a counter "n / max" below.
//
//   text, placeholderText, label, errorText (empty = no error line)
//   monospace          the system's monospace family (links, keys, logs)
//   maximumLength      at most this many characters (a character made of a
//                      surrogate pair counts once); 0 = no limit. Typing or
//                      pasting beyond it keeps what fits; the caret stays
//                      after the kept text.
//   minimumLines, maximumLines
//                      the box grows with the text between these; beyond the
//                      maximum it scrolls and keeps the caret in view
//   readOnly, wrapMode, cursorPosition, inputMethodHints
//   area               the T.TextArea itself (select, undo, insert, ...)
//
// Enter makes a new line; Tab and Shift+Tab move the focus on, as in every
// other field, instead of inserting a tab character.
FocusScope {
    id: root

    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property alias readOnly: area.readOnly
    property alias wrapMode: area.wrapMode
    property alias cursorPosition: area.cursorPosition
    property alias inputMethodHints: area.inputMethodHints
    property alias area: area
    property string label: ""
    property string errorText: ""
    property bool monospace: false
    property int maximumLength: 0
    property int minimumLines: 3
    property int maximumLines: 5

    readonly property bool hasError: errorText.length > 0
    readonly property int characterCount: countCharacters(area.text)
    readonly property real labelBlock: label.length > 0 ? labelText.implicitHeight + 6 : 0
    readonly property real footerBlock: footer.visible ? footer.implicitHeight + 6 : 0
    readonly property real lineHeight: metrics.height
    readonly property int shownLines: Math.max(minimumLines,
                                               Math.min(maximumLines, area.lineCount))

    implicitWidth: 320
    implicitHeight: labelBlock + box.height + footerBlock
    activeFocusOnTab: false

    // Characters as a reader counts them: a surrogate pair (most emoji, rare
    // CJK) is one character, not two.
    function countCharacters(value) {
        let count = 0;
        for (let i = 0; i < value.length; ++i) {
            if (isPairAt(value, i))
                ++i;
            ++count;
        }
        return count;
    }

    function isPairAt(value, index) {
        const high = value.charCodeAt(index);
        if (high < 0xD800 || high > 0xDBFF || index + 1 >= value.length)
            return false;
        const low = value.charCodeAt(index + 1);
        return low >= 0xDC00 && low <= 0xDFFF;
    }

    // Start index of the `count` whole characters that end at `end`, never
    // splitting a surrogate pair.
    function startOfCharactersBefore(value, end, count) {
        let index = end;
        while (count > 0 && index > 0) {
            index -= 1;
            if (index > 0 && isPairAt(value, index - 1))
                index -= 1;
            --count;
        }
        return index;
    }

    // Drops what went over the limit: the characters just typed or pasted,
    // which end at the caret. Text put in by the program (the caret not after
    // new text) is cut at its end instead.
    property bool enforcing: false
    function enforceMaximum() {
        if (maximumLength <= 0 || enforcing)
            return;
        let excess = countCharacters(area.text) - maximumLength;
        if (excess <= 0)
            return;
        enforcing = true;
        const caret = area.cursorPosition;
        const start = startOfCharactersBefore(area.text, caret, excess);
        excess -= countCharacters(area.text.substring(start, caret));
        area.remove(start, caret);
        if (excess > 0) {
            const rest = area.text;
            area.remove(startOfCharactersBefore(rest, rest.length, excess), rest.length);
        }
        enforcing = false;
    }

    onMaximumLengthChanged: enforceMaximum()

    FontMetrics {
        id: metrics
        font: area.font
    }

    Text {
        id: labelText
        objectName: "areaLabel"
        visible: root.label.length > 0
        width: root.width
        text: root.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: root.enabled ? AppTheme.textSecondary : AppTheme.muted
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.captionSize + 1
        font.weight: Font.Medium
        Accessible.ignored: true
    }

    Rectangle {
        id: box
        objectName: "fieldBox"
        y: root.labelBlock
        width: root.width
        height: root.shownLines * root.lineHeight + area.topPadding + area.bottomPadding
        radius: 12
        color: AppTheme.card
        border.width: root.hasError || area.activeFocus ? AppTheme.focusedBorderWidth
                                                        : AppTheme.hairlineWidth
        border.color: root.hasError ? AppTheme.error
                    : area.activeFocus ? AppTheme.primary
                    : AppTheme.hairline

        Flickable {
            id: flick
            objectName: "areaFlick"
            anchors.fill: parent
            anchors.margins: AppTheme.focusedBorderWidth
            clip: true
            contentWidth: width
            contentHeight: area.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height

            // Scrolls just enough to show the caret's line.
            function showRect(rect) {
                if (rect.y < contentY)
                    contentY = rect.y;
                else if (rect.y + rect.height > contentY + height)
                    contentY = rect.y + rect.height - height;
            }

            T.TextArea {
                id: area
                objectName: "textArea"
                width: flick.width
                focus: true
                activeFocusOnTab: true
                leftPadding: 14
                rightPadding: 14
                topPadding: 12
                bottomPadding: 12
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                color: enabled ? AppTheme.textPrimary : AppTheme.muted
                placeholderTextColor: AppTheme.muted
                selectionColor: AppTheme.withOpacity(AppTheme.primary, 0.45)
                selectedTextColor: AppTheme.textPrimary
                font.family: root.monospace ? "monospace" : AppTheme.fontFamily
                font.pixelSize: root.monospace ? AppTheme.bodySize - 1 : AppTheme.bodySize

                Accessible.role: Accessible.EditableText
                Accessible.name: root.label.length > 0 ? root.label : placeholderText
                Accessible.description: root.errorText
                Accessible.multiLine: true
                Accessible.editable: !readOnly

                Keys.onTabPressed: function (event) {
                    nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason);
                    event.accepted = true;
                }
                Keys.onBacktabPressed: function (event) {
                    nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason);
                    event.accepted = true;
                }

                onTextChanged: root.enforceMaximum()
                onCursorRectangleChanged: flick.showRect(cursorRectangle)

                Text {
                    objectName: "areaHint"
                    x: area.leftPadding
                    y: area.topPadding
                    width: area.width - area.leftPadding - area.rightPadding
                    visible: area.length === 0 && area.preeditText.length === 0
                    text: area.placeholderText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: area.placeholderTextColor
                    font: area.font
                    Accessible.ignored: true
                }
            }
        }
    }

    Item {
        id: footer
        y: root.labelBlock + box.height + 6
        width: root.width
        visible: root.hasError || root.maximumLength > 0
        implicitHeight: Math.max(errorLine.status === Loader.Ready ? errorLine.implicitHeight : 0,
                                 counter.visible ? counter.implicitHeight : 0)

        Loader {
            id: errorLine
            active: root.hasError
            width: footer.width - (counter.visible ? counter.implicitWidth + 12 : 0)
            // qmllint disable unqualified
            sourceComponent: Text {
                objectName: "areaError"
                text: root.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.error
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize
                Accessible.ignored: true
            }
            // qmllint enable unqualified
        }

        Text {
            id: counter
            objectName: "areaCounter"
            visible: root.maximumLength > 0
            anchors.right: parent.right
            text: qsTr("%1 / %2").arg(root.characterCount).arg(root.maximumLength)
            textFormat: Text.PlainText
            color: root.characterCount >= root.maximumLength ? AppTheme.textSecondary
                                                             : AppTheme.muted
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("%1 of %2 characters").arg(root.characterCount)
                                                           .arg(root.maximumLength)
        }
    }
}
