import QtQuick
import Corvane

// Traffic of the chosen period: downloaded and uploaded, the total, and a
// bar per day. The calendar button in the bar picks 7, 14, 30 or 90 days;
// pulling the list (or F5) loads the period again.
// Delegates and inline components reach the screen's view-model by id:
// Qt 6.4's qmllint calls that unqualified.
// qmllint disable unqualified
Rectangle {
    id: screen

    property var routeArguments: ({})
    readonly property alias viewModel: vm

    color: AppTheme.background

    TrafficStatsViewModel {
        id: vm
        app: App
    }

    Timer {
        interval: 0
        running: true
        onTriggered: periodButton.forceActiveFocus()
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Traffic statistics")

        IconButton {
            id: periodButton
            objectName: "trafficPeriodButton"
            icon: "calendar_month"
            label: qsTr("Period: %1").arg(qsTr("%1 days").arg(vm.period))
            onClicked: periodMenu.openAt(periodButton)
            Keys.onPressed: (event) => periodMenu.openFromKey(event, periodButton)
        }
    }

    component PeriodItem: PopupMenuItem {
        required property int days
        objectName: "trafficPeriod" + days
        text: qsTr("%1 days").arg(days)
        // The current period carries a check mark.
        icon.name: vm.period === days ? "check" : ""
        onTriggered: vm.selectPeriod(days)
    }

    PopupMenu {
        id: periodMenu

        PeriodItem {
            days: 7
        }
        PeriodItem {
            days: 14
        }
        PeriodItem {
            days: 30
        }
        PeriodItem {
            days: 90
        }
    }

    component TotalCard: GlassCard {
        id: card
        property string icon
        property color tint
        property string title
        property string value

        Accessible.role: Accessible.StaticText
        Accessible.name: title + ": " + value

        Column {
            width: parent.width
            spacing: 6
            Icon {
                name: card.icon
                color: card.tint
                size: 24
            }
            Text {
                width: parent.width
                text: card.value
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.headingSize
                font.weight: Font.Bold
            }
            Text {
                width: parent.width
                text: card.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize + 1
            }
        }
    }

    RefreshList {
        id: list
        objectName: "trafficList"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: Math.min(parent.width - 40, 440)
        anchors.horizontalCenter: parent.horizontalCenter
        topMargin: 16
        bottomMargin: 24
        spacing: 6
        loading: vm.loading
        refreshing: vm.refreshing && !vm.loading
        errorText: vm.hasError ? vm.errorText : ""
        emptyText: vm.hasData ? qsTr("No data yet.\nStatistics will appear after your first connection.") : ""
        model: screen.viewModel.hasData ? screen.viewModel.days : []
        onRefresh: screen.viewModel.refresh()

        header: Column {
            width: list.width
            height: screen.viewModel.hasData ? implicitHeight + 10 : 0
            visible: screen.viewModel.hasData
            spacing: 12

            Row {
                width: parent.width
                spacing: 12
                TotalCard {
                    objectName: "trafficDownloaded"
                    width: (parent.width - 12) / 2
                    icon: "arrow_downward"
                    tint: AppTheme.mint
                    title: qsTr("Downloaded")
                    value: screen.viewModel.downloadText
                }
                TotalCard {
                    objectName: "trafficUploaded"
                    width: (parent.width - 12) / 2
                    icon: "arrow_upward"
                    tint: AppTheme.violet
                    title: qsTr("Uploaded")
                    value: screen.viewModel.uploadText
                }
            }
            GlassCard {
                width: parent.width
                Accessible.role: Accessible.StaticText
                Accessible.name: totalTitle.text + ": " + totalValue.text
                Row {
                    width: parent.width
                    Text {
                        id: totalTitle
                        width: parent.width - totalValue.width
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Total for period")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize
                    }
                    Text {
                        id: totalValue
                        objectName: "trafficTotal"
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.viewModel.totalText
                        textFormat: Text.PlainText
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.headingSize
                        font.weight: Font.Bold
                    }
                }
            }
            Text {
                visible: screen.viewModel.hasDays
                topPadding: 8
                text: qsTr("By day")
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize + 1
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        delegate: Item {
            id: day
            required property var modelData
            width: list.width
            height: 28
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.label + ": " + modelData.value

            Text {
                id: dayLabel
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: 56
                text: day.modelData.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize + 1
            }
            Rectangle {
                id: track
                anchors.left: dayLabel.right
                anchors.right: dayValue.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                height: 8
                radius: 4
                color: AppTheme.hairline
                Rectangle {
                    width: Math.max(parent.height, parent.width * day.modelData.fraction)
                    visible: day.modelData.fraction > 0
                    height: parent.height
                    radius: 4
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: AppTheme.violet }
                        GradientStop { position: 1; color: AppTheme.mint }
                    }
                }
            }
            Text {
                id: dayValue
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 52
                horizontalAlignment: Text.AlignRight
                text: day.modelData.value
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize + 1
            }
        }
    }
}
