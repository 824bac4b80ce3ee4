import QtQuick
import Corvane

// Completes a registration: the six-digit code sent to the new address.
// The sixth digit verifies by itself; a refused code empties the boxes and
// puts the cursor back in the first one. The screen has no back arrow, so
// the link at the bottom is its way back to sign-in. Its texts exist in
// Russian only and are shown as they are in every language.
AuthScrollPage {
    id: screen

    property var routeArguments: ({})

    title: "Подтверждение email"
    showBack: false

    initialFocus: codeRow

    EmailCodeViewModel {
        id: viewModel
        app: App
        email: screen.routeArguments.email || ""
        onCodeRejected: {
            codeRow.clear();
            codeRow.forceActiveFocus();
        }
    }

    // A round tinted badge with the letter icon.
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 80
        height: 80
        radius: 40
        color: AppTheme.withOpacity(AppTheme.primary, 0.15)

        Icon {
            anchors.centerIn: parent
            name: "mark_email_read"
            color: AppTheme.primary
            size: 40
        }
    }

    Column {
        width: parent.width
        spacing: 8

        Text {
            objectName: "emailCodeTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Проверь почту"
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.titleSize - 4
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            objectName: "emailCodeExplanation"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.2
            text: viewModel.explanation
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

    CodeRow {
        id: codeRow
        objectName: "codeRow"
        width: parent.width
        enabled: !viewModel.busy
        onCodeChanged: viewModel.code = code
        onAccepted: viewModel.verify()
    }

    Item {
        width: parent.width
        height: 4
    }

    GradientButton {
        objectName: "verifyButton"
        text: "Подтвердить"
        icon: "verified"
        enabled: viewModel.canVerify
        loading: viewModel.busy
        onClicked: viewModel.verify()
    }

    Text {
        objectName: "emailCodeHint"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "Не получил код? Проверь папку «Спам»."
        textFormat: Text.PlainText
        color: AppTheme.textSecondary
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.bodySize - 1
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // The trial is the reward for confirming: set apart in a card.
    GlassCard {
        width: parent.width
        highlighted: true
        Accessible.name: trial.text

        Row {
            width: parent.width
            spacing: 12

            Icon {
                id: giftIcon
                name: "card_giftcard"
                color: AppTheme.primary
                size: 22
            }

            Text {
                id: trial
                objectName: "emailCodeFooter"
                width: parent.width - giftIcon.width - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.WordWrap
                text: "После подтверждения email мы активируем пробный период."
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize + 1
                Accessible.ignored: true
            }
        }
    }

    AuthLink {
        objectName: "backToSignInLink"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Back to sign in")
        onClicked: viewModel.backToSignIn()
    }
}
