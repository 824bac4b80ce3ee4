import QtQuick
import Corvane

// One cell of the home screen's live figures: a picture, the value in bold
// and its label below.
//   image, icon   the brand picture and the icon standing in for it
//   value, label
Rectangle {
    id: cell

    property string image
    property string icon
    property string value
    property string label

    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: AppTheme.card
    border.width: AppTheme.hairlineWidth
    border.color: AppTheme.hairline
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 12
        spacing: 4

        BrandImage {
            anchors.horizontalCenter: parent.horizontalCenter
            name: cell.image
            icon: cell.icon
            color: AppTheme.primary
            size: 22
        }
        Text {
            objectName: "statValue"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: cell.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            font.weight: Font.Bold
            Accessible.ignored: true
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: cell.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize
            Accessible.ignored: true
        }
    }
}
