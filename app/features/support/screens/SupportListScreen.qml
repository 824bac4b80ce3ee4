import QtQuick
import Corvane

// The support tickets: one card per ticket (subject, status badge, the start
// of the text, priority and age); pull, F5 or Ctrl+R reloads. "+" and the
// empty view's button open the form; the list loads again when it returns.
// The texts exist in Russian only and stay so in every language.
// Delegates and inline components reach the screen's view-model by id:
// Qt 6.4's qmllint calls that unqualified.
// qmllint disable unqualified
Rectangle {
    id: screen

    property var routeArguments: ({})
    readonly property alias viewModel: vm

    color: AppTheme.background

    SupportListViewModel {
        id: vm
        app: App
    }

    function toneColor(tone) {
        switch (tone) {
        case "amber":
            return AppTheme.amber;
        case "green":
            return AppTheme.success;
        case "muted":
            return AppTheme.dusk;
        case "error":
            return AppTheme.error;
        }
        return AppTheme.primary;
    }

    Timer {
        interval: 0
        running: true
        onTriggered: addButton.forceActiveFocus()
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Обращения"

        IconButton {
            id: addButton
            objectName: "supportAdd"
            icon: "add"
            label: "Создать обращение"
            onClicked: vm.createTicket()
        }
    }

    RefreshList {
        id: list
        objectName: "supportList"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: Math.min(parent.width - 40, 440)
        anchors.horizontalCenter: parent.horizontalCenter
        topMargin: 16
        bottomMargin: 24
        spacing: 10
        loading: vm.loading
        errorText: vm.hasError ? vm.errorText : ""
        model: vm.tickets
        onRefresh: vm.reload()

        emptyState: Component {
            Item {
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 24
                    spacing: 14

                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 80
                        height: 80
                        radius: 20
                        color: AppTheme.withOpacity(AppTheme.primary, 0.12)
                        Icon {
                            anchors.centerIn: parent
                            name: "support_agent"
                            color: AppTheme.primary
                            size: 40
                        }
                    }
                    Text {
                        objectName: "supportEmptyTitle"
                        width: parent.width
                        text: "Нет обращений"
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.headingSize
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        width: parent.width
                        text: "Создай обращение, если возникнут вопросы.\nМы отвечаем в течение 24 часов."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        lineHeight: 1.3
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    GradientButton {
                        objectName: "supportEmptyCreate"
                        width: parent.width
                        text: "Создать обращение"
                        onClicked: screen.viewModel.createTicket()
                    }
                }
            }
        }

        errorState: Component {
            Item {
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 24
                    spacing: 12

                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "error_outline"
                        color: AppTheme.error
                        size: 44
                    }
                    Text {
                        objectName: "supportErrorText"
                        width: parent.width
                        text: screen.viewModel.errorText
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
                        objectName: "supportRetry"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Повторить"
                        onClicked: screen.viewModel.reload()
                    }
                }
            }
        }

        delegate: GlassCard {
            id: card
            required property var modelData
            objectName: "supportTicket" + modelData.id
            width: list.width
            tappable: true
            Accessible.name: modelData.subject + ", " + modelData.statusLabel + ", "
                             + modelData.priorityLabel + ", " + modelData.date
            onClicked: screen.viewModel.openTicket(modelData.id)

            Column {
                width: parent.width
                spacing: 8

                Item {
                    width: parent.width
                    height: Math.max(subject.implicitHeight, badge.height)
                    Text {
                        id: subject
                        anchors.left: parent.left
                        anchors.right: badge.left
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.modelData.subject
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize + 1
                        font.weight: Font.DemiBold
                    }
                    Rectangle {
                        id: badge
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        readonly property color tone: screen.toneColor(card.modelData.statusTone)
                        width: badgeText.implicitWidth + 16
                        height: 22
                        radius: 11
                        color: AppTheme.withOpacity(tone, 0.12)
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: card.modelData.statusLabel
                            textFormat: Text.PlainText
                            color: badge.tone
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.captionSize
                            font.weight: Font.DemiBold
                        }
                    }
                }
                Text {
                    width: parent.width
                    visible: text.length > 0
                    text: card.modelData.body
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodySize - 1
                }
                Item {
                    width: parent.width
                    height: priority.implicitHeight
                    Rectangle {
                        id: dot
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: screen.toneColor(card.modelData.priorityTone)
                    }
                    Text {
                        id: priority
                        anchors.left: dot.right
                        anchors.leftMargin: 6
                        text: card.modelData.priorityLabel
                        textFormat: Text.PlainText
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.captionSize
                    }
                    Text {
                        objectName: "supportTicketDate"
                        anchors.right: parent.right
                        text: card.modelData.date
                        textFormat: Text.PlainText
                        color: AppTheme.muted
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.captionSize
                    }
                }
            }
        }
    }
}
