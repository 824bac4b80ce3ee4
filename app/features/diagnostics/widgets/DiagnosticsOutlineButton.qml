import QtQuick
import Corvane

// The secondary button of the tool screens: full width, the card colour with
// a primary border and primary caption, an optional icon before it.
//   text, icon (Material icon name), enabled, clicked()
// Enter, Space, a click or a screen reader's press activates it.
Rectangle {
    id: button

    property string text
    property string icon: ""
    signal clicked()

    function trigger() {
        if (button.enabled)
            button.clicked();
    }

    implicitHeight: AppTheme.buttonHeight
    implicitWidth: row.implicitWidth + 48
    radius: AppTheme.buttonRadius
    color: pointer.pressed ? AppTheme.withOpacity(AppTheme.primary, 0.16)
        : pointer.containsMouse ? AppTheme.withOpacity(AppTheme.primary, 0.08) : AppTheme.card
    border.width: activeFocus ? AppTheme.focusedBorderWidth : 1
    border.color: enabled ? AppTheme.primary : AppTheme.hairline
    opacity: enabled ? 1 : 0.6

    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: trigger()
    Keys.onReturnPressed: trigger()
    Keys.onEnterPressed: trigger()
    Keys.onSpacePressed: trigger()

    Row {
        id: row
        anchors.centerIn: parent
        width: Math.min(implicitWidth, button.width - 24)
        spacing: 8

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.icon.length > 0
            name: button.icon
            size: 20
            color: button.enabled ? AppTheme.primary : AppTheme.muted
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, button.width - 24 - (button.icon.length > 0 ? 28 : 0))
            text: button.text
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: button.enabled ? AppTheme.primary : AppTheme.muted
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            font.weight: Font.DemiBold
        }
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: button.trigger()
    }
}
