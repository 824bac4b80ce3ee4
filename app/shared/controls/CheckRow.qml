import QtQuick
import QtQuick.Templates as T
import Corvane

// A full-width row with a check box at its right.
//
//   title, subtitle (optional), leadingIcon (optional, a Material Icons name)
//   checked            whether it is ticked
//   toggled()          emitted when the user ticks or clears it (click or tap
//                      anywhere on the row, Space, Enter, a screen reader's
//                      press or toggle), never when `checked` is set by the
//                      program
//   enabled: false     drawn muted, cannot be changed, skipped by Tab
//
// Screen readers see a check box named by the title, with its checked state.
T.CheckBox {
    id: control

    property string title: ""
    property string subtitle: ""
    property string leadingIcon: ""

    // Ticks or clears the box as a click does. Enter and assistive tools come
    // here; Space and the pointer go through the template itself.
    function userToggle() {
        toggle();
        toggled();
        clicked();
    }

    implicitWidth: 320
    implicitHeight: Math.max(56, implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: 16 + indicator.width + 14
    topPadding: 10
    bottomPadding: 10
    text: title

    Accessible.role: Accessible.CheckBox
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: userToggle()
    Accessible.onToggleAction: userToggle()
    Keys.onReturnPressed: userToggle()
    Keys.onEnterPressed: userToggle()

    contentItem: ChoiceRowLabel {
        title: control.title
        subtitle: control.subtitle
        leadingIcon: control.leadingIcon
    }

    indicator: Rectangle {
        objectName: "checkBox"
        x: control.width - width - 16
        y: (control.height - height) / 2
        width: 22
        height: 22
        radius: 6
        color: control.checked ? (control.enabled ? AppTheme.primary : AppTheme.muted) : "transparent"
        border.width: control.checked ? 0 : 2
        border.color: control.enabled ? AppTheme.textSecondary : AppTheme.muted

        Icon {
            anchors.centerIn: parent
            visible: control.checked
            name: "check"
            size: 18
            color: "white"
        }
    }

    background: Rectangle {
        objectName: "rowBackground"
        radius: 12
        color: control.down ? AppTheme.withOpacity(AppTheme.textPrimary, 0.06) : "transparent"
        border.width: AppTheme.focusedBorderWidth
        border.color: control.visualFocus ? AppTheme.primary : "transparent"
    }
}
