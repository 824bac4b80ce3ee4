import QtQuick
import QtQuick.Templates as T
import Corvane

// One ticket's conversation: staff messages on the left, the user's on the
// right, newest at the bottom; below them the reply bar while the ticket is
// active, otherwise a note that it is closed. The texts exist in Russian
// only and stay so in every language.
// Delegates and inline components reach the screen's view-model by id:
// Qt 6.4's qmllint calls that unqualified.
// qmllint disable unqualified
Rectangle {
    id: screen

    property var routeArguments: ({})
    readonly property alias viewModel: vm

    color: AppTheme.background

    SupportThreadViewModel {
        id: vm
        app: App
        ticketId: screen.routeArguments.id !== undefined ? screen.routeArguments.id : 0
        onScrollToEnd: {
            scrollTimer.restart();
            screen.focusReply();
        }
        onDraftChanged: {
            if (replyField.text !== vm.draft)
                replyField.text = vm.draft;
        }
    }

    function toneColor(tone) {
        switch (tone) {
        case "amber":
            return AppTheme.amber;
        case "green":
            return AppTheme.success;
        case "muted":
            return AppTheme.dusk;
        }
        return AppTheme.primary;
    }

    Timer {
        interval: 0
        running: true
        onTriggered: refreshButton.forceActiveFocus()
    }

    // An open ticket is there to be answered: the reply field takes the
    // keyboard once the conversation shows, unless the user is elsewhere.
    property bool replyFocused: false
    function focusReply() {
        if (screen.replyFocused || !vm.active)
            return;
        screen.replyFocused = true;
        replyFocusTimer.restart();
    }

    Timer {
        id: replyFocusTimer
        interval: 0
        onTriggered: replyField.area.forceActiveFocus()
    }

    // Once the new messages are laid out, glide to the newest.
    Timer {
        id: scrollTimer
        interval: 0
        onTriggered: {
            messages.forceLayout();
            var end = Math.max(messages.originY,
                               messages.originY + messages.contentHeight - messages.height);
            scrollAnimation.to = end;
            scrollAnimation.restart();
        }
    }

    NumberAnimation {
        id: scrollAnimation
        target: messages
        property: "contentY"
        duration: 300
        easing.type: Easing.OutCubic
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: vm.hasData ? vm.subject : "Обращение"

        IconButton {
            id: refreshButton
            objectName: "supportThreadRefresh"
            icon: "refresh"
            label: "Обновить"
            onClicked: vm.reload()
        }
    }

    Rectangle {
        id: statusLine
        anchors.top: appBar.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        visible: vm.hasData
        width: statusText.implicitWidth + 20
        height: vm.hasData ? 24 : 0
        radius: 12
        color: AppTheme.withOpacity(screen.toneColor(vm.statusTone), 0.12)
        Text {
            id: statusText
            objectName: "supportThreadStatus"
            anchors.centerIn: parent
            text: vm.statusLabel
            textFormat: Text.PlainText
            color: screen.toneColor(vm.statusTone)
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.captionSize
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: vm.loading
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 400)
        visible: vm.hasError
        spacing: 12

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error_outline"
            color: AppTheme.error
            size: 44
        }
        Text {
            objectName: "supportThreadError"
            width: parent.width
            text: vm.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        DiagnosticsLinkButton {
            objectName: "supportThreadRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Повторить"
            onClicked: vm.reload()
        }
    }

    ListView {
        id: messages
        objectName: "supportMessages"
        anchors.top: statusLine.bottom
        anchors.topMargin: 8
        anchors.bottom: bottomBar.top
        width: Math.min(parent.width - 32, 480)
        anchors.horizontalCenter: parent.horizontalCenter
        visible: vm.hasData
        clip: true
        spacing: 10
        topMargin: 8
        bottomMargin: 12
        boundsBehavior: Flickable.StopAtBounds
        model: vm.messages
        Accessible.role: Accessible.List
        Accessible.name: "Сообщения"

        T.ScrollBar.vertical: AppScrollBar {}

        delegate: Item {
            id: message
            required property var modelData
            readonly property bool staff: modelData.isStaff
            width: messages.width
            height: bubble.height
            Accessible.role: Accessible.StaticText
            Accessible.name: (staff ? "Поддержка: " : "Вы: ") + modelData.body + ", " + modelData.time

            Rectangle {
                id: avatar
                visible: message.staff
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                width: 32
                height: 32
                radius: 16
                color: AppTheme.withOpacity(AppTheme.violet, 0.2)
                Icon {
                    anchors.centerIn: parent
                    name: "support_agent"
                    color: AppTheme.violet
                    size: 18
                }
            }

            // Rounded 16 everywhere except the corner on the sender's side
            // (4): two rectangles, the second squaring that one corner.
            Item {
                id: bubble
                readonly property real maxWidth: message.width * 0.78
                x: message.staff ? avatar.width + 8 : message.width - width
                width: Math.min(maxWidth, Math.max(body.implicitWidth, time.implicitWidth) + 28)
                height: body.implicitHeight + time.implicitHeight + 24

                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: message.staff ? AppTheme.card : AppTheme.primary
                    border.width: message.staff ? AppTheme.hairlineWidth : 0
                    border.color: AppTheme.hairline
                }
                Rectangle {
                    width: 16
                    height: 16
                    anchors.bottom: parent.bottom
                    anchors.left: message.staff ? parent.left : undefined
                    anchors.right: message.staff ? undefined : parent.right
                    radius: 4
                    color: message.staff ? AppTheme.card : AppTheme.primary
                    border.width: message.staff ? AppTheme.hairlineWidth : 0
                    border.color: AppTheme.hairline
                    // Hides the inner border lines of the square corner.
                    Rectangle {
                        x: message.staff ? AppTheme.hairlineWidth : 0
                        y: 0
                        width: parent.width - AppTheme.hairlineWidth
                        height: parent.height - AppTheme.hairlineWidth
                        color: parent.color
                        visible: message.staff
                    }
                }
                Text {
                    id: body
                    x: 14
                    y: 10
                    width: Math.min(implicitWidth, bubble.maxWidth - 28)
                    text: message.modelData.body
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: message.staff ? AppTheme.textPrimary : "white"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodySize
                }
                Text {
                    id: time
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.top: body.bottom
                    anchors.topMargin: 4
                    text: message.modelData.time
                    textFormat: Text.PlainText
                    color: message.staff ? AppTheme.muted : AppTheme.withOpacity("white", 0.7)
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.labelSize + 1
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: vm.hasData
        height: vm.hasData ? (vm.active ? replyRow.implicitHeight + 20 : 56) : 0
        color: AppTheme.surface

        Rectangle {
            width: parent.width
            height: AppTheme.hairlineWidth
            color: AppTheme.hairline
        }

        Row {
            id: replyRow
            visible: vm.active
            anchors.verticalCenter: parent.verticalCenter
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width - 24, 480)
            spacing: 8

            AppTextArea {
                id: replyField
                objectName: "supportReply"
                width: parent.width - 48
                placeholderText: "Написать…"
                minimumLines: 1
                maximumLines: 4
                onTextChanged: vm.draft = text
            }
            Item {
                width: 40
                height: 40
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                IconButton {
                    objectName: "supportReplySend"
                    anchors.centerIn: parent
                    visible: !vm.sending
                    icon: "send"
                    label: "Отправить"
                    color: AppTheme.primary
                    onClicked: vm.send()
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    running: vm.sending
                    label: "Отправляется"
                }
            }
        }

        Row {
            visible: !vm.active
            anchors.centerIn: parent
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "lock"
                color: AppTheme.muted
                size: 18
            }
            Text {
                objectName: "supportClosedNote"
                anchors.verticalCenter: parent.verticalCenter
                text: vm.closedNote
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
