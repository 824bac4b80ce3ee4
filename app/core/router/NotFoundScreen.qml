import QtQuick
import Corvane

// Shown for a location no screen answers to yet; leads back to "/home".
Rectangle {
    id: page

    property string routeLocation: ""
    property var routeArguments: ({})

    color: AppTheme.background

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 16

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Page not found")
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 22
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "notFoundLocation"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            // Only the path: a query may carry an e-mail address or a key.
            text: page.routeLocation.split("?")[0]
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
        }
        GradientButton {
            objectName: "notFoundHome"
            text: qsTr("Go to home")
            icon: "home"
            // App.router is a plain QObject to the linter.
            // qmllint disable type
            onClicked: App.router.go("/home")
            // qmllint enable type
        }
    }
}
