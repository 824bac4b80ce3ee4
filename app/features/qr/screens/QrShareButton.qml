import QtQuick
import Corvane

// A copy button of the sharing screen: an icon and a label in an outlined
// box; clicked() on a click, Enter, Space or a screen reader's press.
Rectangle {
    id: button

    property string icon
    property string text

    signal clicked()

    function trigger() {
        button.clicked();
    }

    height: 44
    radius: 12
    color: AppTheme.withOpacity(AppTheme.primary, 0.12)
    border.width: button.activeFocus ? AppTheme.focusedBorderWidth : AppTheme.hairlineWidth
    border.color: button.activeFocus ? AppTheme.primary : AppTheme.hairline
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    Accessible.onPressAction: button.trigger()
    Keys.onReturnPressed: button.trigger()
    Keys.onEnterPressed: button.trigger()
    Keys.onSpacePressed: button.trigger()

    Row {
        anchors.centerIn: parent
        spacing: 6

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon
            size: 18
            color: AppTheme.primary
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, button.width - 40)
            elide: Text.ElideRight
            text: button.text
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.trigger()
    }
}
