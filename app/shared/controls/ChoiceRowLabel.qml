import QtQuick
import Corvane

// The text part of SwitchRow, CheckRow and RadioRow: an optional icon, the
// title and an optional subtitle under it. The row itself carries them as
// its accessible name and description.
Item {
    id: label

    property string title: ""
    property string subtitle: ""
    property string leadingIcon: ""

    implicitWidth: texts.x + Math.max(titleText.implicitWidth, subtitleText.implicitWidth)
    implicitHeight: Math.max(texts.implicitHeight, leadingIcon.length > 0 ? 24 : 0)

    Icon {
        visible: label.leadingIcon.length > 0
        anchors.verticalCenter: parent.verticalCenter
        size: 24
        name: label.leadingIcon
        color: label.enabled ? AppTheme.textSecondary : AppTheme.muted
    }

    Column {
        id: texts
        x: label.leadingIcon.length > 0 ? 24 + 14 : 0
        width: label.width - x
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            id: titleText
            objectName: "rowTitle"
            width: parent.width
            text: label.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: label.enabled ? AppTheme.textPrimary : AppTheme.muted
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            font.weight: Font.Medium
            Accessible.ignored: true
        }
        Text {
            id: subtitleText
            objectName: "rowSubtitle"
            visible: label.subtitle.length > 0
            width: parent.width
            text: label.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: label.enabled ? AppTheme.textSecondary : AppTheme.muted
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize + 1
            Accessible.ignored: true
        }
    }
}
