import QtQuick
import QtQuick.Templates as T
import Corvane

// The plans screen: the paid plans to choose from, what every plan gives,
// and the button that sends the user to the service's bot to pay (payment
// happens there). The view-model holds the plans, the choice and the rules.
Rectangle {
    id: screen

    property var routeArguments: ({})
    property string routeLocation: ""
    readonly property alias viewModel: vm

    color: AppTheme.background

    PlansViewModel {
        id: vm
        app: App
    }

    Timer {
        interval: 0
        running: true
        onTriggered: {
            if (screen.visible)
                appBar.forceActiveFocus();
        }
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Choose Plan")
        titleImage: "assets/brand/icons/ic_subscription.png"
        titleIcon: "workspace_premium"
    }

    component Feature: Row {
        id: feature
        property string icon
        property string text
        width: parent ? parent.width : 0
        spacing: 12

        Icon {
            name: feature.icon
            color: AppTheme.primary
            size: 20
        }

        Text {
            width: feature.width - 32
            text: feature.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Flickable {
        id: scroller
        objectName: "plansScroller"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        contentWidth: width
        contentHeight: plansColumn.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        T.ScrollBar.vertical: AppScrollBar {}

        Column {
            id: plansColumn
            y: 16
            width: Math.min(scroller.width - 32, 440)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14

            Text {
                width: parent.width
                text: qsTr("Select your plan")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.titleSize
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Text {
                width: parent.width
                text: qsTr("Cancel anytime. No hidden fees.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: vm.loading
                visible: running
            }

            Text {
                objectName: "plansError"
                width: parent.width
                visible: text.length > 0
                text: vm.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: AppTheme.error
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            ProfileTextButton {
                objectName: "plansRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: vm.errorText.length > 0
                text: qsTr("Retry")
                onClicked: vm.retry()
            }

            // The cards reach the view-model and the column around them:
            // Qt 6.4's qmllint calls that unqualified.
            // qmllint disable unqualified
            Repeater {
                model: vm.plans

                delegate: GlassCard {
                    id: card
                    required property var modelData
                    required property int index
                    readonly property bool selected: vm.selectedId === modelData.id
                    objectName: "planCard" + index
                    width: plansColumn.width
                    tappable: true
                    highlighted: selected
                    Accessible.name: modelData.name + ", " + modelData.price + " " + modelData.period
                    Accessible.checkable: true
                    Accessible.checked: selected
                    onClicked: vm.select(modelData.id)

                    Item {
                        width: parent.width
                        height: Math.max(planTexts.implicitHeight, priceColumn.implicitHeight)

                        Rectangle {
                            id: check
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24
                            radius: 12
                            color: card.selected ? AppTheme.primary : "transparent"
                            border.width: 2
                            border.color: card.selected ? AppTheme.primary : AppTheme.muted

                            Icon {
                                anchors.centerIn: parent
                                visible: card.selected
                                name: "check"
                                color: "white"
                                size: 16
                            }
                        }

                        Column {
                            id: planTexts
                            anchors.left: check.right
                            anchors.leftMargin: 14
                            anchors.right: priceColumn.left
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4

                            Flow {
                                width: parent.width
                                spacing: 8

                                Text {
                                    text: card.modelData.name
                                    textFormat: Text.PlainText
                                    color: AppTheme.textPrimary
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: AppTheme.headingSize
                                    font.weight: Font.DemiBold
                                }

                                Rectangle {
                                    objectName: "popularChip"
                                    visible: card.modelData.popular
                                    width: chipText.implicitWidth + 14
                                    height: 22
                                    radius: 11
                                    color: AppTheme.primary

                                    Text {
                                        id: chipText
                                        anchors.centerIn: parent
                                        text: qsTr("Popular")
                                        textFormat: Text.PlainText
                                        color: "white"
                                        font.family: AppTheme.fontFamily
                                        font.pixelSize: AppTheme.labelSize
                                        font.weight: Font.Bold
                                    }
                                }
                            }

                            Text {
                                width: parent.width
                                text: card.modelData.line
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: AppTheme.textSecondary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.captionSize
                            }
                        }

                        Column {
                            id: priceColumn
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter

                            Text {
                                anchors.right: parent.right
                                objectName: "planPrice"
                                text: card.modelData.price
                                textFormat: Text.PlainText
                                color: AppTheme.textPrimary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.titleSize
                                font.weight: Font.Bold
                            }

                            Text {
                                anchors.right: parent.right
                                text: card.modelData.period
                                textFormat: Text.PlainText
                                color: AppTheme.muted
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.captionSize
                            }
                        }
                    }
                }
            }

            // qmllint enable unqualified

            GlassCard {
                objectName: "featuresCard"
                width: parent.width
                visible: !vm.loading && vm.errorText.length === 0

                Column {
                    width: parent.width
                    spacing: 12

                    Feature { icon: "lock"; text: qsTr("VLESS + Reality encryption") }
                    Feature { icon: "block"; text: qsTr("Built-in ad & tracker blocker") }
                    Feature { icon: "shield"; text: qsTr("Kill switch — zero leaks") }
                    Feature { icon: "public"; text: qsTr("10+ server regions") }
                    Feature { icon: "devices"; text: qsTr("Up to 5 simultaneous devices") }
                    Feature { icon: "support_agent"; text: qsTr("24/7 support") }
                }
            }
        }
    }

    Rectangle {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: payButton.height + 32
        color: AppTheme.background

        Rectangle {
            anchors.top: parent.top
            width: parent.width
            height: AppTheme.hairlineWidth
            color: AppTheme.hairline
        }

        GradientButton {
            id: payButton
            objectName: "payButton"
            width: Math.min(parent.width - 32, 440)
            anchors.centerIn: parent
            text: vm.buttonText
            icon: "send"
            enabled: vm.canPay
            loading: vm.busy
            onClicked: vm.pay()
        }
    }
}
