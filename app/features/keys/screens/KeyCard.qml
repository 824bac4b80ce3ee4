import QtQuick
import Corvane

// One imported key in the list: the protocol badge, the name (one line,
// cut with an ellipsis), "PROTOCOL · host:port", a menu (Rename, Copy URI,
// Delete) and a full-width Connect or Disconnect button under it.
//   keyId, name, subtitle, badgeLetter, badgeStart, badgeEnd   the row's data
//   connected   a connection is up: the button disconnects (red)
//   busy        a connect or disconnect runs: the button is off
//   connectRequested(), disconnectRequested(), renameRequested(),
//   copyRequested(), deleteRequested()
GlassCard {
    id: card

    property string keyId
    property string name
    property string subtitle
    property string badgeLetter
    property color badgeStart
    property color badgeEnd
    property bool connected: false
    property bool busy: false

    signal connectRequested()
    signal disconnectRequested()
    signal renameRequested()
    signal copyRequested()
    signal deleteRequested()

    Accessible.name: card.name

    Column {
        width: parent.width
        spacing: 14

        Item {
            width: parent.width
            height: 44

            PaintedSurface {
                id: badge
                width: 44
                height: 44
                radius: 12
                startColor: card.badgeStart
                endColor: card.badgeEnd
                Accessible.ignored: true

                Text {
                    anchors.centerIn: parent
                    text: card.badgeLetter
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    Accessible.ignored: true
                }
            }

            Column {
                anchors.left: badge.right
                anchors.leftMargin: 12
                anchors.right: menuButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    objectName: "keyCardName"
                    width: parent.width
                    text: card.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodySize
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Text {
                    objectName: "keyCardSubtitle"
                    width: parent.width
                    text: card.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.captionSize
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            IconButton {
                id: menuButton
                objectName: "keyCardMenuButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon: "more_vert"
                label: qsTr("Key actions")
                onClicked: card.openMenu(false)
                Keys.onPressed: function (event) {
                    if (event.key === Qt.Key_Menu
                            || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                        event.accepted = true;
                        card.openMenu(true);
                    }
                }
            }
        }

        // Connect in blue, Disconnect in red; off while a connection
        // starts or stops.
        Rectangle {
            id: action
            objectName: card.connected ? "keyCardDisconnect" : "keyCardConnect"
            width: parent.width
            height: 44
            radius: 12
            enabled: !card.busy
            opacity: enabled ? 1 : 0.5
            color: card.connected ? AppTheme.error : AppTheme.information
            border.width: action.activeFocus ? AppTheme.focusedBorderWidth : 0
            border.color: AppTheme.textPrimary
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: label.text
            Accessible.onPressAction: action.trigger()
            Keys.onReturnPressed: action.trigger()
            Keys.onEnterPressed: action.trigger()
            Keys.onSpacePressed: action.trigger()

            function trigger() {
                if (!action.enabled)
                    return;
                if (card.connected)
                    card.disconnectRequested();
                else
                    card.connectRequested();
            }

            Text {
                id: label
                anchors.centerIn: parent
                text: card.connected ? qsTr("Disconnect") : qsTr("Connect")
                textFormat: Text.PlainText
                color: "white"
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: action.trigger()
            }
        }
    }

    // The menu is made the first time it opens: a list of many cards
    // makes no menus up front.
    property PopupMenu menu: null

    function openMenu(fromKeyboard) {
        if (!card.menu)
            card.menu = menuComponent.createObject(card);
        card.menu.openAt(menuButton, 0, menuButton.height, fromKeyboard);
    }

    // The menu's entries reach the card around the component, which the
    // linter of Qt 6.4 reports as unqualified.
    // qmllint disable unqualified
    Component {
        id: menuComponent

        PopupMenu {
            objectName: "keyCardMenu"
            returnFocus: menuButton
            PopupMenuItem {
                objectName: "keyCardRename"
                text: qsTr("Rename")
                icon.name: "edit"
                onTriggered: card.renameRequested()
            }
            PopupMenuItem {
                objectName: "keyCardCopy"
                text: qsTr("Copy URI")
                icon.name: "content_copy"
                onTriggered: card.copyRequested()
            }
            PopupMenuItem {
                objectName: "keyCardDelete"
                text: qsTr("Delete")
                icon.name: "delete"
                destructive: true
                onTriggered: card.deleteRequested()
            }
        }
    }
    // qmllint enable unqualified
}
