import QtQuick
import Corvane

// The e-mail binding sheet (texts in Russian only): the address, then the
// six-digit code sent to it. The view-model checks, sends and confirms; a
// confirmed address closes the sheet (only this sheet, and only while it is
// still shown).
Column {
    id: content
    objectName: "emailBindingSheet"

    required property SheetContext sheet
    readonly property string title: "Привязать почту"
    readonly property alias viewModel: model

    spacing: 14

    EmailBindingSheetModel {
        id: model
        app: App
        sheetSerial: content.sheet.serial
        // Once the code is sent, its field takes the keyboard.
        onStateChanged: {
            if (model.codeStep && !model.busy && !codeField.activeFocus)
                codeField.forceActiveFocus();
        }
    }

    Text {
        width: parent.width
        text: "Привязать почту"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.textPrimary
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.titleSize
        font.weight: Font.Bold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Text {
        width: parent.width
        text: "Подтверди почту кодом из письма. Аккаунт, подписка и VPN-ключи сохранятся. После привязки можно задать пароль через «Забыли пароль» на экране входа."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.25
        color: AppTheme.textSecondary
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.bodySize
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    AppTextField {
        id: emailField
        objectName: "bindEmailField"
        width: parent.width
        label: "Email"
        placeholderText: "you@example.com"
        leadingIcon: "alternate_email"
        enabled: !model.codeStep && !model.busy
        focus: true
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        text: model.email
        onTextEdited: model.email = text
        onAccepted: model.submit()
    }

    AppTextField {
        id: codeField
        objectName: "bindCodeField"
        width: parent.width
        visible: model.codeStep
        enabled: !model.busy
        label: "Код из письма"
        placeholderText: "••••••"
        horizontalAlignment: TextInput.AlignHCenter
        maximumLength: 6
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
        font.pixelSize: AppTheme.headingSize
        font.letterSpacing: 6
        text: model.code
        onTextEdited: model.code = text
        onAccepted: model.submit()
    }

    ProfileTextButton {
        objectName: "changeEmailButton"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: model.codeStep
        enabled: !model.busy
        text: "Изменить почту / запросить новый код"
        onClicked: {
            model.changeEmail();
            emailField.forceActiveFocus();
        }
    }

    Text {
        objectName: "bindEmailError"
        width: parent.width
        visible: text.length > 0
        text: model.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.error
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.bodySize
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    GradientButton {
        objectName: "bindEmailButton"
        width: parent.width
        text: model.buttonText
        icon: model.codeStep ? "mark_email_read" : "send"
        enabled: !model.busy
        loading: model.busy
        onClicked: model.submit()
    }

    ProfileTextButton {
        objectName: "closeEmailSheetButton"
        anchors.horizontalCenter: parent.horizontalCenter
        enabled: !model.busy
        text: "Закрыть"
        onClicked: model.close()
    }
}
