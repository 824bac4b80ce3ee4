import QtQuick
import QtQuick.Templates as T
import Corvane

// A full-width row of a one-of-many choice, with a radio mark at its right.
// Rows with the same parent item exclude each other; rows spread over
// several parents share a ButtonGroup (`ButtonGroup.group: languageGroup`,
// ButtonGroup from QtQuick.Templates).
//
//   title, subtitle (optional), leadingIcon (optional, a Material Icons name)
//   checked            whether this choice is the selected one
//   toggled()          emitted when the user selects this row (click or tap
//                      anywhere on it, Space, Enter, a screen reader's press),
//                      never when `checked` is set by the program; selecting
//                      the row that is already selected changes nothing
//   enabled: false     drawn muted, cannot be selected, skipped by Tab
//
// Screen readers see a radio button named by the title, with its state.
T.RadioButton {
    id: control

    property string title: ""
    property string subtitle: ""
    property string leadingIcon: ""

    // Selects the row as a click does. Enter and assistive tools come here;
    // Space and the pointer go through the template itself.
    function userToggle() {
        if (!checked) {
            checked = true;
            toggled();
        }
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

    Accessible.role: Accessible.RadioButton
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
        objectName: "radioMark"
        x: control.width - width - 16
        y: (control.height - height) / 2
        width: 22
        height: 22
        radius: 11
        color: "transparent"
        border.width: 2
        border.color: !control.enabled ? AppTheme.muted
                    : control.checked ? AppTheme.primary
                    : AppTheme.textSecondary

        Rectangle {
            anchors.centerIn: parent
            visible: control.checked
            width: 10
            height: 10
            radius: 5
            color: control.enabled ? AppTheme.primary : AppTheme.muted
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
