import QtQuick
import QtQuick.Templates as T
import Corvane

// The speed test: the dial with the latest speed, the run button (or the
// progress while measuring), one card per measurement labelled by the
// tunnel's state when it ran, the comparison when one ran with the tunnel
// and one without, and how to read them.
// Delegates and inline components reach the screen's view-model by id:
// Qt 6.4's qmllint calls that unqualified.
// qmllint disable unqualified
Rectangle {
    id: screen

    property var routeArguments: ({})
    readonly property alias viewModel: model

    color: AppTheme.background

    SpeedTestViewModel {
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
        title: qsTr("Speed test")
    }

    component ResultCard: GlassCard {
        id: card
        property string symbol
        property color tint
        property string speed
        property string ping
        property string label

        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + speed + ", " + ping

        Column {
            width: parent.width
            spacing: 6
            Text {
                text: card.symbol
                textFormat: Text.PlainText
                font.pixelSize: 22
            }
            Text {
                width: parent.width
                text: card.speed
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: card.tint
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.headingSize
                font.weight: Font.Bold
            }
            Text {
                width: parent.width
                text: card.ping
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize + 1
            }
            Text {
                width: parent.width
                text: card.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize - 1
                font.weight: Font.DemiBold
            }
        }
    }

    component Figure: Column {
        id: figure
        property string value
        property string label
        property color tint

        spacing: 4
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + value

        Text {
            width: figure.width
            text: figure.value
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            color: figure.tint
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize + 2
            font.weight: Font.Bold
        }
        Text {
            width: figure.width
            text: figure.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize
        }
    }

    Flickable {
        id: scroller
        objectName: "speedScroller"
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

            GlassCard {
                width: parent.width

                Column {
                    width: parent.width
                    spacing: 14

                    SpeedGauge {
                        id: gauge
                        objectName: "speedGauge"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 160
                        height: 160
                        trackColor: AppTheme.withOpacity("white", 0.08)
                        startColor: AppTheme.violet
                        endColor: AppTheme.mint
                        fraction: model.gaugeFraction
                        Behavior on fraction {
                            NumberAnimation {
                                duration: 600
                                easing.type: Easing.OutCubic
                            }
                        }
                        Accessible.role: Accessible.StaticText
                        Accessible.name: centreSpeed.text + " " + unit.text

                        Column {
                            anchors.centerIn: parent
                            Text {
                                id: centreSpeed
                                objectName: "speedCentre"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: model.centreSpeed
                                textFormat: Text.PlainText
                                color: AppTheme.textPrimary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 36
                                font.weight: Font.Bold
                            }
                            Text {
                                id: unit
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: qsTr("Mbps")
                                textFormat: Text.PlainText
                                color: AppTheme.textSecondary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.captionSize + 1
                            }
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 8
                        visible: model.running

                        Rectangle {
                            objectName: "speedProgress"
                            width: parent.width
                            height: 4
                            radius: 2
                            color: AppTheme.hairline
                            Accessible.role: Accessible.ProgressBar
                            Accessible.name: model.statusText
                            Rectangle {
                                width: parent.width * model.progress
                                height: parent.height
                                radius: 2
                                color: AppTheme.primary
                                Behavior on width {
                                    NumberAnimation {
                                        duration: 250
                                    }
                                }
                            }
                        }
                        Text {
                            objectName: "speedStatus"
                            width: parent.width
                            text: model.statusText
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            color: AppTheme.textSecondary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.bodySize - 1
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }

                    GradientButton {
                        id: runButton
                        objectName: "speedRun"
                        width: parent.width
                        visible: !model.running
                        text: model.buttonText
                        onClicked: model.runTest()
                    }

                    Text {
                        objectName: "speedError"
                        width: parent.width
                        visible: text.length > 0 && !model.running
                        text: model.errorText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        color: AppTheme.error
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.captionSize + 1
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 12
                visible: model.hasFirst

                ResultCard {
                    objectName: "speedFirstCard"
                    width: (parent.width - 12) / 2
                    visible: model.hasFirst
                    symbol: model.firstWithVpn ? "🔒" : "🌐"
                    tint: model.firstWithVpn ? AppTheme.mint : AppTheme.slate
                    speed: model.firstSpeed
                    ping: model.firstPing
                    label: model.firstLabel
                }
                ResultCard {
                    objectName: "speedSecondCard"
                    width: (parent.width - 12) / 2
                    visible: model.hasSecond
                    symbol: model.secondWithVpn ? "🔒" : "🌐"
                    tint: model.secondWithVpn ? AppTheme.mint : AppTheme.slate
                    speed: model.secondSpeed
                    ping: model.secondPing
                    label: model.secondLabel
                }
            }

            GlassCard {
                objectName: "speedComparison"
                width: parent.width
                visible: model.hasComparison

                Row {
                    width: parent.width

                    Figure {
                        objectName: "speedChangeFigure"
                        width: parent.width / 3
                        value: model.speedChange
                        label: qsTr("Speed")
                        tint: model.speedSlow ? AppTheme.coral : AppTheme.mint
                    }
                    Figure {
                        width: parent.width / 3
                        value: model.pingDelta
                        label: qsTr("Ping overhead")
                        tint: AppTheme.orange
                    }
                    Figure {
                        width: parent.width / 3
                        value: model.rating
                        label: qsTr("Rating")
                        tint: model.speedSlow ? AppTheme.coral : AppTheme.mint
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
                        text: qsTr("• Speed via VPN is usually 10-20% lower\n• If drop > 50% — try another region\n• Higher ping via VPN is normal\n• Nimbra QUIC shows the best speed")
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
