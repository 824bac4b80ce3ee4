import QtQuick
import Corvane

// The home screen's notice of a newer release: "Update available" (or
// "Update required" in the error colour), the new version, and "Download".
// A tap anywhere else opens the details.
//   required, version   from the release record
//   download(), details()
Rectangle {
    id: banner

    property bool required: false
    property string version

    signal download()
    signal details()

    readonly property color tint: required ? AppTheme.error : AppTheme.primary

    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: AppTheme.withOpacity(tint, 0.1)
    border.width: activeFocus ? AppTheme.focusedBorderWidth : 1
    border.color: activeFocus ? tint : AppTheme.withOpacity(tint, 0.3)

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title.text
    Accessible.description: versionLine.visible ? versionLine.text : ""
    Accessible.onPressAction: banner.details()
    Keys.onReturnPressed: banner.details()
    Keys.onEnterPressed: banner.details()
    Keys.onSpacePressed: banner.details()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: banner.details()
    }

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 14
        anchors.rightMargin: 8
        spacing: 12

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: banner.required ? "priority_high" : "system_update"
            color: banner.tint
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 24 - download.width - 2 * row.spacing
            spacing: 2

            Text {
                id: title
                objectName: "updateBannerTitle"
                width: parent.width
                text: banner.required ? qsTr("Update required") : qsTr("Update available")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
            Text {
                id: versionLine
                objectName: "updateBannerVersion"
                width: parent.width
                visible: banner.version.length > 0
                text: qsTr("New version: ") + banner.version
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize
                Accessible.ignored: true
            }
        }
        HomeTextButton {
            id: download
            objectName: "updateBannerDownload"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Download")
            color: banner.tint
            onClicked: banner.download()
        }
    }
}
