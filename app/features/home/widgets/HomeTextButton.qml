import QtQuick
import Corvane

// A flat button of an icon and a caption in one colour, for the quieter
// actions of the main screens ("Cancel connection", "Connection
// diagnostics", "Download").
//   text, icon   caption and icon name ("" for none)
//   color        caption and icon (default: primary)
//   loading      a small ring replaces the icon, and taps are ignored
//   clicked()    on a click, Enter, Space or a screen reader's press
// Plain items: the home screen shows it in the first frame.
Item {
    id: button

    property string text
    property string icon: ""
    property color color: AppTheme.primary
    property bool loading: false

    signal clicked()

    function trigger() {
        if (button.enabled && !button.loading)
            button.clicked();
    }

    implicitWidth: row.implicitWidth + 24
    implicitHeight: Math.max(40, row.implicitHeight + 12)
    opacity: enabled ? 1.0 : 0.4

    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: loading ? qsTr("Busy") : ""
    Accessible.onPressAction: trigger()
    Keys.onReturnPressed: trigger()
    Keys.onEnterPressed: trigger()
    Keys.onSpacePressed: trigger()

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: touch.pressed ? AppTheme.withOpacity(button.color, 0.16)
             : touch.containsMouse ? AppTheme.withOpacity(button.color, 0.08)
             : "transparent"
        border.width: button.activeFocus ? AppTheme.focusedBorderWidth : 0
        border.color: button.color
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            visible: button.icon.length > 0 || button.loading

            Icon {
                anchors.centerIn: parent
                visible: !button.loading
                name: button.icon
                color: button.color
                size: 20
            }
            ProgressRing {
                anchors.fill: parent
                visible: button.loading
                running: button.loading
                color: button.color
                lineWidth: 2
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            color: button.color
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.trigger()
    }
}
