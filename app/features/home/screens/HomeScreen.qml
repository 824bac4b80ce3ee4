import QtQuick
import Corvane

// Home: the header with the news bell and the protection pill, the update
// and promo banners, the round connect button (and "Cancel connection"
// while connecting), the diagnostics link, the region card, the
// subscription line, the live figures while connected, the Clean Mode chip
// and the error or subscription-expired notice. Rules and texts are the
// view-model's.
//
// The first frame of a returning user: plain Qt Quick items only. The
// scroll bar and the account's reads come once that frame is out.
Rectangle {
    id: screen

    property var routeArguments: ({})
    property string routeLocation: ""
    // Set once the first frame is out.
    property bool warm: false

    color: AppTheme.background

    HomeViewModel {
        id: viewModel
        objectName: "homeViewModel"
        app: App
    }

    Connections {
        target: screen.Window.window
        enabled: !screen.warm
        ignoreUnknownSignals: true
        function onFrameSwapped() {
            screen.warm = true;
            viewModel.loadAccount();
        }
    }

    // A pushed page gets no focus of its own: the button takes it once the
    // page is in the window, and again when the page is shown again.
    Timer {
        id: focusTimer
        interval: 0
        running: true
        onTriggered: screen.focusButton()
    }
    onVisibleChanged: {
        if (visible)
            focusButton();
    }
    // A page built before it was put into the window (a returning user's
    // start) takes the focus once it is there: after the window has reached
    // every item, as the focus must not move while it does.
    Connections {
        target: screen.Window
        function onWindowChanged() {
            focusTimer.restart();
        }
    }
    // Once the column has placed the notice (its position and height are
    // only known after the next layout pass).
    Timer {
        id: revealTimer
        interval: 150
        onTriggered: screen.revealNotice()
    }
    function revealNotice() {
        var bottom = column.y + notice.y + notice.height + 16;
        if (bottom > flick.contentY + flick.height)
            flick.contentY = Math.min(bottom - flick.height,
                                      Math.max(0, flick.contentHeight - flick.height));
    }
    function focusButton() {
        if (screen.visible && screen.Window.window)
            connectButton.forceActiveFocus();
    }

    Flickable {
        id: flick
        objectName: "homeFlickable"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: column.implicitHeight + 40

        Column {
            id: column
            objectName: "homeColumn"
            width: Math.max(0, Math.min(440, flick.width - 40))
            x: (flick.width - width) / 2
            y: 16
            spacing: 16

            // 1. Header.
            Item {
                width: parent.width
                height: 44

                Text {
                    objectName: "homeTitle"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - trailing.width - 8)
                    text: "Corvane VPN"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.titleSize
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Row {
                    id: trailing
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6

                    IconButton {
                        objectName: "newsButton"
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "notifications"
                        label: qsTr("News")
                        onClicked: viewModel.openNews()
                    }

                    Rectangle {
                        objectName: "vipBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: viewModel.vip
                        width: vipText.implicitWidth + 16
                        height: 24
                        radius: 12
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0.0; color: "#FFD54F" }
                            GradientStop { position: 1.0; color: "#FFA000" }
                        }
                        Accessible.role: Accessible.StaticText
                        Accessible.name: vipText.text

                        Text {
                            id: vipText
                            anchors.centerIn: parent
                            text: "VIP"
                            textFormat: Text.PlainText
                            color: "#3E2723"
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.captionSize
                            font.weight: Font.Bold
                        }
                    }

                    Rectangle {
                        objectName: "statusBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        width: badgeRow.implicitWidth + 20
                        height: 28
                        radius: 14
                        color: AppTheme.withOpacity(viewModel.badgeColor, 0.14)
                        border.width: 1
                        border.color: AppTheme.withOpacity(viewModel.badgeColor, 0.4)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: badgeText.text

                        Row {
                            id: badgeRow
                            anchors.centerIn: parent
                            spacing: 6

                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 8
                                height: 8
                                radius: 4
                                color: viewModel.badgeColor
                            }
                            Text {
                                id: badgeText
                                objectName: "statusBadgeText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: viewModel.badgeText
                                textFormat: Text.PlainText
                                color: viewModel.badgeColor
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.captionSize
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                }
            }

            // 2. The update banner. Built the first time there is an
            // update, like the figures and the notice below: a returning
            // user's first frame has none of them.
            Loader {
                objectName: "updateBanner"
                width: parent.width
                visible: viewModel.updateShown
                active: viewModel.updateShown || status === Loader.Ready
                // The loaded banner reaches `viewModel` around it, which Qt
                // 6.4's linter calls unqualified.
                // qmllint disable unqualified
                sourceComponent: HomeUpdateBanner {
                    required: viewModel.updateRequired
                    version: viewModel.updateVersion
                    onDownload: viewModel.downloadUpdate()
                    onDetails: viewModel.showUpdateDetails()
                }
                // qmllint enable unqualified
            }

            // 3. The promo banner: one per home screen, so its impression
            // and its dismissal belong to this screen.
            Loader {
                objectName: "promoBannerLoader"
                width: parent.width
                active: viewModel.adShown
                // The item is a plain QObject to the linter; the loaded
                // banner reaches `viewModel` around it, which Qt 6.4's
                // linter calls unqualified.
                // qmllint disable type
                // qmllint disable unqualified
                visible: active && item !== null && !item.dismissed
                sourceComponent: HomePromoBanner {
                    ad: viewModel.ad
                    userId: viewModel.userId
                }
                // qmllint enable unqualified
                // qmllint enable type
            }

            // 4. The connect button.
            HomeConnectButton {
                id: connectButton
                objectName: "connectButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width
                label: viewModel.buttonLabel
                color: viewModel.buttonColor
                icon: viewModel.buttonIcon
                glow: viewModel.buttonGlow
                darkDisc: viewModel.buttonDarkDisc
                ring: viewModel.buttonRing
                acceptsTap: viewModel.buttonAcceptsTap
                onClicked: viewModel.tap()
            }

            // 5. While connecting.
            HomeTextButton {
                objectName: "cancelConnectionButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: viewModel.showCancel
                text: qsTr("Cancel connection")
                icon: "close"
                color: AppTheme.textSecondary
                onClicked: viewModel.cancelConnection()
            }

            // 6. Always.
            HomeTextButton {
                objectName: "diagnosticsButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Connection diagnostics")
                icon: "troubleshoot"
                onClicked: viewModel.openDiagnostics()
            }

            // 7. The region card.
            GlassCard {
                objectName: "regionCard"
                width: parent.width
                implicitHeight: regionRow.implicitHeight + 2 * AppTheme.cardPadding
                tappable: true
                highlighted: viewModel.connected
                Accessible.name: regionCaption.text + ": " + regionLine.text
                    + (regionCountry.visible ? ", " + regionCountry.text : "")
                onClicked: viewModel.openRegions()

                Row {
                    id: regionRow
                    width: parent.width
                    spacing: 14

                    BrandImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "assets/brand/icons/ic_regions.png"
                        icon: "public"
                        color: AppTheme.primary
                        size: 32
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: regionRow.width - 32 - 24 - 2 * regionRow.spacing
                        spacing: 2

                        Text {
                            id: regionCaption
                            width: parent.width
                            text: qsTr("Selected region")
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppTheme.textSecondary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.captionSize
                        }
                        Text {
                            id: regionLine
                            objectName: "regionLine"
                            width: parent.width
                            text: viewModel.regionLine
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.bodySize
                            font.weight: Font.DemiBold
                        }
                        Text {
                            id: regionCountry
                            objectName: "regionCountry"
                            width: parent.width
                            visible: text.length > 0
                            text: viewModel.regionCountry
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppTheme.textSecondary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.captionSize
                        }
                    }
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron_right"
                        color: AppTheme.textSecondary
                    }
                }
            }

            // 8. The subscription line.
            GlassCard {
                objectName: "subscriptionLine"
                width: parent.width
                visible: viewModel.subscriptionShown
                implicitHeight: subscriptionRow.implicitHeight + 2 * AppTheme.cardPadding
                Accessible.name: subscriptionText.text

                Row {
                    id: subscriptionRow
                    width: parent.width
                    spacing: 12

                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: viewModel.vip ? "workspace_premium" : "verified_user"
                        color: viewModel.subscriptionColor
                    }
                    Text {
                        id: subscriptionText
                        objectName: "subscriptionText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: subscriptionRow.width - 24 - subscriptionRow.spacing
                        text: viewModel.subscriptionText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: viewModel.subscriptionColor
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            // 9. The live figures, once a second while connected; built
            // with the first connection.
            Loader {
                objectName: "statsRow"
                width: parent.width
                visible: viewModel.connected
                active: viewModel.connected || status === Loader.Ready
                // qmllint disable unqualified
                sourceComponent: Row {
                    spacing: 10

                    HomeStatCard {
                        objectName: "statUpload"
                        width: (parent.width - 2 * parent.spacing) / 3
                        image: "assets/brand/icons/ic_upload.png"
                        icon: "upload"
                        value: viewModel.uploadText
                        label: qsTr("Upload")
                    }
                    HomeStatCard {
                        objectName: "statDownload"
                        width: (parent.width - 2 * parent.spacing) / 3
                        image: "assets/brand/icons/ic_download.png"
                        icon: "download"
                        value: viewModel.downloadText
                        label: qsTr("Download")
                    }
                    HomeStatCard {
                        objectName: "statTime"
                        width: (parent.width - 2 * parent.spacing) / 3
                        image: "assets/brand/icons/ic_session_time.png"
                        icon: "timer"
                        value: viewModel.durationText
                        label: qsTr("Time")
                    }
                }
                // qmllint enable unqualified
            }

            // 10. The Clean Mode chip (display only).
            Row {
                width: parent.width

                Rectangle {
                    objectName: "cleanModeChip"
                    width: chipRow.implicitWidth + 24
                    height: 34
                    radius: 17
                    color: viewModel.cleanMode ? AppTheme.withOpacity(AppTheme.success, 0.14)
                                               : AppTheme.card
                    border.width: 1
                    border.color: viewModel.cleanMode ? AppTheme.withOpacity(AppTheme.success, 0.5)
                                                      : AppTheme.hairline
                    Accessible.role: Accessible.StaticText
                    Accessible.name: chipText.text
                    Accessible.checkable: true
                    Accessible.checked: viewModel.cleanMode

                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 8

                        BrandImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "assets/brand/icons/ic_clean_mode.png"
                            icon: "block"
                            color: viewModel.cleanMode ? AppTheme.success : AppTheme.muted
                            size: 18
                        }
                        Text {
                            id: chipText
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Clean Mode")
                            textFormat: Text.PlainText
                            color: viewModel.cleanMode ? AppTheme.textPrimary : AppTheme.textSecondary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.captionSize
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }

            // 11. The subscription-expired notice, else the error notice;
            // built the first time there is one.
            Loader {
                id: notice
                objectName: "homeNotice"
                width: parent.width
                visible: viewModel.expired || viewModel.errorText.length > 0
                active: viewModel.expired || viewModel.errorText.length > 0 || status === Loader.Ready
                // The notice sits below the fold of a short window: bring it
                // into view when it appears, so the user sees why and what to do.
                onVisibleChanged: if (visible) revealTimer.restart()
                // qmllint disable unqualified
                sourceComponent: Rectangle {
                    implicitHeight: noticeColumn.implicitHeight + 28
                    radius: 14
                    color: AppTheme.withOpacity(AppTheme.error, 0.1)
                    border.width: 1
                    border.color: AppTheme.withOpacity(AppTheme.error, 0.4)

                    Column {
                        id: noticeColumn
                        x: 14
                        y: 14
                        width: parent.width - 28
                        spacing: 10

                        Row {
                            width: parent.width
                            spacing: 10

                            Icon {
                                name: viewModel.expired ? "lock" : "error_outline"
                                color: AppTheme.error
                            }
                            Text {
                                objectName: "homeNoticeText"
                                width: parent.width - 24 - parent.spacing
                                // The expired notice is written in Russian only, as the
                                // service's team wrote it.
                                text: viewModel.expired
                                      ? "Подписка истекла. VPN отключён. Оплатите для продолжения."
                                      : viewModel.errorText
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: AppTheme.textPrimary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.bodySize
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                        GradientButton {
                            objectName: "expiredPlansButton"
                            visible: viewModel.expired
                            text: "Перейти к оплате"
                            onClicked: viewModel.openPlans()
                        }
                    }
                }
                // qmllint enable unqualified
            }
        }
    }

    // The scroll bar comes after the first frame, from its own file: it is
    // built on the Templates module.
    Loader {
        objectName: "homeScrollBar"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        active: screen.warm
        // Its type and the Templates module load on the engine's loader
        // thread, so the frames after the first one do not wait for them.
        asynchronous: true
        source: active ? Qt.resolvedUrl("../widgets/HomeScrollBar.qml") : ""
        // qmllint disable type
        onLoaded: item.flickable = flick
        // qmllint enable type
    }
}
