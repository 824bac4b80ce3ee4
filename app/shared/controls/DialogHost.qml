import QtQuick
import QtQuick.Templates as T
import Corvane

// The window's one modal dialog, above every page: the current question of
// App.dialogs (DialogService), a confirmation or a prompt with one text
// field. The accepting button (or Enter in the field) answers accept(); the
// other button, Escape and a click outside answer dismiss(). Focus moves into
// the dialog when it opens (the field, else the accepting button) and back
// to where it was when it closes.
//
// Main.qml loads this host only while a dialog is asked for (and while it
// fades out), so the first frame does not load the Templates module.
Item {
    id: host

    // App.dialogs is a plain QObject to QML: the linter cannot see the
    // service's properties.
    // qmllint disable type
    readonly property var service: App.dialogs
    readonly property bool showing: service !== null && service.showing
    readonly property int serial: showing ? service.serial : 0
    readonly property bool prompt: showing && service.kind === "prompt"
    // qmllint enable type

    // True while the dialog is on screen, its closing fade included.
    readonly property bool busy: dialog.visible

    // The item that had the focus before the dialog took it.
    property Item returnFocus: null
    // The serial of the question the dialog shows; answers name it, so a
    // late answer never reaches the next question.
    property int shownSerial: 0

    function answerAccept() {
        // qmllint disable type
        if (host.showing && host.service.serial === host.shownSerial)
            host.service.accept(host.shownSerial, host.prompt ? field.text : "");
        // qmllint enable type
    }

    function answerDismiss() {
        // qmllint disable type
        if (host.showing && host.service.serial === host.shownSerial)
            host.service.dismiss(host.shownSerial);
        // qmllint enable type
    }

    function sync() {
        if (!host.showing) {
            dialog.close();
            return;
        }
        if (host.shownSerial !== host.serial) {
            host.shownSerial = host.serial;
            // qmllint disable type
            field.text = host.prompt ? host.service.initialText : "";
            // qmllint enable type
            field.selectAll();
        }
        // While it fades out, onClosed opens it again.
        if (!dialog.visible)
            host.openDialog();
        else if (dialog.opened)
            host.focusContent();
    }

    function openDialog() {
        dialog.open();
        host.focusContent();
    }

    function focusContent() {
        if (host.prompt) {
            field.forceActiveFocus(Qt.PopupFocusReason);
        } else {
            acceptButton.forceActiveFocus(Qt.PopupFocusReason);
        }
    }

    function restoreFocus() {
        var target = host.returnFocus;
        host.returnFocus = null;
        if (target && target.visible)
            target.forceActiveFocus(Qt.PopupFocusReason);
    }

    // After every binding has taken the new question (the field's
    // visibility follows `prompt`, which may update after `serial`).
    onShowingChanged: syncLater.restart()
    onSerialChanged: syncLater.restart()

    Timer {
        id: syncLater
        interval: 0
        onTriggered: host.sync()
    }
    Component.onCompleted: sync()
    Component.onDestruction: restoreFocus()

    // A text button of the dialog: the accepting one is filled (red when it
    // cannot be undone), the other one plain.
    component DialogButton: T.Button {
        id: button

        property bool filled: false
        property color fill: AppTheme.primary

        implicitWidth: Math.max(88, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: 44
        leftPadding: 18
        rightPadding: 18
        focusPolicy: Qt.StrongFocus

        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: button.clicked()
        Keys.onReturnPressed: button.clicked()
        Keys.onEnterPressed: button.clicked()

        contentItem: Text {
            text: button.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: button.filled ? "white" : AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodySize
            font.weight: Font.DemiBold
        }
        background: Rectangle {
            radius: 12
            color: button.filled ? (button.down ? Qt.darker(button.fill, 1.2) : button.fill)
                                 : (button.down ? AppTheme.hairline : "transparent")
            border.width: button.visualFocus ? AppTheme.focusedBorderWidth : 0
            border.color: button.filled ? "white" : AppTheme.primary
        }
    }

    T.Popup {
        id: dialog
        objectName: "dialog"

        parent: T.Overlay.overlay
        // Above a bottom sheet that asks a question.
        z: 1
        anchors.centerIn: parent
        width: Math.min(400, (parent ? parent.width : 400) - 48)
        height: content.implicitHeight + topPadding + bottomPadding
        modal: true
        dim: true
        focus: true
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
        padding: 24

        onAboutToShow: {
            if (host.returnFocus === null && host.Window.window)
                host.returnFocus = host.Window.window.activeFocusItem;
        }
        onOpened: host.focusContent()
        // Escape or a click outside; a question already answered is left alone.
        onAboutToHide: host.answerDismiss()
        // The next question may be waiting: it opens once this one has gone.
        onClosed: {
            if (host.showing)
                host.openDialog();
            else
                host.restoreFocus();
        }

        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
        }

        T.Overlay.modal: Rectangle {
            color: AppTheme.withOpacity("black", 0.55)
        }

        background: Rectangle {
            color: AppTheme.card
            radius: AppTheme.cardRadius
            border.width: AppTheme.hairlineWidth
            border.color: AppTheme.hairline
        }

        // The popup's only child: its content, sized by it.
        // qmllint disable type
        Column {
            id: content
            objectName: "dialogContent"
            width: dialog.availableWidth
            spacing: 16

            Accessible.role: Accessible.Dialog
            Accessible.name: host.showing ? host.service.title : ""

            Text {
                objectName: "dialogTitle"
                width: content.width
                visible: text.length > 0
                text: host.showing ? host.service.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.headingSize
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Text {
                objectName: "dialogText"
                width: content.width
                visible: text.length > 0
                text: host.showing ? host.service.text : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                lineHeight: 1.2
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            AppTextField {
                id: field
                objectName: "dialogField"
                width: content.width
                visible: host.prompt
                label: host.prompt ? host.service.fieldLabel : ""
                onAccepted: host.answerAccept()
            }

            Row {
                anchors.right: parent.right
                spacing: 8
                layoutDirection: Qt.LeftToRight

                DialogButton {
                    id: dismissButton
                    objectName: "dialogDismiss"
                    visible: text.length > 0
                    text: host.showing ? host.service.dismissLabel : ""
                    onClicked: host.answerDismiss()
                }
                DialogButton {
                    id: acceptButton
                    objectName: "dialogAccept"
                    // A question that names no accepting button still gets one.
                    text: host.showing && host.service.acceptLabel.length > 0
                          ? host.service.acceptLabel : qsTr("OK")
                    filled: true
                    fill: host.showing && host.service.destructive ? AppTheme.error : AppTheme.primary
                    onClicked: host.answerAccept()
                }
            }
        }
        // qmllint enable type
    }
}
