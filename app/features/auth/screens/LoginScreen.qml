import QtQuick
import Corvane

// Sign-in: the brand, then two tabs. E-mail: address, password with its eye,
// "Sign In", the forgotten-password link and the way to registration.
// Telegram: a short explanation, the user name and "Send Code via Telegram".
// Checks, requests, messages and navigation are the view-model's.
AuthScrollPage {
    id: screen

    property var routeArguments: ({})

    // The tab's main field takes the keyboard as the screen opens, when it
    // is back on top and when a tab is chosen with the pointer.
    initialFocus: viewModel.tab === LoginViewModel.TelegramTab ? usernameField : emailField

    LoginViewModel {
        id: viewModel
        app: App
    }

    Item {
        width: parent.width
        height: 8
    }

    BrandImage {
        anchors.horizontalCenter: parent.horizontalCenter
        name: "assets/brand/icons/ic_ghost_shield.png"
        icon: "shield"
        color: AppTheme.primary
        size: 88
    }

    Column {
        width: parent.width
        spacing: 6

        Text {
            objectName: "loginTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Corvane VPN"
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.titleSize
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            objectName: "loginTagline"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Fast. Private. Yours.")
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Item {
        width: parent.width
        height: 4
    }

    // The two tabs, as a segmented bar: the chosen one filled with primary.
    Rectangle {
        id: tabBar
        objectName: "loginTabs"
        width: parent.width
        height: 48
        radius: 14
        color: AppTheme.card
        border.width: AppTheme.hairlineWidth
        border.color: AppTheme.hairline
        Accessible.role: Accessible.PageTabList
        Accessible.name: qsTr("Sign-in method")

        Row {
            anchors.fill: parent
            anchors.margins: 4

            Repeater {
                model: [qsTr("Email"), "Telegram"]

                // qmllint disable unqualified
                delegate: Rectangle {
                    id: tab

                    required property string modelData
                    required property int index
                    readonly property bool selected: viewModel.tab === index

                    function choose() {
                        viewModel.tab = tab.index;
                    }

                    objectName: "loginTab" + index
                    width: (tabBar.width - 8) / 2
                    height: tabBar.height - 8
                    radius: 10
                    color: selected ? AppTheme.primary : "transparent"
                    border.width: tab.activeFocus ? AppTheme.focusedBorderWidth : 0
                    border.color: selected ? AppTheme.textPrimary : AppTheme.primary

                    activeFocusOnTab: true
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData
                    Accessible.checkable: true
                    Accessible.checked: selected
                    Accessible.onPressAction: choose()
                    Keys.onReturnPressed: choose()
                    Keys.onEnterPressed: choose()
                    Keys.onSpacePressed: choose()
                    Keys.onLeftPressed: viewModel.tab = LoginViewModel.EmailTab
                    Keys.onRightPressed: viewModel.tab = LoginViewModel.TelegramTab

                    Text {
                        anchors.centerIn: parent
                        text: tab.modelData
                        textFormat: Text.PlainText
                        color: tab.selected ? "white" : AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize
                        font.weight: tab.selected ? Font.DemiBold : Font.Medium
                        Accessible.ignored: true
                    }

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            tab.choose();
                            screen.focusInitial();
                        }
                    }
                }
                // qmllint enable unqualified
            }
        }
    }

    // E-mail and password.
    Column {
        id: emailTab
        objectName: "emailTab"
        width: parent.width
        spacing: 14
        visible: viewModel.tab === LoginViewModel.EmailTab

        AppTextField {
            id: emailField
            objectName: "emailField"
            width: parent.width
            placeholderText: qsTr("Email address")
            leadingIcon: "mail"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            text: viewModel.email
            errorText: viewModel.emailError
            onTextEdited: viewModel.email = text
            onAccepted: passwordField.forceActiveFocus()
        }

        AppTextField {
            id: passwordField
            objectName: "passwordField"
            width: parent.width
            placeholderText: qsTr("Password")
            leadingIcon: "lock"
            password: true
            text: viewModel.password
            errorText: viewModel.passwordError
            onTextEdited: viewModel.password = text
            onAccepted: viewModel.signIn()
            onPasswordVisibleChanged: viewModel.passwordHidden = !passwordVisible
        }

        Binding {
            target: passwordField
            property: "passwordVisible"
            value: !viewModel.passwordHidden
        }

        AuthLink {
            objectName: "forgotPasswordLink"
            anchors.right: parent.right
            text: "Забыли пароль?"
            enabled: !viewModel.busy
            onClicked: viewModel.forgotPassword()
        }

        GradientButton {
            objectName: "signInButton"
            text: qsTr("Sign In")
            icon: "login"
            enabled: !viewModel.busy
            loading: viewModel.busy
            onClicked: viewModel.signIn()
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter

            Text {
                anchors.baseline: signUpLink.baseline
                text: qsTr("Don't have an account? ")
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize - 1
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            AuthLink {
                id: signUpLink
                objectName: "signUpLink"
                text: qsTr("Sign Up")
                onClicked: viewModel.signUp()
            }
        }
    }

    // The Telegram user name.
    Column {
        id: telegramTab
        objectName: "telegramTab"
        width: parent.width
        spacing: 14
        visible: viewModel.tab === LoginViewModel.TelegramTab

        GlassCard {
            objectName: "telegramInfo"
            width: parent.width
            Accessible.name: info.text

            Row {
                width: parent.width
                spacing: 12

                Icon {
                    id: infoIcon
                    name: "info"
                    color: AppTheme.primary
                    size: 22
                }

                Text {
                    id: info
                    width: parent.width - infoIcon.width - parent.spacing
                    text: qsTr("Enter your Telegram username. A one-time code will be sent to you via Telegram bot.")
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    lineHeight: 1.2
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodySize - 1
                    Accessible.ignored: true
                }
            }
        }

        AppTextField {
            id: usernameField
            objectName: "telegramField"
            width: parent.width
            placeholderText: qsTr("Your Telegram username (without @)")
            leadingIcon: "alternate_email"
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            text: viewModel.telegramUsername
            onTextEdited: viewModel.telegramUsername = text
            onAccepted: viewModel.sendTelegramCode()
        }

        GradientButton {
            objectName: "sendCodeButton"
            text: qsTr("Send Code via Telegram")
            icon: "send"
            enabled: !viewModel.busy
            loading: viewModel.busy
            onClicked: viewModel.sendTelegramCode()
        }
    }
}
