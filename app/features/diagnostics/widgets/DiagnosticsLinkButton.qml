import QtQuick
import Corvane

// A text button of the tool screens ("Leak test", "Open support"): primary,
// semi-bold, underlined under the pointer or the keyboard focus. Reachable
// with Tab and pressed with Enter, Space, a click or a screen reader's
// press; clicked() is not emitted while it is disabled.
Text {
    id: link

    signal clicked()

    function trigger() {
        if (link.enabled)
            link.clicked();
    }

    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    color: enabled ? AppTheme.primary : AppTheme.muted
    font.family: AppTheme.fontFamily
    font.pixelSize: AppTheme.bodySize
    font.weight: Font.DemiBold
    font.underline: pointer.containsMouse || activeFocus

    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: trigger()
    Keys.onReturnPressed: trigger()
    Keys.onEnterPressed: trigger()
    Keys.onSpacePressed: trigger()

    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        radius: 6
        color: "transparent"
        visible: link.activeFocus
        border.width: AppTheme.focusedBorderWidth
        border.color: AppTheme.primary
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        anchors.margins: -6
        hoverEnabled: true
        cursorShape: link.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: link.trigger()
    }
}
