import QtQuick
import Corvane

// "My Keys": the imported keys, newest first, each a card that connects,
// disconnects, renames, copies or deletes its key. The first load shows a
// spinner, a failed one the error, an empty store the invitation to add a
// first key. Pull down, F5 or Ctrl+R reload. The list and its rules are the
// view-model's; here only the layout.
Rectangle {
    id: screen

    property var routeArguments: ({})
    // Tests reach the screen's state through it.
    readonly property alias viewModel: screenModel
    property string routeLocation: ""

    color: AppTheme.background

    KeysListViewModel {
        id: screenModel
        app: App
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: qsTr("My Keys")
        showBack: false

        IconButton {
            id: addButton
            objectName: "keysAddButton"
            icon: "add"
            label: qsTr("Add key")
            onClicked: screenModel.addKey()
        }
    }

    // The first item to take the keyboard: the first card's button, the
    // empty state's button, or the app bar's add button. Again when the tab
    // comes back (the shell keeps its page while another tab shows).
    Timer {
        interval: 0
        running: true
        onTriggered: addButton.forceActiveFocus()
    }
    onVisibleChanged: {
        if (visible && screen.Window.window)
            addButton.forceActiveFocus();
    }

    BusyIndicator {
        objectName: "keysLoading"
        anchors.centerIn: parent
        running: screenModel.loading
    }

    Text {
        objectName: "keysError"
        visible: screenModel.errorText.length > 0
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 440)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: screenModel.errorText
        textFormat: Text.PlainText
        color: AppTheme.error
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.bodySize
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    // Empty: a key badge, the headline, one line and the way to add one.
    Column {
        objectName: "keysEmpty"
        visible: screenModel.empty
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 400)
        spacing: 16

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 88
            height: 88
            radius: 44
            color: AppTheme.withOpacity(AppTheme.primary, 0.15)

            Icon {
                anchors.centerIn: parent
                name: "vpn_key"
                size: 40
                color: AppTheme.primary
            }
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Your keys will appear here")
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.headingSize
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Import any VLESS / VMess / Trojan / Shadowsocks key from any VPN service and connect via Corvane.")
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        GradientButton {
            objectName: "keysAddFirst"
            width: parent.width
            text: qsTr("Add first key")
            icon: "add"
            onClicked: screenModel.addKey()
        }
    }

    RefreshList {
        id: list
        objectName: "keysList"
        visible: !screenModel.loading && !screenModel.empty && screenModel.errorText.length === 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        topMargin: 8
        bottomMargin: 88
        spacing: 12
        model: screenModel.model
        refreshing: screenModel.refreshing
        onRefresh: screenModel.refresh()
        Accessible.name: qsTr("My Keys")

        // qmllint disable unqualified
        header: Item {
            width: list.width
            height: banner.height + 12

            Rectangle {
                id: banner
                objectName: "keysBanner"
                x: (parent.width - width) / 2
                width: Math.min(parent.width - 32, 440)
                height: bannerText.implicitHeight + 28
                radius: 14
                color: AppTheme.withOpacity(AppTheme.information, 0.12)
                border.width: AppTheme.hairlineWidth
                border.color: AppTheme.withOpacity(AppTheme.information, 0.4)

                Icon {
                    id: lock
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "lock"
                    size: 20
                    color: AppTheme.information
                }

                Text {
                    id: bannerText
                    anchors.left: lock.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.Wrap
                    text: qsTr("Keys are stored encrypted on this device. Corvane never sends them to a server.")
                    textFormat: Text.PlainText
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.captionSize
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        delegate: Item {
            id: row

            required property string keyId
            required property string name
            required property string subtitle
            required property string badgeLetter
            required property color badgeStart
            required property color badgeEnd

            width: list.width
            height: keyCard.height

            KeyCard {
                id: keyCard
                objectName: "keyCard"
                x: (parent.width - width) / 2
                width: Math.min(parent.width - 32, 440)
                keyId: row.keyId
                name: row.name
                subtitle: row.subtitle
                badgeLetter: row.badgeLetter
                badgeStart: row.badgeStart
                badgeEnd: row.badgeEnd
                connected: screenModel.connected
                busy: screenModel.busy
                onConnectRequested: screenModel.connectKey(row.keyId)
                onDisconnectRequested: screenModel.disconnect()
                onRenameRequested: screenModel.renameKey(row.keyId)
                onCopyRequested: screenModel.copyUri(row.keyId)
                onDeleteRequested: screenModel.deleteKey(row.keyId)
            }
        }
        // qmllint enable unqualified
    }

    // The extended floating button: "Add key", over the list's end.
    Rectangle {
        id: fab
        objectName: "keysAddFab"
        visible: list.visible
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: fabRow.implicitWidth + 36
        height: 52
        radius: 26
        color: AppTheme.primary
        border.width: fab.activeFocus ? AppTheme.focusedBorderWidth : 0
        border.color: AppTheme.textPrimary
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: fabText.text
        Accessible.onPressAction: screenModel.addKey()
        Keys.onReturnPressed: screenModel.addKey()
        Keys.onEnterPressed: screenModel.addKey()
        Keys.onSpacePressed: screenModel.addKey()

        Row {
            id: fabRow
            anchors.centerIn: parent
            spacing: 8

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "add"
                size: 22
                color: "white"
            }

            Text {
                id: fabText
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Add key")
                textFormat: Text.PlainText
                color: "white"
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: screenModel.addKey()
        }
    }
}
