import QtQuick
import Corvane

// "Share connection": the account's current access as a QR picture made by
// the service, with its protocol, expiry, the URI and the share link, each
// with a copy button. A picture that is missing or not a picture shows the
// "QR unavailable" square. Loaded afresh each time the screen opens.
AuthScrollPage {
    id: screen

    property var routeArguments: ({})
    // Tests reach the screen's state through it.
    readonly property alias viewModel: screenModel

    title: qsTr("Share connection")
    initialFocus: copyUriButton

    QrShareViewModel {
        id: screenModel
        app: App
    }

    BusyIndicator {
        objectName: "qrShareLoading"
        anchors.horizontalCenter: parent.horizontalCenter
        running: screenModel.loading
    }

    // No access to share.
    Column {
        objectName: "qrShareError"
        visible: screenModel.errorText.length > 0
        width: parent.width
        spacing: 12

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "❌"
            textFormat: Text.PlainText
            font.pixelSize: 48
            Accessible.ignored: true
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("No active VPN key") + "\n\n" + screenModel.errorText
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    // The picture card.
    GlassCard {
        visible: screenModel.hasData
        width: parent.width
        height: visible ? implicitHeight : 0

        Column {
            width: parent.width
            spacing: 14

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: pill.implicitWidth + 24
                height: 30
                radius: 15
                color: AppTheme.withOpacity(AppTheme.primary, 0.18)

                Text {
                    id: pill
                    objectName: "qrShareProtocol"
                    anchors.centerIn: parent
                    text: screenModel.protocolLabel
                    textFormat: Text.PlainText
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.captionSize
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 240)
                height: width

                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: "white"
                    visible: screenModel.hasQrImage
                }

                PaintedPicture {
                    objectName: "qrSharePicture"
                    anchors.fill: parent
                    anchors.margins: 8
                    visible: screenModel.hasQrImage
                    // A QImage from C++ to C++: the linter knows no such QML type.
                    // qmllint disable type
                    image: screenModel.qrImage
                    // qmllint enable type
                    radius: 8
                    smooth: false
                    Accessible.role: Accessible.Graphic
                    Accessible.name: qsTr("QR code of your connection")
                }

                // No picture to show.
                Rectangle {
                    objectName: "qrShareUnavailable"
                    anchors.fill: parent
                    visible: !screenModel.hasQrImage
                    radius: 16
                    color: "#1B1D29"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: unavailableText.text

                    Text {
                        id: unavailableText
                        anchors.centerIn: parent
                        horizontalAlignment: Text.AlignHCenter
                        text: "QR\n" + qsTr("unavailable")
                        textFormat: Text.PlainText
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize
                        Accessible.ignored: true
                    }
                }
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("Scan with camera to connect")
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Text {
                objectName: "qrShareExpires"
                visible: screenModel.expiresText.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Expires: ") + screenModel.expiresText
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // The URI and the two copy buttons.
    GlassCard {
        visible: screenModel.hasData
        width: parent.width
        height: visible ? implicitHeight : 0

        Column {
            width: parent.width
            spacing: 12

            Text {
                text: "VLESS URI"
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Text {
                objectName: "qrShareUri"
                width: parent.width
                wrapMode: Text.WrapAnywhere
                text: screenModel.uriText
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.family: "monospace"
                font.pixelSize: AppTheme.captionSize
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Row {
                id: copyRow
                width: parent.width
                spacing: 10

                QrShareButton {
                    id: copyUriButton
                    objectName: "qrShareCopyUri"
                    width: (copyRow.width - copyRow.spacing) / 2
                    icon: "content_copy"
                    text: qsTr("Copy URI")
                    onClicked: screenModel.copyUri()
                }

                QrShareButton {
                    objectName: "qrShareCopyLink"
                    width: (copyRow.width - copyRow.spacing) / 2
                    icon: "link"
                    text: qsTr("Copy link")
                    onClicked: screenModel.copyLink()
                }
            }
        }
    }

    // How to use it.
    Rectangle {
        visible: screenModel.hasData
        width: parent.width
        height: visible ? hint.implicitHeight + 28 : 0
        radius: 14
        color: AppTheme.withOpacity(AppTheme.information, 0.1)
        border.width: AppTheme.hairlineWidth
        border.color: AppTheme.withOpacity(AppTheme.information, 0.35)

        Text {
            id: hint
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 14
            wrapMode: Text.Wrap
            text: qsTr("📱 How to use QR\n\n• Scan QR in the Corvane app on another device\n• Or copy the VLESS URI and import it into any VLESS client")
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
