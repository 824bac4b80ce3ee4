import QtQuick
import QtQuick.Templates as T
import Corvane

// Stealth mode ("/stealth"): a status card with the switch (a ring while the
// platform is asked), the launch code while stealth mode is on, and what the
// mode does. Switching on asks for confirmation first (a dialog); failures
// come as snack bars. The view-model keeps the state and talks to the
// platform.
Rectangle {
    id: screen

    property var routeArguments: ({})
    property string routeLocation: ""
    readonly property alias viewModel: stealth

    color: AppTheme.backdrop

    StealthModeViewModel {
        id: stealth
        app: App
    }

    // A pushed page gets the keyboard once it is in the window (see
    // LoginScreen): the switch is the screen's one control.
    Timer {
        interval: 0
        running: true
        onTriggered: statusCard.forceActiveFocus()
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        color: "transparent"
        title: qsTr("Stealth Mode")
    }

    Flickable {
        id: scroller
        objectName: "stealthScroller"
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
            width: Math.min(scroller.width - 48, 440)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 20

            // The status and its switch: the whole card flips it.
            Rectangle {
                id: statusCard
                objectName: "stealthSwitch"

                readonly property string subtitle: stealth.enabled
                    ? qsTr("App is hidden from the menu") : qsTr("App is visible to everyone")

                width: parent.width
                height: Math.max(statusRow.implicitHeight, 56) + 2 * AppTheme.cardPadding
                radius: AppTheme.cardRadius
                color: stealth.enabled ? AppTheme.withOpacity(AppTheme.violet, 0.14)
                                     : AppTheme.withOpacity(AppTheme.textPrimary, 0.05)
                border.width: activeFocus ? AppTheme.focusedBorderWidth : AppTheme.hairlineWidth
                border.color: activeFocus ? AppTheme.primary
                            : stealth.enabled ? AppTheme.withOpacity(AppTheme.violet, 0.45)
                                            : AppTheme.withOpacity(AppTheme.textPrimary, 0.10)

                activeFocusOnTab: true
                Accessible.role: Accessible.CheckBox
                Accessible.name: qsTr("Stealth Mode")
                Accessible.description: subtitle
                Accessible.checkable: true
                Accessible.checked: stealth.enabled
                Accessible.onPressAction: stealth.toggle()
                Accessible.onToggleAction: stealth.toggle()
                Keys.onSpacePressed: stealth.toggle()
                Keys.onReturnPressed: stealth.toggle()
                Keys.onEnterPressed: stealth.toggle()

                MouseArea {
                    anchors.fill: parent
                    cursorShape: stealth.busy ? Qt.ArrowCursor : Qt.PointingHandCursor
                    onClicked: {
                        statusCard.forceActiveFocus();
                        stealth.toggle();
                    }
                }

                Item {
                    id: statusRow
                    anchors.fill: parent
                    anchors.margins: AppTheme.cardPadding
                    implicitHeight: Math.max(statusTexts.implicitHeight, 52)

                    Rectangle {
                        id: statusPicture
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 52
                        height: 52
                        radius: 14
                        color: stealth.enabled ? AppTheme.withOpacity(AppTheme.violet, 0.22)
                                             : AppTheme.withOpacity(AppTheme.textPrimary, 0.08)

                        BrandImage {
                            objectName: "stealthPicture"
                            anchors.centerIn: parent
                            size: 30
                            name: "assets/brand/icons/ic_stealth.png"
                            icon: stealth.enabled ? "visibility_off" : "visibility"
                            color: stealth.enabled ? AppTheme.violet : AppTheme.textSecondary
                        }
                    }

                    Column {
                        id: statusTexts
                        anchors.left: statusPicture.right
                        anchors.leftMargin: 14
                        anchors.right: statusEnd.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3

                        Text {
                            objectName: "stealthCardTitle"
                            width: parent.width
                            text: qsTr("Stealth Mode")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.appBarTitleSize
                            font.weight: Font.DemiBold
                            Accessible.ignored: true
                        }
                        Text {
                            objectName: "stealthCardSubtitle"
                            width: parent.width
                            text: statusCard.subtitle
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: stealth.enabled ? AppTheme.withOpacity(AppTheme.violet, 0.95)
                                                 : AppTheme.textSecondary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.captionSize + 1
                            Accessible.ignored: true
                        }
                    }

                    // The ring while the platform is asked, the switch otherwise.
                    Item {
                        id: statusEnd
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 46
                        height: 26

                        ProgressRing {
                            objectName: "stealthBusy"
                            anchors.centerIn: parent
                            visible: stealth.busy
                            running: stealth.busy
                            color: AppTheme.violet
                        }

                        Rectangle {
                            objectName: "stealthSwitchTrack"
                            anchors.fill: parent
                            visible: !stealth.busy
                            radius: height / 2
                            color: stealth.enabled ? AppTheme.violet
                                                 : AppTheme.withOpacity(AppTheme.textPrimary, 0.18)
                            Behavior on color {
                                ColorAnimation {
                                    duration: 120
                                }
                            }

                            Rectangle {
                                x: stealth.enabled ? parent.width - width - 3 : 3
                                y: 3
                                width: 20
                                height: 20
                                radius: 10
                                color: AppTheme.textPrimary
                                Behavior on x {
                                    NumberAnimation {
                                        duration: 120
                                        easing.type: Easing.OutQuad
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // The launch code, while stealth mode is on.
            Rectangle {
                id: codeBox
                objectName: "stealthCodeBox"
                visible: stealth.enabled
                width: parent.width
                height: codeColumn.implicitHeight + 2 * AppTheme.cardPadding
                radius: AppTheme.cardRadius
                color: AppTheme.withOpacity(AppTheme.violet, 0.10)
                border.width: AppTheme.hairlineWidth
                border.color: AppTheme.withOpacity(AppTheme.violet, 0.35)

                Column {
                    id: codeColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: AppTheme.cardPadding
                    spacing: 8

                    Text {
                        objectName: "stealthCodeTitle"
                        width: parent.width
                        text: qsTr("🔐 Secret launch code")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        objectName: "stealthCodeValue"
                        width: parent.width
                        text: stealth.launchCode
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        color: AppTheme.violet
                        font.family: "monospace"
                        font.pixelSize: AppTheme.headingSize + 6
                        font.weight: Font.Bold
                        font.letterSpacing: 2
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        objectName: "stealthCodeNote"
                        width: parent.width
                        text: qsTr("Dial in the Phone app")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.captionSize + 1
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            Text {
                objectName: "stealthSectionTitle"
                width: parent.width
                topPadding: 4
                text: qsTr("What Stealth Mode does")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.headingSize - 2
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            GlassCard {
                objectName: "stealthFeatures"
                width: parent.width
                Accessible.name: qsTr("What Stealth Mode does")

                Column {
                    width: parent.width
                    spacing: 18

                    Repeater {
                        model: stealth.features

                        delegate: Item {
                            id: feature

                            required property var modelData
                            required property int index

                            objectName: "stealthFeature" + index
                            width: parent ? parent.width : 0
                            implicitHeight: Math.max(featureIcon.height, featureTexts.implicitHeight)

                            Rectangle {
                                id: featureIcon
                                anchors.left: parent.left
                                anchors.top: parent.top
                                width: 44
                                height: 44
                                radius: 12
                                color: AppTheme.withOpacity(feature.modelData.color, 0.16)

                                BrandImage {
                                    anchors.centerIn: parent
                                    size: 26
                                    name: feature.modelData.picture
                                    icon: feature.modelData.icon
                                    color: feature.modelData.color
                                }
                            }

                            Column {
                                id: featureTexts
                                anchors.left: featureIcon.right
                                anchors.leftMargin: 14
                                anchors.right: parent.right
                                anchors.verticalCenter: featureIcon.verticalCenter
                                spacing: 3

                                Text {
                                    objectName: "featureTitle"
                                    width: parent.width
                                    text: feature.modelData.title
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
                                    objectName: "featureText"
                                    width: parent.width
                                    text: feature.modelData.text
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: AppTheme.textSecondary
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: AppTheme.captionSize + 1
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
