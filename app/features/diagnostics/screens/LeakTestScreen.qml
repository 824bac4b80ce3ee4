import QtQuick
import QtQuick.Templates as T
import Corvane

// The leak test: a verdict card with the run button, the details of the last
// result, and how to read them.
// Delegates and inline components reach the screen's view-model by id:
// Qt 6.4's qmllint calls that unqualified.
// qmllint disable unqualified
Rectangle {
    id: screen

    property var routeArguments: ({})
    readonly property alias viewModel: model

    color: AppTheme.background

    LeakTestViewModel {
        id: model
        app: App
    }

    Timer {
        interval: 0
        running: true
        onTriggered: runButton.forceActiveFocus()
    }

    // Keeps the item with the keyboard in view when Tab moves it below or
    // above what the window shows.
    Connections {
        target: screen.Window
        function onActiveFocusItemChanged() {
            var item = screen.Window.activeFocusItem;
            var inside = item;
            while (inside && inside !== content)
                inside = inside.parent;
            if (!inside)
                return;
            var top = item.mapToItem(content, 0, 0).y + content.y - 16;
            var bottom = top + item.height + 32;
            var target = scroller.contentY;
            if (top < target)
                target = top;
            else if (bottom > target + scroller.height)
                target = bottom - scroller.height;
            scroller.contentY = Math.max(0, Math.min(target, scroller.contentHeight - scroller.height));
        }
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Leak test")
    }

    component DetailRow: Item {
        id: row
        property string symbol
        property string label
        property string value
        property string badge: ""
        property color badgeColor: AppTheme.success
        property bool last: false

        width: parent ? parent.width : 0
        implicitHeight: 48
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + value + (badge.length > 0 ? " (" + badge + ")" : "")

        Text {
            id: symbolText
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            text: row.symbol
            textFormat: Text.PlainText
            font.pixelSize: 18
        }
        Text {
            id: labelText
            anchors.left: symbolText.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, row.width * 0.42)
            elide: Text.ElideRight
            text: row.label
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, row.width - labelText.width - 40
                                - (badgeBox.visible ? badgeBox.width + 8 : 0))
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignRight
                text: row.value
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                font.weight: Font.DemiBold
            }
            Rectangle {
                id: badgeBox
                anchors.verticalCenter: parent.verticalCenter
                visible: row.badge.length > 0
                width: badgeText.implicitWidth + 16
                height: 22
                radius: 11
                color: AppTheme.withOpacity(row.badgeColor, 0.15)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: row.badge
                    textFormat: Text.PlainText
                    color: row.badgeColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.labelSize
                    font.weight: Font.DemiBold
                }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: AppTheme.hairlineWidth
            color: AppTheme.hairline
            visible: !row.last
        }
    }

    Flickable {
        id: scroller
        objectName: "leakScroller"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        T.ScrollBar.vertical: AppScrollBar {}

        Column {
            id: content
            y: 16
            width: Math.min(scroller.width - 40, 440)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16

            Rectangle {
                objectName: "leakVerdictCard"
                width: parent.width
                height: verdict.implicitHeight + 48
                radius: AppTheme.cardRadius
                readonly property color tint: model.verdict === "protected" ? AppTheme.success
                    : model.verdict === "warning" ? AppTheme.error : AppTheme.primary
                color: AppTheme.withOpacity(tint, model.verdict === "none" ? 0.06 : 0.12)
                border.width: AppTheme.hairlineWidth
                border.color: AppTheme.withOpacity(tint, 0.4)

                Column {
                    id: verdict
                    anchors.centerIn: parent
                    width: parent.width - 40
                    spacing: 10

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: model.symbol
                        textFormat: Text.PlainText
                        font.pixelSize: 44
                    }
                    Text {
                        objectName: "leakHeadline"
                        width: parent.width
                        text: model.headline
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.headingSize
                        font.weight: Font.Bold
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        objectName: "leakSubline"
                        width: parent.width
                        text: model.subline
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Item {
                        width: 1
                        height: 4
                    }
                    GradientButton {
                        id: runButton
                        objectName: "leakRun"
                        width: parent.width
                        text: model.running ? qsTr("Checking...") : qsTr("Run test")
                        enabled: !model.running
                        onClicked: model.runTest()
                    }
                }
            }

            GlassCard {
                objectName: "leakDetails"
                width: parent.width
                visible: model.hasResult

                Column {
                    width: parent.width

                    DetailRow {
                        objectName: "leakIpRow"
                        symbol: "🌐"
                        label: qsTr("IP address")
                        value: model.ipValue
                        badge: model.vpnDetected ? "VPN IP" : qsTr("Real IP")
                        badgeColor: model.vpnDetected ? AppTheme.success : AppTheme.orange
                    }
                    DetailRow {
                        symbol: "🏳️"
                        label: qsTr("Country")
                        value: model.country
                    }
                    DetailRow {
                        symbol: "🏢"
                        label: qsTr("ISP")
                        value: model.isp
                    }
                    DetailRow {
                        symbol: "🔢"
                        label: qsTr("IPv6 leak")
                        value: model.ipv6Leak
                    }
                    DetailRow {
                        symbol: "🧅"
                        label: "Tor"
                        value: model.tor
                        last: true
                    }
                }
            }

            GlassCard {
                width: parent.width

                Column {
                    width: parent.width
                    spacing: 8

                    Text {
                        width: parent.width
                        text: qsTr("💡 How to read results")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        width: parent.width
                        text: qsTr("• Run test WITHOUT VPN → remember IP\n• Connect VPN\n• Run again → IP must change\n• If IP is the same — VPN is not working")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        lineHeight: 1.3
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize - 1
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
        }
    }
}
