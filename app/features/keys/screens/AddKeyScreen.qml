import QtQuick
import Corvane

// "Add key": a link pasted, typed or scanned is checked on every keystroke;
// a key shows its preview card and can be saved, anything else shows the
// parser's message in a red banner. An optional name replaces the one in
// the link. The route's `uri` argument prefills the link.
AuthScrollPage {
    id: screen

    property var routeArguments: ({})
    // Tests reach the screen's state through it.
    readonly property alias viewModel: screenModel

    title: qsTr("Add key")
    initialFocus: linkField

    AddKeyViewModel {
        id: screenModel
        app: App
        uri: screen.routeArguments && screen.routeArguments.uri ? screen.routeArguments.uri : ""
    }

    // Supported protocols.
    Rectangle {
        width: parent.width
        height: supported.implicitHeight + 24
        radius: 14
        color: AppTheme.withOpacity(AppTheme.primary, 0.12)
        border.width: AppTheme.hairlineWidth
        border.color: AppTheme.withOpacity(AppTheme.primary, 0.4)

        Icon {
            id: bolt
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "bolt"
            size: 20
            color: AppTheme.primary
        }

        Text {
            id: supported
            anchors.left: bolt.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.Wrap
            text: qsTr("Supported: VLESS, VMess, Trojan, Shadowsocks")
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // Scan and paste, side by side.
    Row {
        id: sources
        width: parent.width
        spacing: 12

        Repeater {
            model: [
                { "key": "scan", "icon": "qr_code_scanner", "text": qsTr("Scan QR") },
                { "key": "paste", "icon": "content_paste", "text": qsTr("From clipboard") }
            ]

            // qmllint disable unqualified
            delegate: Rectangle {
                id: source

                required property var modelData

                function trigger() {
                    if (source.modelData.key === "scan")
                        screenModel.scanQr();
                    else
                        screenModel.pasteFromClipboard();
                }

                objectName: source.modelData.key === "scan" ? "addKeyScan" : "addKeyPaste"
                width: (sources.width - sources.spacing) / 2
                height: 76
                radius: 16
                color: AppTheme.card
                border.width: source.activeFocus ? AppTheme.focusedBorderWidth : AppTheme.hairlineWidth
                border.color: source.activeFocus ? AppTheme.primary : AppTheme.hairline
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: source.modelData.text
                Accessible.onPressAction: source.trigger()
                Keys.onReturnPressed: source.trigger()
                Keys.onEnterPressed: source.trigger()
                Keys.onSpacePressed: source.trigger()

                Column {
                    anchors.centerIn: parent
                    width: parent.width - 16
                    spacing: 6

                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: source.modelData.icon
                        size: 26
                        color: AppTheme.primary
                    }

                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        text: source.modelData.text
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
                    onClicked: source.trigger()
                }
            }
            // qmllint enable unqualified
        }
    }

    AppTextArea {
        id: linkField
        objectName: "addKeyLink"
        width: parent.width
        label: qsTr("VPN link (URI)")
        placeholderText: "vless://… / vmess://… / trojan://… / ss://…"
        monospace: true
        minimumLines: 3
        maximumLines: 4
        onTextChanged: screenModel.link = text
        Component.onCompleted: linkField.text = screenModel.link
    }

    // A link from outside the field (the route's prefill, a scan, the
    // clipboard) is put in; typing goes the other way. Set, not bound: the
    // field's own editing would cut a binding.
    Connections {
        target: screenModel
        function onLinkChanged() {
            if (linkField.text !== screenModel.link)
                linkField.text = screenModel.link;
        }
    }

    AppTextField {
        id: nameField
        objectName: "addKeyName"
        width: parent.width
        label: qsTr("Name (optional)")
        placeholderText: qsTr("e.g. “Quick VPN USA”")
        onTextChanged: screenModel.name = text
    }

    // The parser's message.
    Rectangle {
        objectName: "addKeyError"
        visible: screenModel.errorText.length > 0
        width: parent.width
        height: visible ? errorText.implicitHeight + 24 : 0
        radius: 14
        color: AppTheme.withOpacity(AppTheme.error, 0.12)
        border.width: AppTheme.hairlineWidth
        border.color: AppTheme.withOpacity(AppTheme.error, 0.5)

        Icon {
            id: errorIcon
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "error_outline"
            size: 20
            color: AppTheme.error
        }

        Text {
            id: errorText
            anchors.left: errorIcon.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.Wrap
            text: screenModel.errorText
            textFormat: Text.PlainText
            color: AppTheme.error
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    // What the link was recognised as.
    GlassCard {
        objectName: "addKeyPreview"
        visible: screenModel.hasKey
        width: parent.width
        height: visible ? implicitHeight : 0

        Column {
            width: parent.width
            spacing: 10

            Row {
                spacing: 8

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check_circle"
                    size: 22
                    color: AppTheme.success
                }

                Text {
                    objectName: "addKeyRecognized"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Recognized as ") + screenModel.protocolLabel
                    textFormat: Text.PlainText
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodySize
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Repeater {
                model: screenModel.previewRows

                // qmllint disable unqualified
                delegate: Item {
                    id: previewRow

                    required property var modelData

                    width: parent.width
                    height: Math.max(rowLabel.implicitHeight, rowValue.implicitHeight)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: previewRow.modelData.label + ": " + previewRow.modelData.value

                    Text {
                        id: rowLabel
                        width: 110
                        text: previewRow.modelData.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.captionSize
                        Accessible.ignored: true
                    }

                    Text {
                        id: rowValue
                        anchors.left: rowLabel.right
                        anchors.right: parent.right
                        horizontalAlignment: Text.AlignRight
                        wrapMode: Text.WrapAnywhere
                        text: previewRow.modelData.value
                        textFormat: Text.PlainText
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.captionSize
                        Accessible.ignored: true
                    }
                }
                // qmllint enable unqualified
            }
        }
    }

    GradientButton {
        objectName: "addKeySave"
        width: parent.width
        text: qsTr("Save key")
        icon: "save"
        enabled: screenModel.canSave
        loading: screenModel.saving
        onClicked: screenModel.save()
    }
}
