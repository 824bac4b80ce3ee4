import QtQuick
import Corvane

// The Telegram binding sheet (texts in Russian only): the binding state,
// and opening the bot with a code for manual binding, checking the state,
// or unbinding. The view-model runs every step; the sheet only lays out.
Column {
    id: content
    objectName: "telegramBindSheet"

    required property SheetContext sheet
    readonly property string title: "Telegram"
    readonly property alias viewModel: model

    spacing: 14

    TelegramBindSheetModel {
        id: model
        app: App
        sheetSerial: content.sheet.serial
    }

    Row {
        spacing: 10

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "send"
            color: AppTheme.primary
            size: 26
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Telegram"
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.titleSize
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    // Loading.
    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        running: model.state === TelegramBindSheetModel.Loading
        visible: running
    }

    // Failed to read the state.
    Text {
        objectName: "telegramStatusError"
        width: parent.width
        visible: model.state === TelegramBindSheetModel.Failed
        text: "Не удалось получить статус. Проверь интернет."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.error
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.bodySize
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    GradientButton {
        objectName: "telegramRetryButton"
        width: parent.width
        visible: model.state === TelegramBindSheetModel.Failed
        text: "Повторить"
        icon: "refresh"
        onClicked: model.check()
    }

    // Not bound.
    Text {
        width: parent.width
        visible: model.state === TelegramBindSheetModel.Unbound
        text: "Привяжи Telegram чтобы получать уведомления об оплате, бонусах и доступ к управлению подпиской прямо в боте. Партнёрская привязка не теряется."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.25
        color: AppTheme.textSecondary
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.bodySize
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Rectangle {
        objectName: "manualBindingBox"
        width: parent.width
        visible: model.state === TelegramBindSheetModel.Unbound && model.hasStart
        height: manual.implicitHeight + 28
        radius: 14
        color: AppTheme.surface
        border.width: AppTheme.hairlineWidth
        border.color: AppTheme.hairline

        Column {
            id: manual
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 8

            Text {
                text: "Код для ручной привязки:"
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize
            }

            Item {
                width: parent.width
                height: Math.max(codeText.implicitHeight, copyButton.height)

                Text {
                    id: codeText
                    objectName: "manualBindingCode"
                    anchors.left: parent.left
                    anchors.right: copyButton.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: model.code
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 28
                    font.weight: Font.Bold
                    font.letterSpacing: 4
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                IconButton {
                    id: copyButton
                    objectName: "copyBindingCodeButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "content_copy"
                    label: "Скопировать код"
                    onClicked: model.copyCode()
                }
            }

            Text {
                objectName: "manualBindingLine"
                width: parent.width
                text: model.manualLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    GradientButton {
        id: openBotButton
        objectName: "openBotButton"
        width: parent.width
        visible: model.state === TelegramBindSheetModel.Unbound
        text: model.busy ? "Открываем..." : "Открыть бота"
        icon: "send"
        enabled: !model.busy
        focus: visible
        onClicked: model.openBot()
    }

    ProfileTextButton {
        objectName: "checkBindingButton"
        width: parent.width
        visible: model.state === TelegramBindSheetModel.Unbound
        text: "Я уже привязал — проверить статус"
        enabled: !model.busy
        onClicked: model.check()
    }

    // Bound.
    Rectangle {
        objectName: "boundBox"
        width: parent.width
        visible: model.state === TelegramBindSheetModel.Bound
        height: boundText.implicitHeight + 24
        radius: 14
        color: AppTheme.withOpacity(AppTheme.success, 0.14)
        border.width: 1
        border.color: AppTheme.success

        Text {
            id: boundText
            objectName: "boundName"
            x: 14
            width: parent.width - 28
            anchors.verticalCenter: parent.verticalCenter
            text: model.boundName
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.success
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Text {
        width: parent.width
        visible: model.state === TelegramBindSheetModel.Bound
        text: "Уведомления о подписке и бонусы приходят в бота. Партнёрская привязка сохраняется."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.textSecondary
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.bodySize
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    ProfileTextButton {
        objectName: "unlinkButton"
        width: parent.width
        visible: model.state === TelegramBindSheetModel.Bound
        outlined: true
        tone: AppTheme.error
        text: model.busy ? "Отвязываем..." : "Отвязать"
        enabled: !model.busy
        focus: visible
        onClicked: model.unlink()
    }
}
