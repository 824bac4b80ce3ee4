import QtQuick
import Corvane

// A secondary button of the account sheets and screens: plain text in the
// accent colour, or with `outlined` a full-width bordered button (the red
// "unlink" of the Telegram sheet).
//   text, color (default primary), outlined, clicked()
// Disabled, it is muted and skipped by Tab.
Rectangle {
    id: button

    property string text
    property color tone: AppTheme.primary
    property bool outlined: false

    signal clicked

    function activate() {
        if (button.enabled)
            button.clicked();
    }

    implicitWidth: label.implicitWidth + 32
    implicitHeight: button.outlined ? AppTheme.buttonHeight : 44
    radius: button.outlined ? AppTheme.buttonRadius : 12
    color: mouse.pressed ? AppTheme.withOpacity(button.tone, 0.14) : "transparent"
    border.width: button.activeFocus ? AppTheme.focusedBorderWidth : button.outlined ? 1 : 0
    border.color: button.activeFocus ? AppTheme.textPrimary : button.tone
    opacity: button.enabled ? 1 : 0.45
    activeFocusOnTab: button.enabled
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    Accessible.onPressAction: button.activate()
    Keys.onReturnPressed: button.activate()
    Keys.onEnterPressed: button.activate()
    Keys.onSpacePressed: button.activate()

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, button.width - 16)
        text: button.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        color: button.tone
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.bodySize
        font.weight: Font.DemiBold
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: button.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activate()
    }
}
