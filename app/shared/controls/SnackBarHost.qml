import QtQuick
import Corvane

// The window's one snack bar, above every page: the message of
// App.snackBars (red failure, green success, blue information, otherwise the
// card colour), an optional action and close icon. Built only while a
// message shows, from plain items, so the first frame pays nothing for it.
Item {
    id: host

    readonly property var bars: App.snackBars
    readonly property bool showing: bars !== null && bars.showing

    Loader {
        id: loader
        active: host.showing
        // Above dialogs and bottom sheets too: they live in the window's
        // popup layer (z 1000000 under the content item), and a sheet that
        // tells "Code copied" must not hide the message under its dim.
        parent: host.Window.contentItem ? host.Window.contentItem : host
        z: 1000001
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        anchors.bottomMargin: 80
        // The loaded bar reaches `host` around it: Qt 6.4's qmllint calls
        // that unqualified.
        // qmllint disable unqualified
        sourceComponent: Rectangle {
            id: bar
            objectName: "snackBar"

            readonly property string kind: host.bars.kind

            height: Math.max(48, row.implicitHeight + 24)
            radius: 12
            color: kind === "failure" ? AppTheme.error
                 : kind === "success" ? AppTheme.success
                 : kind === "information" ? AppTheme.information
                 : AppTheme.card

            Accessible.role: Accessible.AlertMessage
            Accessible.name: host.bars.text

            // Each new message comes in again, even with the same text.
            property int serial: host.bars.serial
            onSerialChanged: entrance.restart()
            Component.onCompleted: entrance.restart()
            NumberAnimation {
                id: entrance
                target: bar
                property: "opacity"
                from: 0
                to: 1
                duration: 150
            }

            Row {
                id: row
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 16
                anchors.rightMargin: 8
                spacing: 8

                Text {
                    objectName: "snackBarText"
                    width: row.width - (action.visible ? action.width + row.spacing : 0)
                                     - (close.visible ? close.width + row.spacing : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    text: host.bars.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "white"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodySize - 1
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Text {
                    id: action
                    objectName: "snackBarAction"
                    visible: host.bars.actionLabel.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: host.bars.actionLabel
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodySize - 1
                    font.weight: Font.Bold
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: host.bars.triggerAction()
                    Keys.onReturnPressed: host.bars.triggerAction()
                    Keys.onSpacePressed: host.bars.triggerAction()
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -8
                        onClicked: host.bars.triggerAction()
                    }
                }

                Item {
                    id: close
                    objectName: "snackBarClose"
                    visible: host.bars.closable
                    width: 32
                    height: 32
                    anchors.verticalCenter: parent.verticalCenter
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Close")
                    Accessible.onPressAction: host.bars.dismiss()
                    Keys.onReturnPressed: host.bars.dismiss()
                    Keys.onSpacePressed: host.bars.dismiss()
                    Keys.onEscapePressed: host.bars.dismiss()
                    Icon {
                        anchors.centerIn: parent
                        name: "close"
                        size: 20
                        color: "white"
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: host.bars.dismiss()
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}
