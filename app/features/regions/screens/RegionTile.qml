import QtQuick
import Corvane

// One row of the regions list: a picture (a flag, or any item), the title,
// the subtitle, and a check circle when selected. Dimmed and deaf while
// the list is busy.
//   title, subtitle, code   the region (code picks the flag; "" for none)
//   emoji        shown instead of a flag when set ("⚡" for "Auto")
//   selected, tilesEnabled
//   clicked()
Rectangle {
    id: tile

    property string title
    property string subtitle
    property string code
    property string emoji: ""
    property bool selected: false
    property bool tilesEnabled: true

    signal clicked()

    function trigger() {
        if (tile.tilesEnabled)
            tile.clicked();
    }

    implicitHeight: 64
    radius: 14
    opacity: tilesEnabled ? 1.0 : 0.4
    color: selected ? AppTheme.withOpacity(AppTheme.primary, 0.1) : AppTheme.card
    border.width: selected || activeFocus ? 1.5 : AppTheme.hairlineWidth
    border.color: selected || activeFocus ? AppTheme.primary : AppTheme.hairline

    activeFocusOnTab: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: subtitle.length > 0 ? title + ", " + subtitle : title
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: trigger()
    Keys.onReturnPressed: trigger()
    Keys.onEnterPressed: trigger()
    Keys.onSpacePressed: trigger()

    MouseArea {
        anchors.fill: parent
        cursorShape: tile.tilesEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: tile.trigger()
    }

    Item {
        id: picture
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32

        FlagImage {
            anchors.fill: parent
            visible: tile.emoji.length === 0
            code: tile.code
        }
        Text {
            anchors.centerIn: parent
            visible: tile.emoji.length > 0
            text: tile.emoji
            textFormat: Text.PlainText
            color: AppTheme.primary
            font.pixelSize: 24
        }
    }

    Column {
        anchors.left: picture.right
        anchors.leftMargin: 14
        anchors.right: check.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            objectName: "regionTileTitle"
            width: parent.width
            text: tile.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            visible: text.length > 0
            text: tile.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize
        }
    }

    Rectangle {
        id: check
        objectName: "regionTileCheck"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        radius: 12
        color: tile.selected ? AppTheme.primary : "transparent"
        border.width: tile.selected ? 0 : 1.5
        border.color: AppTheme.muted

        Icon {
            anchors.centerIn: parent
            visible: tile.selected
            name: "check"
            color: "white"
            size: 16
        }
    }
}
