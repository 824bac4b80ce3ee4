import QtQuick
import QtQuick.Templates as T
import Corvane

// The referral screen: an ordinary user's referral programme (the code, the
// bot link to share, the friends and days so far), or, for a partner of the
// service, the partner programme (share, balances, counts, the web
// dashboard) that can be pulled or F5'd to reload. The view-model decides
// which and holds every figure.
Rectangle {
    id: screen

    property var routeArguments: ({})
    property string routeLocation: ""
    readonly property alias viewModel: vm

    color: AppTheme.background

    ReferralViewModel {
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
        title: vm.title
        titleImage: vm.titleImage
        titleIcon: vm.titleIcon
    }

    component BodyText: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.textSecondary
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.bodySize
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // A figure of the referral view: an icon, the value and its label.
    component Figure: Rectangle {
        id: figure
        property string icon
        property string value
        property string label
        property color tone: AppTheme.primary
        height: figureColumn.implicitHeight + 24
        radius: 16
        color: AppTheme.card
        border.width: AppTheme.hairlineWidth
        border.color: AppTheme.hairline
        Accessible.role: Accessible.StaticText
        Accessible.name: figure.label + ": " + figure.value

        Column {
            id: figureColumn
            anchors.centerIn: parent
            width: parent.width - 12
            spacing: 4

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: figure.icon
                color: figure.tone
                size: 22
            }

            Text {
                width: parent.width
                text: figure.value
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                color: figure.tone
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.headingSize
                font.weight: Font.Bold
            }

            Text {
                width: parent.width
                text: figure.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize
            }
        }
    }

    // A numbered step of "How it works".
    component Step: Row {
        id: step
        property string number
        property string text
        width: parent ? parent.width : 0
        spacing: 12

        Rectangle {
            width: 28
            height: 28
            radius: 14
            color: AppTheme.withOpacity(AppTheme.primary, 0.2)

            Text {
                anchors.centerIn: parent
                text: step.number
                textFormat: Text.PlainText
                color: AppTheme.primary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize
                font.weight: Font.Bold
            }
        }

        BodyText {
            width: step.width - 40
            anchors.verticalCenter: parent.verticalCenter
            text: step.text
        }
    }

    // The referral view.
    Flickable {
        id: referralView
        objectName: "referralView"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !vm.partner
        contentWidth: width
        contentHeight: referralContent.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        T.ScrollBar.vertical: AppScrollBar {}

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 80
            running: vm.referralLoading && !vm.partner
            visible: running
        }

        Text {
            id: referralErrorText
            objectName: "referralError"
            x: 24
            y: 80
            width: referralView.width - 48
            visible: !vm.referralLoading && vm.referralError.length > 0
            text: vm.referralError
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
            objectName: "referralRetryButton"
            x: (referralView.width - width) / 2
            y: referralErrorText.y + referralErrorText.height + 12
            visible: referralErrorText.visible
            text: qsTr("Retry")
            onClicked: vm.retryReferral()
        }

        Column {
            id: referralContent
            y: 16
            width: Math.min(referralView.width - 32, 440)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16
            visible: !vm.referralLoading && vm.referralError.length === 0

            // The banner.
            Rectangle {
                width: parent.width
                height: banner.implicitHeight + 40
                radius: AppTheme.cardRadius
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: AppTheme.primary }
                    GradientStop { position: 1; color: AppTheme.secondary }
                }

                Column {
                    id: banner
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 6

                    // The gift of the banner: an icon, since a colour emoji
                    // needs a font many desktops lack.
                    Icon {
                        name: "card_giftcard"
                        color: "white"
                        size: 32
                    }

                    Text {
                        width: parent.width
                        text: qsTr("Invite a friend — get a bonus")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: "white"
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.headingSize
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }

                    Text {
                        objectName: "referralBannerText"
                        width: parent.width
                        text: qsTr("For each friend who subscribes — +%1 days to yours!").arg(vm.bonusDays)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: "white"
                        opacity: 0.9
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 10
                readonly property real cell: (width - 2 * spacing) / 3

                Figure {
                    objectName: "invitedFigure"
                    width: parent.cell
                    icon: "people"
                    tone: AccountColors.purple
                    value: vm.invited
                    label: qsTr("Invited")
                }

                Figure {
                    objectName: "rewardedFigure"
                    width: parent.cell
                    icon: "check_circle"
                    tone: AccountColors.green
                    value: vm.rewarded
                    label: qsTr("Rewarded")
                }

                Figure {
                    objectName: "earnedFigure"
                    width: parent.cell
                    icon: "calendar_today"
                    tone: AccountColors.orange
                    value: vm.earned
                    label: qsTr("Earned")
                }
            }

            GlassCard {
                width: parent.width

                Column {
                    width: parent.width
                    spacing: 14

                    BodyText {
                        width: parent.width
                        text: qsTr("Your referral code")
                    }

                    Item {
                        width: parent.width
                        height: Math.max(codeText.implicitHeight, copyButton.height)

                        Text {
                            id: codeText
                            objectName: "referralCode"
                            anchors.left: parent.left
                            anchors.right: copyButton.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: vm.code
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 26
                            font.weight: Font.Bold
                            font.letterSpacing: 4
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }

                        IconButton {
                            id: copyButton
                            objectName: "copyLinkButton"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            icon: "content_copy"
                            label: qsTr("Copy link")
                            enabled: vm.hasCode
                            opacity: enabled ? 1 : 0.4
                            onClicked: vm.copyLink()
                        }
                    }

                    GradientButton {
                        objectName: "shareLinkButton"
                        width: parent.width
                        text: qsTr("Share link")
                        icon: "share"
                        enabled: vm.hasCode
                        onClicked: vm.copyLink()
                    }
                }
            }

            GlassCard {
                width: parent.width

                Column {
                    width: parent.width
                    spacing: 14

                    Text {
                        width: parent.width
                        text: qsTr("How it works")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.headingSize
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }

                    Step { number: "1"; text: qsTr("Share your referral link with a friend") }
                    Step { number: "2"; text: qsTr("Friend signs up and subscribes") }
                    Step {
                        number: "3"
                        text: qsTr("You automatically get +%1 days to your subscription").arg(vm.bonusDays)
                    }
                }
            }
        }
    }

    // The partner view: one page in a list that can be pulled to reload.
    RefreshList {
        id: partnerView
        objectName: "partnerView"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: vm.partner
        refreshKeys: vm.partner
        refreshing: vm.refreshing
        onRefresh: vm.refreshPartner()
        model: vm.partner ? 1 : 0

        // The page reaches the view-model and the list around it, which
        // Qt 6.4's linter reports as unqualified access.
        // qmllint disable unqualified
        delegate: Item {
            width: partnerView.width
            height: partnerContent.implicitHeight

            Column {
                id: partnerContent
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(partnerView.width - 32, 440)
                topPadding: 16
                bottomPadding: 32
                spacing: 16

                Rectangle {
                    objectName: "partnerError"
                    width: parent.width
                    visible: vm.partnerError.length > 0
                    height: partnerErrorRow.implicitHeight + 20
                    radius: 12
                    color: AppTheme.withOpacity(AppTheme.error, 0.14)
                    border.width: 1
                    border.color: AppTheme.error

                    Row {
                        id: partnerErrorRow
                        x: 14
                        width: parent.width - 28
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        Text {
                            width: parent.width - retryButton.width - 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: vm.partnerError
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppTheme.error
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.captionSize
                            Accessible.role: Accessible.AlertMessage
                            Accessible.name: text
                        }

                        ProfileTextButton {
                            id: retryButton
                            objectName: "partnerRetryButton"
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Retry")
                            tone: AppTheme.error
                            onClicked: vm.refreshPartner()
                        }
                    }
                }

                // The header.
                Rectangle {
                    width: parent.width
                    height: header.implicitHeight + 40
                    radius: AppTheme.cardRadius
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: AccountColors.orange }
                        GradientStop { position: 1; color: AccountColors.pink }
                    }

                    Column {
                        id: header
                        x: 20
                        y: 20
                        width: parent.width - 40
                        spacing: 8

                        BrandImage {
                            name: "assets/brand/icons/ic_balance.png"
                            icon: "account_balance_wallet"
                            color: "white"
                            size: 56
                        }

                        Text {
                            width: parent.width
                            text: qsTr("Partner Program")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: "white"
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.titleSize
                            font.weight: Font.Bold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }

                        Text {
                            objectName: "partnerShare"
                            width: parent.width
                            text: qsTr("Your share: %1% of every payment from invited users").arg(vm.percent)
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: "white"
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.bodySize
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }

                        Rectangle {
                            width: statusText.implicitWidth + 16
                            height: 24
                            radius: 12
                            color: AppTheme.withOpacity("black", 0.2)

                            Text {
                                id: statusText
                                objectName: "partnerStatus"
                                anchors.centerIn: parent
                                text: qsTr("Status: %1").arg(vm.status)
                                textFormat: Text.PlainText
                                color: "white"
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.captionSize
                                font.weight: Font.DemiBold
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                    }
                }

                Grid {
                    width: parent.width
                    columns: 2
                    columnSpacing: 10
                    rowSpacing: 10

                    Repeater {
                        model: vm.figures

                        delegate: Rectangle {
                            id: partnerFigure
                            required property var modelData
                            required property int index
                            objectName: "partnerFigure" + index
                            width: (partnerContent.width - 10) / 2
                            height: 96
                            radius: 16
                            color: AppTheme.card
                            border.width: AppTheme.hairlineWidth
                            border.color: AppTheme.hairline
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.label + ": " + modelData.value

                            Column {
                                x: 14
                                width: parent.width - 28
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4

                                BrandImage {
                                    name: partnerFigure.modelData.image
                                    icon: partnerFigure.modelData.icon
                                    color: partnerFigure.modelData.color
                                    size: 28
                                }

                                Text {
                                    objectName: "partnerFigureValue"
                                    width: parent.width
                                    text: partnerFigure.modelData.value
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: AppTheme.textPrimary
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: AppTheme.headingSize
                                    font.weight: Font.Bold
                                }

                                Text {
                                    width: parent.width
                                    text: partnerFigure.modelData.label
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: AppTheme.textSecondary
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: AppTheme.captionSize
                                }
                            }
                        }
                    }
                }

                GlassCard {
                    width: parent.width

                    Column {
                        width: parent.width
                        spacing: 12

                        Text {
                            width: parent.width
                            text: qsTr("Full partner dashboard")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.headingSize
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }

                        BodyText {
                            width: parent.width
                            text: vm.dashboardText
                        }

                        GradientButton {
                            objectName: "partnerDashboardButton"
                            width: parent.width
                            text: qsTr("Open partner dashboard")
                            icon: "open_in_new"
                            onClicked: vm.openDashboard()
                        }
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}
