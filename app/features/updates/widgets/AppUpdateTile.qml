import QtQuick
import Corvane

// The version tile: "App version" with the installed version and build,
// the newer version when the service offers one, the outcome of the last
// check, and the buttons "Check for updates" and "Download update". Brings
// its own view-model; place it as it is:
//   AppUpdateTile { Layout.fillWidth: true }
// Outside a layout it takes the width of the item it sits in.
GlassCard {
    id: tile

    objectName: "appUpdateTile"
    implicitWidth: 440
    width: parent ? parent.width : implicitWidth
    implicitHeight: column.implicitHeight + 2 * AppTheme.cardPadding
    Accessible.name: qsTr("App version")

    AppUpdateTileViewModel {
        id: viewModel
        app: App
    }

    Column {
        id: column
        width: parent.width
        spacing: 8

        Row {
            spacing: 10
            width: parent.width

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "system_update"
                color: AppTheme.primary
            }
            Text {
                objectName: "appUpdateTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("App version")
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Text {
            objectName: "appUpdateInstalled"
            width: parent.width
            text: viewModel.installedText
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "appUpdateNewVersion"
            width: parent.width
            visible: viewModel.updateAvailable
            text: qsTr("New version: ") + viewModel.latestVersion
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.primary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "appUpdateMessage"
            width: parent.width
            visible: text.length > 0
            text: viewModel.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Flow {
            width: parent.width
            spacing: 8

            HomeTextButton {
                objectName: "appUpdateCheck"
                text: qsTr("Check for updates")
                icon: "refresh"
                loading: viewModel.busy
                enabled: !viewModel.busy
                onClicked: viewModel.check()
            }
            HomeTextButton {
                objectName: "appUpdateDownload"
                visible: viewModel.updateAvailable
                text: qsTr("Download update")
                icon: "download"
                onClicked: viewModel.download()
            }
        }
    }
}
