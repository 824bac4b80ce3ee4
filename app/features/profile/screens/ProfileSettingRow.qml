import QtQuick
import Corvane

// One row of a profile settings group: a leading picture (a brand picture,
// or its icon in the row's colour while the picture is missing), the title,
// an optional subtitle and a trailing part; a row with an action is a button
// (click, Enter, Space, a screen reader's press).
//   title, subtitle, image, icon, iconColor
//   trailing      "chevron" (default), "open" (opens outside the app),
//                 "arrow", "text", "spinner" or "none"
//   trailingText, trailingColor   for "text"
//   tappable      the row has an action (default true)
//   divider       a hairline under the row (every row of a group but the last)
//   clicked()
Rectangle {
    id: row

    property string title
    property string subtitle: ""
    property string image: ""
    property string icon: "settings"
    property color iconColor: AppTheme.primary
    property string trailing: "chevron"
    property string trailingText: ""
    property color trailingColor: AppTheme.textSecondary
    property bool tappable: true
    property bool divider: true

    signal clicked

    function activate() {
        if (row.tappable && row.enabled)
            row.clicked();
    }

    implicitWidth: 320
    implicitHeight: Math.max(56, texts.implicitHeight + 24)
    radius: 12
    color: mouse.pressed ? AppTheme.withOpacity(AppTheme.textPrimary, 0.06) : "transparent"
    border.width: row.activeFocus ? AppTheme.focusedBorderWidth : 0
    border.color: AppTheme.primary
    opacity: row.enabled ? 1 : 0.5

    activeFocusOnTab: row.tappable && row.enabled
    Accessible.role: Accessible.Button
    Accessible.name: row.title
    Accessible.description: row.trailing === "text" && row.trailingText.length > 0
                            ? (row.subtitle.length > 0 ? row.subtitle + ", " : "") + row.trailingText
                            : row.subtitle
    Accessible.onPressAction: row.activate()
    Keys.onReturnPressed: row.activate()
    Keys.onEnterPressed: row.activate()
    Keys.onSpacePressed: row.activate()

    BrandImage {
        id: picture
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: row.image
        icon: row.icon
        color: row.iconColor
        size: 24
    }

    Column {
        id: texts
        anchors.left: picture.right
        anchors.leftMargin: 14
        anchors.right: trailingBox.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            font.weight: Font.Medium
        }

        Text {
            objectName: "rowSubtitle"
            width: parent.width
            visible: text.length > 0
            text: row.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize
        }
    }

    Item {
        id: trailingBox
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: row.trailing === "none" ? 0
             : row.trailing === "text" ? Math.min(trailingLabel.implicitWidth, row.width * 0.4)
             : 22
        height: 24

        Icon {
            anchors.centerIn: parent
            visible: row.trailing === "chevron" || row.trailing === "open" || row.trailing === "arrow"
            name: row.trailing === "open" ? "open_in_new"
                : row.trailing === "arrow" ? "arrow_forward" : "chevron_right"
            color: AppTheme.muted
            size: row.trailing === "chevron" ? 24 : 20
        }

        Text {
            id: trailingLabel
            objectName: "rowTrailingText"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            visible: row.trailing === "text"
            text: row.trailingText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignRight
            color: row.trailingColor
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize
            font.weight: Font.Medium
        }

        ProgressRing {
            anchors.centerIn: parent
            visible: row.trailing === "spinner"
            running: visible
            color: AppTheme.primary
            width: 18
            height: 18
        }
    }

    Rectangle {
        anchors.left: texts.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: AppTheme.hairlineWidth
        visible: row.divider
        color: AppTheme.hairline
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: row.tappable && row.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: row.activate()
    }
}
