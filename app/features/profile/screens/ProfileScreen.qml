import QtQuick
import QtQuick.Templates as T
import Corvane

// The profile tab: who is signed in, the subscription, the settings and the
// way to the account's other screens, then signing out. The view-model holds
// every rule; this file only lays out. Rows that lead to screens of their
// own push their routes; the binding rows open bottom sheets; the language
// row opens the language dialog.
Rectangle {
    id: screen

    property var routeArguments: ({})
    property string routeLocation: ""
    readonly property alias viewModel: model

    color: AppTheme.background

    ProfileViewModel {
        id: model
        app: App
    }

    // A pushed or shown tab gets no focus by itself: the first row takes it
    // once the page is in the window. That row is disabled while the profile
    // loads (on the first show, on every refresh) and cannot hold the
    // keyboard then: it takes it as soon as the load ends, unless the user
    // has moved to another control meanwhile.
    property bool focusWanted: false
    function focusFirstRow() {
        if (!screen.visible || !screen.Window.window)
            return;
        screen.focusWanted = !refreshButton.enabled;
        if (refreshButton.enabled)
            refreshButton.forceActiveFocus();
    }
    Timer {
        interval: 0
        running: true
        onTriggered: screen.focusFirstRow()
    }
    // The shell keeps the page while another tab shows: the row takes the
    // keyboard again when the tab comes back.
    onVisibleChanged: {
        if (visible)
            focusFirstRow();
        else
            focusWanted = false;
    }

    // Keeps the item with the keyboard in view while tabbing down the rows.
    Connections {
        target: screen.Window.window
        ignoreUnknownSignals: true
        function onActiveFocusItemChanged() {
            var item = screen.Window.activeFocusItem;
            if (item && item !== refreshButton && item.activeFocusOnTab)
                screen.focusWanted = false;
            var inside = item;
            while (inside && inside !== content)
                inside = inside.parent;
            if (!inside)
                return;
            var top = item.mapToItem(content, 0, 0).y + content.y - 16;
            var bottom = top + item.height + 32;
            if (top < scroller.contentY)
                scroller.contentY = Math.max(0, top);
            else if (bottom > scroller.contentY + scroller.height)
                scroller.contentY = Math.min(scroller.contentHeight - scroller.height,
                                             bottom - scroller.height);
        }
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Profile")
        showBack: false

        IconButton {
            id: refreshButton
            objectName: "refreshProfileButton"
            icon: "refresh"
            label: qsTr("Refresh profile")
            enabled: model.refreshEnabled
            onClicked: model.refresh()
            onActiveFocusChanged: {
                if (!activeFocus && !enabled && screen.visible)
                    screen.focusWanted = true;
            }
            onEnabledChanged: {
                if (enabled && screen.focusWanted)
                    screen.focusFirstRow();
            }
        }
    }

    // A group of rows on one rounded card, with hairlines between the rows.
    component SettingsGroup: Rectangle {
        default property alias rows: rowsColumn.data
        width: parent ? parent.width : 0
        height: rowsColumn.implicitHeight + 8
        radius: AppTheme.cardRadius
        color: AppTheme.card
        border.width: AppTheme.hairlineWidth
        border.color: AppTheme.hairline

        Column {
            id: rowsColumn
            y: 4
            x: 4
            width: parent.width - 8
        }
    }

    component Caption: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.textSecondary
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.captionSize
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Flickable {
        id: scroller
        objectName: "profileScroller"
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
            width: Math.min(scroller.width - 32, 440)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16

            // The account card.
            GlassCard {
                objectName: "accountCard"
                width: parent.width

                Row {
                    width: parent.width
                    spacing: 16

                    Rectangle {
                        id: avatar
                        width: 56
                        height: 56
                        radius: 28
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: AppTheme.primary }
                            GradientStop { position: 1; color: AppTheme.secondary }
                        }

                        Text {
                            objectName: "avatarLetter"
                            anchors.centerIn: parent
                            text: model.avatarLetter
                            textFormat: Text.PlainText
                            color: "white"
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 24
                            font.weight: Font.Bold
                        }
                    }

                    Column {
                        width: parent.width - avatar.width - parent.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4

                        Row {
                            width: parent.width
                            spacing: 8

                            Text {
                                id: nameText
                                objectName: "profileName"
                                width: Math.min(implicitWidth,
                                                parent.width - (vipChip.visible ? vipChip.width + 8 : 0))
                                text: model.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: AppTheme.textPrimary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.headingSize
                                font.weight: Font.Bold
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }

                            Rectangle {
                                id: vipChip
                                objectName: "vipChip"
                                visible: model.vip
                                anchors.verticalCenter: nameText.verticalCenter
                                width: vipText.implicitWidth + 14
                                height: 22
                                radius: 11
                                color: AccountColors.vip

                                Text {
                                    id: vipText
                                    anchors.centerIn: parent
                                    text: "VIP"
                                    textFormat: Text.PlainText
                                    color: "black"
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: AppTheme.labelSize
                                    font.weight: Font.Bold
                                }
                            }
                        }

                        Caption {
                            objectName: "profileIdLine"
                            width: parent.width
                            visible: text.length > 0
                            text: model.idLine
                        }

                        Caption {
                            objectName: "profileStatusLine"
                            width: parent.width
                            text: model.statusLine
                            color: model.readFailed ? AppTheme.error : AppTheme.textSecondary
                        }
                    }
                }
            }

            GradientButton {
                objectName: "retryProfileButton"
                width: parent.width
                visible: model.readFailed
                text: "Повторить загрузку профиля"
                icon: "refresh"
                onClicked: model.retry()
            }

            // The subscription card.
            GlassCard {
                objectName: "subscriptionCard"
                width: parent.width
                visible: model.subscriptionShown

                Column {
                    width: parent.width
                    spacing: 14

                    Item {
                        width: parent.width
                        height: Math.max(subscriptionTitle.implicitHeight, badge.height)

                        Text {
                            id: subscriptionTitle
                            anchors.left: parent.left
                            anchors.right: badge.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Subscription")
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.headingSize
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }

                        Rectangle {
                            id: badge
                            objectName: "subscriptionBadge"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            readonly property color tone: model.badgeKind === 0 ? AccountColors.vip
                                                        : model.badgeKind === 2 ? AppTheme.success
                                                        : AppTheme.error
                            width: badgeText.implicitWidth + 20
                            height: 26
                            radius: 13
                            color: AppTheme.withOpacity(tone, 0.18)
                            border.width: 1
                            border.color: tone

                            Text {
                                id: badgeText
                                anchors.centerIn: parent
                                text: model.badgeText
                                textFormat: Text.PlainText
                                color: badge.tone
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.captionSize
                                font.weight: Font.DemiBold
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                    }

                    GradientButton {
                        objectName: "buySubscriptionButton"
                        width: parent.width
                        visible: model.buyShown
                        text: model.buyText
                        icon: "workspace_premium"
                        onClicked: model.buy()
                    }
                }
            }

            SettingsGroup {
                objectName: "settingsGroup"

                ProfileSettingRow {
                    objectName: "languageRow"
                    width: parent.width
                    title: qsTr("Language")
                    image: "assets/brand/icons/ic_language_support.png"
                    icon: "language"
                    trailing: "text"
                    trailingText: model.languageName
                    onClicked: languageDialog.active = true
                }

                ProfileSettingRow {
                    objectName: "notificationsRow"
                    width: parent.width
                    title: qsTr("Notifications")
                    image: "assets/brand/icons/ic_bell.png"
                    icon: "notifications"
                    trailing: "open"
                    onClicked: model.openNotificationSettings()
                }

                SwitchRow {
                    objectName: "routeGuardSwitch"
                    width: parent.width
                    title: qsTr("Route Guard")
                    subtitle: model.routeGuardSubtitle
                    leadingIcon: "shield"
                    checked: false
                    enabled: false
                }

                SwitchRow {
                    id: cleanModeSwitch
                    objectName: "cleanModeSwitch"
                    width: parent.width
                    title: qsTr("Clean Mode")
                    subtitle: qsTr("Setting will be saved and used to filter ads and trackers.")
                    leadingIcon: "cleaning_services"
                    checked: model.adBlocker
                    // The switch moved itself; the setting decides where it
                    // stays (a failed write puts it back).
                    onToggled: {
                        var wanted = checked;
                        checked = Qt.binding(function () { return model.adBlocker; });
                        model.setAdBlocker(wanted);
                    }
                }
            }

            SettingsGroup {
                objectName: "accountGroup"

                ProfileSettingRow {
                    objectName: "webAccountRow"
                    width: parent.width
                    title: qsTr("Web Account")
                    image: "assets/brand/icons/ic_lk_cabinet.png"
                    icon: "account_circle"
                    trailing: "open"
                    onClicked: model.openWebAccount()
                }

                ProfileSettingRow {
                    objectName: "referralRow"
                    width: parent.width
                    title: qsTr("Referral Program")
                    image: "assets/brand/icons/ic_referral.png"
                    icon: "group_add"
                    onClicked: model.push("/referral")
                }

                ProfileSettingRow {
                    objectName: "promoRow"
                    width: parent.width
                    title: "Промокод"
                    image: "assets/brand/icons/ic_promo.png"
                    icon: "confirmation_number"
                    onClicked: model.push("/promo")
                }

                ProfileSettingRow {
                    objectName: "emailRow"
                    width: parent.width
                    title: "Email"
                    subtitle: model.emailSubtitle
                    icon: "email"
                    enabled: model.emailEnabled
                    onClicked: model.openEmailSheet()
                }

                ProfileSettingRow {
                    objectName: "telegramRow"
                    width: parent.width
                    title: "Telegram"
                    icon: "send"
                    trailing: model.telegramState === 0 ? "spinner" : "text"
                    trailingText: model.telegramText
                    trailingColor: model.telegramState === 2 ? AppTheme.success : AppTheme.muted
                    onClicked: model.openTelegramSheet()
                }

                ProfileSettingRow {
                    objectName: "trafficRow"
                    width: parent.width
                    title: qsTr("Traffic Statistics")
                    image: "assets/brand/icons/ic_session_time.png"
                    icon: "data_usage"
                    onClicked: model.push("/traffic")
                }

                ProfileSettingRow {
                    objectName: "stealthRow"
                    width: parent.width
                    title: qsTr("Stealth Mode")
                    image: "assets/brand/icons/ic_stealth.png"
                    icon: "visibility_off"
                    onClicked: model.push("/stealth")
                }

                ProfileSettingRow {
                    objectName: "splitTunnelingRow"
                    width: parent.width
                    title: qsTr("Split Tunneling")
                    image: "assets/brand/icons/ic_split_tunneling.png"
                    icon: "call_split"
                    divider: false
                    onClicked: model.push("/split-tunneling")
                }
            }

            SettingsGroup {
                objectName: "toolsGroup"

                ProfileSettingRow {
                    objectName: "doctorRow"
                    width: parent.width
                    title: qsTr("Connection Doctor")
                    image: "assets/brand/icons/ic_doctor.png"
                    icon: "medical_services"
                    onClicked: model.push("/diagnostics")
                }

                ProfileSettingRow {
                    objectName: "shareConnectionRow"
                    width: parent.width
                    title: qsTr("Share connection")
                    icon: "qr_code_2"
                    onClicked: model.push("/qr-share")
                }

                ProfileSettingRow {
                    objectName: "supportRow"
                    width: parent.width
                    title: qsTr("Support")
                    image: "assets/brand/icons/ic_language_support.png"
                    icon: "support_agent"
                    trailing: "arrow"
                    onClicked: model.push("/support")
                }

                ProfileSettingRow {
                    objectName: "privacyRow"
                    width: parent.width
                    title: qsTr("Privacy Policy")
                    icon: "privacy_tip"
                    trailing: "open"
                    divider: false
                    onClicked: model.openPrivacyPolicy()
                }
            }

            // The installed version, a newer one when the service offers it,
            // and a check on request.
            AppUpdateTile {
                width: parent.width
            }

            // Sign out: at once, no question; the sign-in screen follows.
            Rectangle {
                id: signOut
                objectName: "signOutButton"
                width: parent.width
                height: AppTheme.buttonHeight
                radius: AppTheme.buttonRadius
                color: signOutMouse.pressed ? AppTheme.withOpacity(AppTheme.error, 0.3)
                                            : AppTheme.withOpacity(AppTheme.error, 0.16)
                border.width: signOut.activeFocus ? AppTheme.focusedBorderWidth : AppTheme.hairlineWidth
                border.color: signOut.activeFocus ? AppTheme.textPrimary : AppTheme.error
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: signOutText.text
                Accessible.onPressAction: model.signOut()
                Keys.onReturnPressed: model.signOut()
                Keys.onEnterPressed: model.signOut()
                Keys.onSpacePressed: model.signOut()

                Row {
                    anchors.centerIn: parent
                    spacing: 8

                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "logout"
                        color: AppTheme.error
                        size: 20
                    }

                    Text {
                        id: signOutText
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Sign Out")
                        textFormat: Text.PlainText
                        color: AppTheme.error
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.buttonFontSize
                        font.weight: Font.DemiBold
                    }
                }

                MouseArea {
                    id: signOutMouse
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: model.signOut()
                }
            }
        }
    }

    // Made when first asked for: the dialog's controls stay out of the tab's
    // first showing.
    Loader {
        id: languageDialog
        objectName: "languageDialogLoader"
        anchors.fill: parent
        active: false
        // The dialog reaches the screen's items around it: Qt 6.4's qmllint
        // calls that unqualified.
        // qmllint disable unqualified
        sourceComponent: LanguageDialog {
            current: model.language
            onChosen: function (code) {
                model.chooseLanguage(code);
            }
            onFinished: languageDialog.active = false
        }
        // qmllint enable unqualified
    }
}
