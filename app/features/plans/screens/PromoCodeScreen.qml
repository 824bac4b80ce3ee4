import QtQuick
import QtQuick.Templates as T
import Corvane

// The promo code screen (texts in Russian only): a code is checked with the
// service first, then redeemed for this device. The view-model filters the
// field, checks, redeems and words the failures; a redeemed code closes the
// screen.
Rectangle {
    id: screen

    property var routeArguments: ({})
    property string routeLocation: ""
    readonly property alias viewModel: vm

    color: AppTheme.background

    PromoCodeViewModel {
        id: vm
        app: App
    }

    Timer {
        interval: 0
        running: true
        onTriggered: {
            if (screen.visible)
                codeField.forceActiveFocus();
        }
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Промокод"
    }

    Flickable {
        id: scroller
        objectName: "promoScroller"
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
            y: 24
            width: Math.min(scroller.width - 48, 420)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16

            BrandImage {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "assets/brand/icons/ic_promo.png"
                icon: "confirmation_number"
                color: AppTheme.primary
                size: 72
            }

            Text {
                width: parent.width
                text: "Введи промокод"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.titleSize
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Text {
                width: parent.width
                text: "Получи бонусные дни, скидку или другие подарки"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            AppTextField {
                id: codeField
                objectName: "promoCodeField"
                width: parent.width
                label: "Промокод"
                placeholderText: "WELCOME7"
                horizontalAlignment: TextInput.AlignHCenter
                inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                font.pixelSize: AppTheme.headingSize
                font.letterSpacing: 2
                enabled: !vm.busy
                text: vm.code
                // The view-model keeps only the allowed characters; the field
                // shows what it kept, with the cursor where it was.
                onTextEdited: {
                    var cursor = cursorPosition;
                    var dropped = text.length;
                    vm.code = text;
                    if (text !== vm.code) {
                        dropped -= vm.code.length;
                        text = vm.code;
                        cursorPosition = Math.max(0, Math.min(vm.code.length, cursor - dropped));
                    }
                }
                onAccepted: vm.submit()
            }

            Rectangle {
                objectName: "promoError"
                width: parent.width
                visible: vm.error.length > 0
                height: errorText.implicitHeight + 24
                radius: 12
                color: AppTheme.withOpacity(AppTheme.error, 0.14)
                border.width: 1
                border.color: AppTheme.error

                Text {
                    id: errorText
                    objectName: "promoErrorText"
                    x: 14
                    width: parent.width - 28
                    anchors.verticalCenter: parent.verticalCenter
                    text: vm.error
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppTheme.error
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodySize
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
            }

            GlassCard {
                objectName: "validatedCard"
                width: parent.width
                visible: vm.validated
                highlighted: true

                Column {
                    width: parent.width
                    spacing: 10

                    Row {
                        spacing: 10

                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "check_circle"
                            color: AppTheme.success
                            size: 24
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Код действителен"
                            textFormat: Text.PlainText
                            color: AppTheme.success
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.headingSize
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }

                    Text {
                        objectName: "validatedDescription"
                        width: parent.width
                        visible: text.length > 0
                        text: vm.description
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }

                    Repeater {
                        model: [vm.daysLine, vm.percentLine]

                        delegate: Row {
                            id: benefit
                            required property string modelData
                            visible: modelData.length > 0
                            spacing: 10

                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "card_giftcard"
                                color: AppTheme.primary
                                size: 20
                            }

                            Text {
                                objectName: "promoBenefit"
                                anchors.verticalCenter: parent.verticalCenter
                                text: benefit.modelData
                                textFormat: Text.PlainText
                                color: AppTheme.textPrimary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.bodySize
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                    }
                }
            }

            GradientButton {
                objectName: "promoButton"
                width: parent.width
                text: vm.buttonText
                icon: vm.validated ? "redeem" : "search"
                enabled: !vm.busy
                onClicked: vm.submit()
            }

            Text {
                width: parent.width
                text: "Промокоды можно получить в нашем\nTelegram-канале или у партнёров"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: AppTheme.muted
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
