import QtQuick
import QtQuick.Templates as T
import Corvane

// The Telegram code screen ("/auth/telegram-code?username=..."): the six-digit
// code the bot sent, the resend countdown and, for users who cannot reach
// Telegram without a VPN, the five-minute sign-in-only VPN. The view-model
// holds every rule: the sixth digit verifies by itself, a refused code comes
// back as codeRejected(), and leaving the screen ends the temporary VPN.
Rectangle {
    id: screen

    property var routeArguments: ({})
    readonly property alias viewModel: model

    color: AppTheme.background

    TelegramCodeViewModel {
        id: model
        app: App
        username: screen.routeArguments.username || ""
        onCodeRejected: {
            codeRow.clear();
            codeRow.forceActiveFocus();
        }
    }

    // Asked once the page is in the window: a page is made before its loader
    // puts it there, and a focus taken earlier is undone by the page below
    // (the login screen) that still holds it.
    Timer {
        interval: 0
        running: true
        onTriggered: codeRow.forceActiveFocus()
    }

    // Keeps the field or button with the keyboard in view when the window is
    // too short for the whole form (Tab, a new step, a refused code).
    function revealFocus() {
        var item = screen.Window.activeFocusItem;
        var inside = item;
        while (inside && inside !== content)
            inside = inside.parent;
        if (!inside)
            return;
        // The focus may move in the same event that changed the form (an
        // error line appeared): place the items before measuring.
        content.forceLayout();
        var top = item.mapToItem(content, 0, 0).y + content.y - 16;
        var bottom = top + item.height + 32;
        var target = scroller.contentY;
        if (top < target)
            target = top;
        else if (bottom > target + scroller.height)
            target = bottom - scroller.height;
        scroller.contentY = Math.max(0, Math.min(target, scroller.contentHeight - scroller.height));
    }

    Connections {
        target: screen.Window
        function onActiveFocusItemChanged() {
            screen.revealFocus();
        }
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Enter Code")
    }

    Flickable {
        id: scroller
        objectName: "telegramCodeScroller"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: content.implicitHeight + 56
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        T.ScrollBar.vertical: AppScrollBar {}

        Column {
            id: content
            y: 24
            width: Math.min(scroller.width - 48, 420)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16

            // The paper plane of a sent message, in a soft primary disc.
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                radius: 40
                color: AppTheme.withOpacity(AppTheme.primary, 0.14)

                Icon {
                    anchors.centerIn: parent
                    name: "send"
                    color: AppTheme.primary
                    size: 38
                }
            }

            Text {
                objectName: "telegramCodeTitle"
                width: parent.width
                text: qsTr("Check Telegram")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.titleSize
                font.weight: Font.Bold
            }

            // The user name comes from the user: plain text only.
            Text {
                objectName: "telegramCodeExplanation"
                width: parent.width
                text: model.explanation
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                lineHeight: 1.3
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
            }

            // The sign-in-only VPN, for when Telegram does not open.
            GlassCard {
                objectName: "loginTunnelCard"
                width: parent.width
                implicitHeight: tunnelColumn.implicitHeight + 2 * AppTheme.cardPadding
                Accessible.name: model.tunnelExplanation

                Column {
                    id: tunnelColumn
                    width: parent.width
                    spacing: 12

                    Row {
                        width: parent.width
                        spacing: 10

                        Icon {
                            name: "vpn_lock"
                            color: AppTheme.secondary
                            size: 22
                        }

                        Text {
                            objectName: "loginTunnelExplanation"
                            width: parent.width - 32
                            text: model.tunnelExplanation
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            lineHeight: 1.25
                            color: AppTheme.textSecondary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.captionSize + 1
                        }
                    }

                    // An outlined button: the gradient one is kept for the code.
                    Rectangle {
                        id: tunnelButton
                        objectName: "loginTunnelButton"
                        width: parent.width
                        height: 46
                        radius: AppTheme.buttonRadius
                        enabled: model.tunnelButtonEnabled
                        color: model.tunnelActive ? AppTheme.withOpacity(AppTheme.secondary, 0.14)
                             : tunnelMouse.containsMouse && enabled
                               ? AppTheme.withOpacity(AppTheme.primary, 0.08) : "transparent"
                        border.width: tunnelButton.activeFocus ? AppTheme.focusedBorderWidth : 1
                        border.color: !enabled ? AppTheme.hairline
                                    : model.tunnelActive ? AppTheme.secondary : AppTheme.primary
                        scale: tunnelMouse.pressed ? 0.97 : 1.0

                        activeFocusOnTab: enabled
                        Accessible.role: Accessible.Button
                        Accessible.name: tunnelText.text
                        Accessible.onPressAction: tunnelButton.trigger()
                        Keys.onReturnPressed: tunnelButton.trigger()
                        Keys.onEnterPressed: tunnelButton.trigger()
                        Keys.onSpacePressed: tunnelButton.trigger()

                        function trigger() {
                            if (tunnelButton.enabled)
                                model.toggleTunnel();
                        }

                        Row {
                            anchors.centerIn: parent
                            spacing: 8

                            BusyIndicator {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                running: model.tunnelStarting
                                color: AppTheme.muted
                            }

                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: !model.tunnelStarting
                                name: model.tunnelActive ? "link_off" : "vpn_key"
                                color: model.tunnelActive ? AppTheme.secondary : AppTheme.primary
                                size: 20
                            }

                            Text {
                                id: tunnelText
                                objectName: "loginTunnelButtonText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: model.tunnelButtonText
                                textFormat: Text.PlainText
                                color: !tunnelButton.enabled ? AppTheme.muted
                                     : model.tunnelActive ? AppTheme.secondary : AppTheme.primary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.bodySize
                                font.weight: Font.DemiBold
                            }
                        }

                        MouseArea {
                            id: tunnelMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            enabled: tunnelButton.enabled
                            cursorShape: Qt.PointingHandCursor
                            onClicked: tunnelButton.trigger()
                        }
                    }

                    // Built only while there is a failure to show.
                    Loader {
                        width: parent.width
                        active: model.tunnelError.length > 0
                        visible: active
                        // qmllint disable unqualified
                        sourceComponent: Text {
                            objectName: "loginTunnelError"
                            text: model.tunnelError
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppTheme.error
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.captionSize
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        // qmllint enable unqualified
                    }
                }
            }

            Item {
                width: 1
                height: 4
            }

            CodeRow {
                id: codeRow
                objectName: "codeRow"
                width: parent.width
                onCodeChanged: model.code = codeRow.code
                onAccepted: model.verify()
            }

            GradientButton {
                objectName: "verifyButton"
                text: qsTr("Verify Code")
                enabled: model.canVerify
                loading: model.busy
                onClicked: model.verify()
            }

            // The countdown, and at 0 the link that sends a new code.
            Text {
                id: resendLink
                objectName: "resendLink"
                anchors.horizontalCenter: parent.horizontalCenter
                padding: 6
                text: model.resendText
                textFormat: Text.PlainText
                enabled: model.canResend && !model.busy
                color: !model.canResend || model.busy ? AppTheme.muted
                     : resendLink.activeFocus ? AppTheme.secondary : AppTheme.primary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                font.weight: model.canResend ? Font.Medium : Font.Normal
                font.underline: model.canResend && (resendLink.activeFocus || resendMouse.containsMouse)
                activeFocusOnTab: enabled
                Accessible.role: model.canResend ? Accessible.Link : Accessible.StaticText
                Accessible.name: text
                Accessible.onPressAction: model.resend()
                Keys.onReturnPressed: model.resend()
                Keys.onEnterPressed: model.resend()
                Keys.onSpacePressed: model.resend()

                MouseArea {
                    id: resendMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    enabled: resendLink.enabled
                    cursorShape: Qt.PointingHandCursor
                    onClicked: model.resend()
                }
            }
        }
    }
}
