import QtQuick
import Corvane

// "Scan QR": the camera's picture with a 240 x 240 frame in its centre and
// a hint on a dark band. The first VPN link read closes the screen with the
// link as its result. Desktops often have no camera: a picture file (the
// button, or dropped onto the screen) and a picture on the clipboard are
// read the same way. Without a camera the body says why.
Rectangle {
    id: screen
    objectName: "qrScanScreen"

    property var routeArguments: ({})
    // Tests reach the screen's state through it.
    readonly property alias viewModel: screenModel
    property string routeLocation: ""
    // The first of the picture buttons: it takes the keyboard as the
    // screen opens.
    property Item fileButton: null

    color: "black"

    QrScanViewModel {
        id: screenModel
        app: App
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        color: "black"
        title: qsTr("Scan QR")

        IconButton {
            objectName: "scanTorch"
            icon: screenModel.torchOn ? "flashlight_off" : "flashlight_on"
            label: qsTr("Flashlight")
            color: "white"
            enabled: screenModel.torchAvailable
            opacity: enabled ? 1 : 0.4
            onClicked: screenModel.toggleTorch()
        }

        IconButton {
            objectName: "scanSwitchCamera"
            icon: "cameraswitch"
            label: qsTr("Switch camera")
            color: "white"
            enabled: screenModel.canSwitchCamera
            opacity: enabled ? 1 : 0.4
            onClicked: screenModel.switchCamera()
        }
    }

    Timer {
        interval: 0
        running: true
        onTriggered: {
            if (screen.fileButton)
                screen.fileButton.forceActiveFocus();
        }
    }

    Item {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom

        PaintedPicture {
            objectName: "scanPreview"
            anchors.fill: parent
            crop: true
            // A QImage from C++ to C++: the linter knows no such QML type.
            // qmllint disable type
            image: screenModel.frame
            // qmllint enable type
            visible: screenModel.cameraState === "active"
            Accessible.ignored: true
        }

        // The aiming frame.
        Rectangle {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -band.height / 2
            width: 240
            height: 240
            radius: 16
            color: "transparent"
            border.width: 3
            border.color: drop.containsDrag ? AppTheme.primary : "white"
            visible: screenModel.cameraState !== "unavailable" || drop.containsDrag
        }

        Text {
            objectName: "scanCameraError"
            visible: screenModel.cameraState === "unavailable" && !drop.containsDrag
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -band.height / 2
            width: Math.min(parent.width - 48, 400)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: screenModel.cameraErrorText
            textFormat: Text.PlainText
            color: "white"
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        DropArea {
            id: drop
            anchors.fill: parent
            keys: ["text/uri-list"]
            onDropped: function (event) {
                screenModel.readDropped(event.urls);
                event.accept();
            }
        }

        // The hint and the other two ways in, on a dark band.
        Rectangle {
            id: band
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: bandColumn.implicitHeight + 32
            color: Qt.rgba(0, 0, 0, 0.75)

            Column {
                id: bandColumn
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 440)
                spacing: 12

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTr("Point the camera at a QR code from any VPN service")
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodySize
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTr("Or drop a picture with a QR code here")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.captionSize
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Row {
                    id: buttons
                    width: parent.width
                    spacing: 12

                    Repeater {
                        model: [
                            { "key": "file", "icon": "image", "text": qsTr("Open picture") },
                            { "key": "clipboard", "icon": "content_paste", "text": qsTr("Paste picture") }
                        ]

                        // qmllint disable unqualified
                        delegate: Rectangle {
                            id: button

                            required property var modelData
                            required property int index

                            function trigger() {
                                if (button.modelData.key === "file")
                                    screenModel.chooseFile();
                                else
                                    screenModel.readClipboard();
                            }

                            Component.onCompleted: {
                                if (button.index === 0)
                                    screen.fileButton = button;
                            }

                            objectName: button.modelData.key === "file" ? "scanOpenFile" : "scanPasteImage"
                            width: (buttons.width - buttons.spacing) / 2
                            height: 44
                            radius: 12
                            color: Qt.rgba(1, 1, 1, 0.12)
                            border.width: button.activeFocus ? AppTheme.focusedBorderWidth : 0
                            border.color: "white"
                            activeFocusOnTab: true
                            Accessible.role: Accessible.Button
                            Accessible.name: button.modelData.text
                            Accessible.onPressAction: button.trigger()
                            Keys.onReturnPressed: button.trigger()
                            Keys.onEnterPressed: button.trigger()
                            Keys.onSpacePressed: button.trigger()

                            Row {
                                anchors.centerIn: parent
                                spacing: 6

                                Icon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: button.modelData.icon
                                    size: 20
                                    color: "white"
                                }

                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.min(implicitWidth, button.width - 44)
                                    elide: Text.ElideRight
                                    text: button.modelData.text
                                    textFormat: Text.PlainText
                                    color: "white"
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
                        // qmllint enable unqualified
                    }
                }
            }
        }
    }

}
