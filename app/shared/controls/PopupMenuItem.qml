import QtQuick
import QtQuick.Templates as T
import Corvane

// One entry of a PopupMenu: an optional icon (icon.name, a Material icon)
// and the text; `destructive` entries (delete, unlink) are red.
T.MenuItem {
    id: entry

    property bool destructive: false

    readonly property color tint: !enabled ? AppTheme.muted
                                 : destructive ? AppTheme.error : AppTheme.textPrimary

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 12
    leftPadding: 14
    rightPadding: 18
    spacing: 12

    Accessible.role: Accessible.MenuItem
    Accessible.name: text
    Accessible.onPressAction: entry.clicked()
    // Space clicks a button on its own; Enter does too in a menu.
    Keys.onReturnPressed: entry.clicked()
    Keys.onEnterPressed: entry.clicked()

    contentItem: Row {
        spacing: entry.spacing

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: entry.icon.name.length > 0
            name: entry.icon.name
            size: 20
            color: entry.tint
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            textFormat: Text.PlainText
            color: entry.tint
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
        }
    }

    background: Rectangle {
        implicitWidth: 180
        implicitHeight: 44
        radius: 10
        color: entry.highlighted || entry.down
               ? AppTheme.withOpacity(entry.destructive ? AppTheme.error : AppTheme.primary, 0.16)
               : "transparent"
        border.width: entry.visualFocus ? AppTheme.focusedBorderWidth : 0
        border.color: AppTheme.primary
    }
}
