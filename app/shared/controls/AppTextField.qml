import QtQuick
import QtQuick.Templates as T
import Corvane

// A one-line text field of the theme: a filled box with a hairline border
// (primary and 1.5 wide while focused, red while in error), a label above it
// and an error line below it.
//
//   label              text above the box; also the accessible name
//   placeholderText    the hint inside the empty box (the accessible name
//                      when there is no label)
//   errorText          shown under the box in red, with a red border; empty =
//                      no error (the line is then not built at all)
//   password           hides the text and adds the eye button that shows it
//   passwordVisible    the eye's state (starts hidden; a screen may bind it to
//                      reveal several fields together)
//   leadingIcon        an icon name (Material Icons) drawn at the left
//   everything of a TextInput: text, maximumLength, validator, inputMask,
//   inputMethodHints, readOnly, horizontalAlignment, font, accepted() on
//   Enter, textEdited(), selectAll(), ...
//
// The text is always plain text. The password itself is never given to
// screen readers: they read bullets from a password edit.
T.TextField {
    id: field

    property string label: ""
    property string errorText: ""
    property bool password: false
    property bool passwordVisible: false
    property string leadingIcon: ""

    readonly property bool hasError: errorText.length > 0
    readonly property int boxHeight: 52
    readonly property real labelBlock: label.length > 0 ? labelText.implicitHeight + 6 : 0
    readonly property real errorBlock: errorLine.status === Loader.Ready ? errorLine.implicitHeight + 6 : 0

    implicitWidth: 320
    implicitHeight: labelBlock + boxHeight + errorBlock

    // The text sits in the box: the label and the error line are outside it.
    topPadding: labelBlock
    bottomPadding: errorBlock
    leftPadding: leadingIcon.length > 0 ? 16 + 22 + 10 : 16
    rightPadding: password ? eye.width + 4 : 16
    verticalAlignment: TextInput.AlignVCenter

    echoMode: password && !passwordVisible ? TextInput.Password : TextInput.Normal
    passwordMaskDelay: 0
    activeFocusOnTab: true
    selectByMouse: true
    color: enabled ? AppTheme.textPrimary : AppTheme.muted
    placeholderTextColor: AppTheme.muted
    selectionColor: AppTheme.withOpacity(AppTheme.primary, 0.45)
    selectedTextColor: AppTheme.textPrimary
    font.family: AppTheme.fontFamily
    font.pixelSize: AppTheme.bodySize

    // What screen readers get (see field_accessible.h): the label (or the
    // hint), the error (or the hint under a label) and, for a password, one
    // bullet per character instead of the text, shown or not.
    readonly property string accessibleName: label.length > 0 ? label : placeholderText
    readonly property string accessibleDescription: errorText.length > 0 ? errorText
                                                  : label.length > 0 ? placeholderText : ""
    readonly property string screenReaderText: password ? "\u2022".repeat(length) : text

    Accessible.role: Accessible.EditableText
    Accessible.name: accessibleName
    Accessible.description: accessibleDescription
    Accessible.passwordEdit: password
    Accessible.editable: !readOnly

    background: Rectangle {
        objectName: "fieldBox"
        y: field.labelBlock
        width: field.width
        height: field.boxHeight
        radius: 12
        color: AppTheme.card
        border.width: field.hasError || field.activeFocus ? AppTheme.focusedBorderWidth
                                                          : AppTheme.hairlineWidth
        border.color: field.hasError ? AppTheme.error
                    : field.activeFocus ? AppTheme.primary
                    : AppTheme.hairline
    }

    Text {
        id: labelText
        objectName: "fieldLabel"
        visible: field.label.length > 0
        width: field.width
        text: field.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: field.enabled ? AppTheme.textSecondary : AppTheme.muted
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.captionSize + 1
        font.weight: Font.Medium
        // The field carries the label as its accessible name.
        Accessible.ignored: true
    }

    Text {
        objectName: "fieldHint"
        x: field.leftPadding
        y: field.labelBlock
        width: field.width - field.leftPadding - field.rightPadding
        height: field.boxHeight
        visible: field.length === 0 && field.preeditText.length === 0
        text: field.placeholderText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: field.horizontalAlignment
        color: field.placeholderTextColor
        font: field.font
        Accessible.ignored: true
    }

    Icon {
        visible: field.leadingIcon.length > 0
        x: 16
        y: field.labelBlock + (field.boxHeight - size) / 2
        size: 22
        name: field.leadingIcon
        color: field.activeFocus ? AppTheme.primary : AppTheme.textSecondary
    }

    // Shows or hides the password. It follows the field in the Tab order but
    // a click does not take the focus away from the text being typed.
    T.AbstractButton {
        id: eye
        objectName: "passwordToggle"
        visible: field.password
        x: field.width - width - 4
        y: field.labelBlock + (field.boxHeight - height) / 2
        width: 44
        height: 44
        focusPolicy: Qt.TabFocus
        enabled: field.enabled

        Accessible.role: Accessible.Button
        Accessible.name: field.passwordVisible ? qsTr("Hide password") : qsTr("Show password")
        Accessible.onPressAction: field.passwordVisible = !field.passwordVisible
        Keys.onReturnPressed: field.passwordVisible = !field.passwordVisible
        Keys.onEnterPressed: field.passwordVisible = !field.passwordVisible
        onClicked: field.passwordVisible = !field.passwordVisible

        contentItem: Icon {
            name: field.passwordVisible ? "visibility_off" : "visibility"
            size: 22
            color: AppTheme.textSecondary
        }
        background: Rectangle {
            radius: 10
            color: "transparent"
            border.width: AppTheme.focusedBorderWidth
            border.color: eye.visualFocus ? AppTheme.primary : "transparent"
        }
    }

    Loader {
        id: errorLine
        active: field.hasError
        y: field.labelBlock + field.boxHeight + 6
        width: field.width
        // The loaded line reaches `field` around it: Qt 6.4's qmllint calls
        // that unqualified.
        // qmllint disable unqualified
        sourceComponent: Text {
            objectName: "fieldError"
            text: field.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.error
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize
            // Read out through the field's description.
            Accessible.ignored: true
        }
        // qmllint enable unqualified
    }
}
