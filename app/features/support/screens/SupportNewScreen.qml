import QtQuick
import QtQuick.Templates as T
import Corvane

// The new-ticket form: subject, description, priority; checked only when it
// is sent. The texts exist in Russian only and stay so in every language.
// Delegates and inline components reach the screen's view-model by id:
// Qt 6.4's qmllint calls that unqualified.
// qmllint disable unqualified
Rectangle {
    id: screen

    property var routeArguments: ({})
    readonly property alias viewModel: vm

    color: AppTheme.background

    SupportNewViewModel {
        id: vm
        app: App
    }

    Timer {
        interval: 0
        running: true
        onTriggered: subjectField.forceActiveFocus()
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
        title: "Новое обращение"
    }

    Flickable {
        id: scroller
        objectName: "supportNewScroller"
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
            y: 20
            width: Math.min(scroller.width - 40, 440)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 18

            AppTextField {
                id: subjectField
                objectName: "supportSubject"
                width: parent.width
                label: "Тема"
                placeholderText: "Кратко опиши проблему"
                errorText: vm.subjectError
                text: vm.subject
                enabled: !vm.busy
                onTextChanged: vm.subject = text
                onAccepted: descriptionField.area.forceActiveFocus()
            }

            AppTextArea {
                id: descriptionField
                objectName: "supportDescription"
                width: parent.width
                label: "Описание"
                placeholderText: "Опиши что произошло подробнее…"
                errorText: vm.descriptionError
                minimumLines: 4
                maximumLines: 5
                text: vm.description
                enabled: !vm.busy
                onTextChanged: vm.description = text
            }

            Column {
                width: parent.width
                spacing: 8

                Text {
                    text: "Приоритет"
                    textFormat: Text.PlainText
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.captionSize + 1
                    font.weight: Font.DemiBold
                }

                Row {
                    id: priorities
                    width: parent.width
                    spacing: 8
                    Accessible.role: Accessible.Grouping
                    Accessible.name: "Приоритет"

                    Repeater {
                        model: [{value: "low", label: "Низкий"}, {value: "normal", label: "Обычный"},
                                {value: "high", label: "Высокий"}, {value: "urgent", label: "Срочно"}]
                        delegate: Rectangle {
                            id: choice
                            required property var modelData
                            readonly property bool selected: vm.priority === modelData.value
                            objectName: "supportPriority_" + modelData.value
                            width: (priorities.width - 3 * priorities.spacing) / 4
                            height: 40
                            radius: 12
                            color: selected ? AppTheme.withOpacity(AppTheme.primary, 0.15) : AppTheme.card
                            border.width: activeFocus ? AppTheme.focusedBorderWidth
                                : selected ? 1.5 : AppTheme.hairlineWidth
                            border.color: selected || activeFocus ? AppTheme.primary : AppTheme.hairline
                            activeFocusOnTab: !vm.busy
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: modelData.label
                            Accessible.checkable: true
                            Accessible.checked: selected
                            Accessible.onPressAction: vm.priority = modelData.value
                            Keys.onReturnPressed: vm.priority = modelData.value
                            Keys.onEnterPressed: vm.priority = modelData.value
                            Keys.onSpacePressed: vm.priority = modelData.value

                            Text {
                                anchors.centerIn: parent
                                width: parent.width - 8
                                horizontalAlignment: Text.AlignHCenter
                                elide: Text.ElideRight
                                text: choice.modelData.label
                                textFormat: Text.PlainText
                                color: choice.selected ? AppTheme.primary : AppTheme.textPrimary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.captionSize + 1
                                font.weight: choice.selected ? Font.DemiBold : Font.Normal
                            }
                            MouseArea {
                                anchors.fill: parent
                                enabled: !vm.busy
                                cursorShape: Qt.PointingHandCursor
                                onClicked: vm.priority = choice.modelData.value
                            }
                        }
                    }
                }
            }

            GradientButton {
                objectName: "supportSend"
                width: parent.width
                text: "Отправить"
                loading: vm.busy
                enabled: !vm.busy
                onClicked: vm.send()
            }

            Text {
                width: parent.width
                text: "Ответ придёт в этот чат и в Telegram-бот"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: AppTheme.muted
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize + 1
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
