import QtQuick
import Corvane

// Registration: name, e-mail, password and its confirmation (one eye shows
// or hides both), "Create Account", and the way back to sign-in. Checks,
// the request, messages and navigation are the view-model's.
AuthScrollPage {
    id: screen

    property var routeArguments: ({})

    title: qsTr("Create Account")
    // The arrow goes back to sign-in the way the footer's link does.
    onBackRequested: function (request) {
        request.accepted = true;
        viewModel.signIn();
    }

    initialFocus: nameField

    RegisterViewModel {
        id: viewModel
        app: App
    }

    Column {
        width: parent.width
        spacing: 8

        Text {
            objectName: "registerHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Join Corvane VPN")
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.titleSize - 4
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            objectName: "registerSubtitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            lineHeight: 1.2
            text: qsTr("Create your account and start protecting your traffic.")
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

    AppTextField {
        id: nameField
        objectName: "nameField"
        width: parent.width
        placeholderText: qsTr("Your name")
        leadingIcon: "person"
        text: viewModel.name
        errorText: viewModel.nameError
        onTextEdited: viewModel.name = text
        onAccepted: emailField.forceActiveFocus()
    }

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
        placeholderText: qsTr("Password (min 8 characters)")
        leadingIcon: "lock"
        password: true
        text: viewModel.password
        errorText: viewModel.passwordError
        onTextEdited: viewModel.password = text
        onAccepted: confirmationField.forceActiveFocus()
        onPasswordVisibleChanged: viewModel.passwordsHidden = !passwordVisible
    }

    AppTextField {
        id: confirmationField
        objectName: "confirmationField"
        width: parent.width
        placeholderText: qsTr("Confirm password")
        leadingIcon: "lock"
        password: true
        text: viewModel.confirmation
        errorText: viewModel.confirmationError
        onTextEdited: viewModel.confirmation = text
        onAccepted: viewModel.createAccount()
        onPasswordVisibleChanged: viewModel.passwordsHidden = !passwordVisible
    }

    // Both fields follow the one flag, whichever eye changed it.
    Binding {
        target: passwordField
        property: "passwordVisible"
        value: !viewModel.passwordsHidden
    }
    Binding {
        target: confirmationField
        property: "passwordVisible"
        value: !viewModel.passwordsHidden
    }

    Item {
        width: parent.width
        height: 4
    }

    GradientButton {
        objectName: "createAccountButton"
        text: qsTr("Create Account")
        icon: "person_add"
        enabled: !viewModel.busy
        loading: viewModel.busy
        onClicked: viewModel.createAccount()
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter

        Text {
            anchors.baseline: signInLink.baseline
            text: qsTr("Already have an account? ")
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize - 1
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        AuthLink {
            id: signInLink
            objectName: "signInLink"
            text: qsTr("Sign In")
            onClicked: viewModel.signIn()
        }
    }
}
