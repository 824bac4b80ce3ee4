import QtQuick
import Corvane

// Regions: the header with its refresh icon, the search field, "Auto" and
// the service's active regions (pull, F5 or Ctrl+R to reload), and the
// button that connects to the pick, switches to it, or disconnects. Rules
// and texts are the view-model's.
Rectangle {
    id: screen

    property var routeArguments: ({})
    property string routeLocation: ""

    color: AppTheme.background

    RegionsViewModel {
        id: viewModel
        objectName: "regionsViewModel"
        app: App
    }

    // The list loads again once the screen is up, and the search field
    // takes the keyboard (a pushed page gets no focus of its own).
    Timer {
        interval: 0
        running: true
        onTriggered: {
            viewModel.refresh();
            screen.focusSearch();
        }
    }
    // The shell keeps the page while another tab shows: coming back takes
    // the keyboard at once and loads the list again, as a first visit does,
    // once the tab's first frame is out.
    property bool reloadAfterFrame: false
    onVisibleChanged: {
        if (visible) {
            focusSearch();
            reloadAfterFrame = true;
        }
    }
    Connections {
        target: screen.Window.window
        enabled: screen.reloadAfterFrame
        ignoreUnknownSignals: true
        function onFrameSwapped() {
            screen.reloadAfterFrame = false;
            viewModel.refresh();
        }
    }
    function focusSearch() {
        if (screen.visible && screen.Window.window)
            search.forceActiveFocus();
    }

    AppBar {
        id: bar
        objectName: "regionsAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: qsTr("Regions")
        showBack: false

        IconButton {
            objectName: "regionsRefresh"
            icon: "refresh"
            label: qsTr("Refresh")
            onClicked: viewModel.refresh()
        }
    }

    Column {
        id: top
        anchors.top: bar.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.max(0, Math.min(440, screen.width - 40))
        spacing: 12

        Text {
            objectName: "regionsSubtitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Select a server location")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        AppTextField {
            id: search
            objectName: "regionSearch"
            width: parent.width
            placeholderText: qsTr("Search country…")
            leadingIcon: "search"
            rightPadding: clear.visible ? clear.width + 8 : 16
            text: viewModel.query
            onTextEdited: viewModel.query = text
            Keys.onDownPressed: list.forceActiveFocus()

            IconButton {
                id: clear
                objectName: "regionSearchClear"
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                visible: viewModel.query.length > 0
                icon: "close"
                label: qsTr("Clear search")
                color: AppTheme.textSecondary
                onClicked: {
                    viewModel.clearQuery();
                    search.forceActiveFocus();
                }
            }
        }
    }

    RefreshList {
        id: list
        objectName: "regionsList"
        anchors.top: top.bottom
        anchors.topMargin: 12
        anchors.bottom: buttonArea.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: top.width
        spacing: 8
        loading: viewModel.loading
        errorText: viewModel.errorText
        emptyText: viewModel.emptyText
        emptyIcon: "travel_explore"
        refreshing: viewModel.refreshing
        onRefresh: viewModel.refresh()
        model: viewModel.rows
        activeFocusOnTab: false
        Accessible.name: qsTr("Regions")

        // The rows and the header reach ids around them (viewModel, list):
        // Qt 6.4's qmllint calls that unqualified.
        // qmllint disable unqualified
        header: Column {
            width: list.width
            spacing: 8
            visible: !viewModel.loading && viewModel.errorText.length === 0
            height: visible ? implicitHeight + 8 : 0

            RegionTile {
                objectName: "autoTile"
                width: parent.width
                emoji: "⚡"
                title: qsTr("Auto")
                subtitle: qsTr("Best available speed")
                selected: viewModel.autoSelected
                tilesEnabled: viewModel.tilesEnabled
                onClicked: viewModel.selectAuto()
            }
            Text {
                objectName: "regionsSection"
                width: parent.width
                topPadding: 8
                text: qsTr("ALL SERVERS")
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.labelSize
                font.weight: Font.DemiBold
                font.letterSpacing: 1
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        delegate: RegionTile {
            required property var modelData
            objectName: "regionTile_" + modelData.id
            width: list.width
            code: modelData.code
            title: modelData.title
            subtitle: modelData.country
            selected: modelData.selected
            tilesEnabled: viewModel.tilesEnabled
            onClicked: viewModel.selectRegion(modelData.id)
        }
        // qmllint enable unqualified
    }

    Item {
        id: buttonArea
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: AppTheme.buttonHeight + 32

        GradientButton {
            id: connectButton
            objectName: "regionConnectButton"
            anchors.centerIn: parent
            width: top.width
            visible: viewModel.buttonKind !== "disconnect"
            text: viewModel.buttonText
            loading: viewModel.buttonKind === "busy"
            enabled: viewModel.buttonKind !== "busy"
            Accessible.name: viewModel.buttonKind === "busy" ? qsTr("Busy") : text
            onClicked: viewModel.connectPressed()
        }

        // "Disconnect" in red.
        Rectangle {
            id: disconnectButton
            objectName: "regionDisconnectButton"
            anchors.centerIn: parent
            width: top.width
            height: AppTheme.buttonHeight
            visible: viewModel.buttonKind === "disconnect"
            radius: AppTheme.buttonRadius
            color: touch.pressed ? Qt.darker(AppTheme.error, 1.2) : AppTheme.error
            border.width: activeFocus ? AppTheme.focusedBorderWidth : 0
            border.color: AppTheme.textPrimary
            activeFocusOnTab: visible
            Accessible.role: Accessible.Button
            Accessible.name: viewModel.buttonText
            Accessible.onPressAction: viewModel.connectPressed()
            Keys.onReturnPressed: viewModel.connectPressed()
            Keys.onEnterPressed: viewModel.connectPressed()
            Keys.onSpacePressed: viewModel.connectPressed()

            Text {
                anchors.centerIn: parent
                text: viewModel.buttonText
                textFormat: Text.PlainText
                color: "white"
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.buttonFontSize
                font.weight: Font.DemiBold
            }
            MouseArea {
                id: touch
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: viewModel.connectPressed()
            }
        }
    }
}
