import QtQuick
import QtQuick.Templates as T
import Corvane

// A full-width settings row with a switch at its right.
//
//   title, subtitle (optional), leadingIcon (optional, a Material Icons name)
//   checked            the switch's state; bind it to the setting
//   toggled()          emitted when the user flips it (click or tap anywhere
//                      on the row, Space, Enter, a screen reader's press or
//                      toggle), never when `checked` is set by the program
//   enabled: false     drawn muted, cannot be flipped, skipped by Tab
//
// Screen readers see a check box named by the title, with its checked state.
T.Switch {
    id: control

    property string title: ""
    property string subtitle: ""
    property string leadingIcon: ""

    // Flips the switch as a click does. Enter and assistive tools come here;
    // Space and the pointer go through the template itself.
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
        objectName: "switchTrack"
        x: control.width - width - 16
        y: (control.height - height) / 2
        width: 46
        height: 26
        radius: 13
        color: control.checked ? (control.enabled ? AppTheme.primary : AppTheme.withOpacity(AppTheme.primary, 0.35))
                               : AppTheme.muted
        Behavior on color {
            ColorAnimation {
                duration: 120
            }
        }

        Rectangle {
            x: control.checked ? parent.width - width - 3 : 3
            y: 3
            width: 20
            height: 20
            radius: 10
            color: control.enabled ? "white" : AppTheme.textSecondary
            Behavior on x {
                NumberAnimation {
                    duration: 120
                    easing.type: Easing.OutQuad
                }
            }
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
