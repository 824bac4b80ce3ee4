import QtQuick
import QtQuick.Templates as T
import Corvane

// Password reset in two steps: the e-mail that gets a code, then the code and
// the new password twice. The screen's texts exist in Russian only and are
// shown as they stand in every language; the view-model keeps the step, the
// checks and the busy flag. The back arrow leaves step 2 for step 1 (the
// typed texts stay) and otherwise closes the screen.
Rectangle {
    id: screen

    property var routeArguments: ({})
    readonly property alias viewModel: model

    color: AppTheme.background

    ForgotPasswordViewModel {
        id: model
        app: App
        // The new step's first field takes the keyboard.
        onStepChanged: screen.focusMainField()
        // One eye for both password fields: whichever eye is used, both follow.
        onPasswordsHiddenChanged: {
            newPasswordField.passwordVisible = !model.passwordsHidden;
            repeatField.passwordVisible = !model.passwordsHidden;
        }
    }

    function focusMainField() {
        if (model.step === ForgotPasswordViewModel.CodeStep)
            codeField.forceActiveFocus();
        else
            emailField.forceActiveFocus();
    }

    // Asked once the page is in the window: a page is made before its loader
    // puts it there, and a focus taken earlier is undone by the page below
    // (the login screen) that still holds it.
    Timer {
        interval: 0
        running: true
        onTriggered: screen.focusMainField()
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
        title: "Восстановление пароля"
        onBackRequested: function (request) {
            request.accepted = true;
            model.back();
        }
    }

    Flickable {
        id: scroller
        objectName: "forgotPasswordScroller"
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

            BrandImage {
                objectName: "forgotPasswordImage"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: model.step === ForgotPasswordViewModel.EmailStep
                name: "assets/brand/icons/ic_ghost_shield.png"
                icon: "lock_reset"
                color: AppTheme.primary
                size: 88
            }

            Text {
                objectName: "forgotPasswordTitle"
                width: parent.width
                text: model.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.titleSize
                font.weight: Font.Bold
            }

            Text {
                objectName: "forgotPasswordExplanation"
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

            Item {
                width: 1
                height: 4
            }

            // Step 1.
            AppTextField {
                id: emailField
                objectName: "emailField"
                width: parent.width
                visible: model.step === ForgotPasswordViewModel.EmailStep
                enabled: !model.busy
                label: "Email"
                placeholderText: "you@example.com"
                leadingIcon: "alternate_email"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                errorText: model.emailError
                text: model.email
                onTextEdited: model.email = text
                onAccepted: model.requestCode()
            }

            GradientButton {
                objectName: "sendCodeButton"
                visible: model.step === ForgotPasswordViewModel.EmailStep
                text: "Отправить код"
                icon: "send"
                enabled: !model.busy
                loading: model.busy
                onClicked: model.requestCode()
            }

            // Step 2.
            AppTextField {
                id: codeField
                objectName: "codeField"
                width: parent.width
                visible: model.step === ForgotPasswordViewModel.CodeStep
                enabled: !model.busy
                label: "Код из письма"
                placeholderText: "••••••"
                horizontalAlignment: TextInput.AlignHCenter
                maximumLength: 6
                inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
                validator: RegularExpressionValidator {
                    regularExpression: /[0-9]{0,6}/
                }
                font.pixelSize: AppTheme.headingSize
                font.letterSpacing: 6
                errorText: model.codeError
                text: model.code
                onTextEdited: model.code = text
                onAccepted: newPasswordField.forceActiveFocus()
            }

            AppTextField {
                id: newPasswordField
                objectName: "newPasswordField"
                width: parent.width
                visible: model.step === ForgotPasswordViewModel.CodeStep
                enabled: !model.busy
                label: "Новый пароль"
                placeholderText: "Новый пароль (мин. 6 символов)"
                leadingIcon: "lock"
                password: true
                errorText: model.newPasswordError
                text: model.newPassword
                onTextEdited: model.newPassword = text
                onPasswordVisibleChanged: model.passwordsHidden = !passwordVisible
                onAccepted: repeatField.forceActiveFocus()
            }

            AppTextField {
                id: repeatField
                objectName: "repeatPasswordField"
                width: parent.width
                visible: model.step === ForgotPasswordViewModel.CodeStep
                enabled: !model.busy
                label: "Повтор пароля"
                placeholderText: "Повтори новый пароль"
                leadingIcon: "lock"
                password: true
                errorText: model.repeatPasswordError
                text: model.repeatPassword
                onTextEdited: model.repeatPassword = text
                onPasswordVisibleChanged: model.passwordsHidden = !passwordVisible
                onAccepted: model.changePassword()
            }

            GradientButton {
                objectName: "changePasswordButton"
                visible: model.step === ForgotPasswordViewModel.CodeStep
                text: "Сменить пароль"
                icon: "lock_reset"
                enabled: !model.busy
                loading: model.busy
                onClicked: model.changePassword()
            }

            // "Send the code again": a text link under the button.
            Text {
                id: resendLink
                objectName: "resendLink"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: model.step === ForgotPasswordViewModel.CodeStep
                enabled: !model.busy
                padding: 6
                text: "Отправить код ещё раз"
                textFormat: Text.PlainText
                color: !enabled ? AppTheme.muted
                     : resendLink.activeFocus ? AppTheme.secondary : AppTheme.primary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                font.weight: Font.Medium
                font.underline: resendLink.activeFocus || resendMouse.containsMouse
                activeFocusOnTab: enabled && visible
                Accessible.role: Accessible.Link
                Accessible.name: text
                Accessible.onPressAction: model.requestCode()
                Keys.onReturnPressed: model.requestCode()
                Keys.onEnterPressed: model.requestCode()
                Keys.onSpacePressed: model.requestCode()

                MouseArea {
                    id: resendMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    enabled: resendLink.enabled
                    cursorShape: Qt.PointingHandCursor
                    onClicked: model.requestCode()
                }
            }
        }
    }
}
