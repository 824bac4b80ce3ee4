import QtQuick
import QtQuick.Templates as T
import Corvane

// The language dialog of the profile: English, Russian, and German that is
// still to come. Choosing a language switches every text at once (the
// application retranslates when the stored choice changes) and closes the
// dialog; "Close", Escape or a click outside only close it.
//   current      the language in use ("en" / "ru")
//   chosen(code) a language was picked
//   finished()   the dialog has gone (the opener unloads it)
Item {
    id: host

    property string current: "en"

    signal chosen(string code)
    signal finished

    Component.onCompleted: dialog.open()

    // A row of the dialog: the name, an optional note, and a check mark
    // when selected, an empty circle when it can be chosen, a clock when it
    // cannot be chosen yet.
    component LanguageRow: Rectangle {
        id: row
        property string name
        property string note: ""
        property bool selected: false
        property bool available: true
        signal picked

        width: parent ? parent.width : 0
        height: Math.max(52, rowTexts.implicitHeight + 16)
        radius: 12
        color: row.selected ? AppTheme.withOpacity(AppTheme.primary, 0.14)
             : rowMouse.pressed ? AppTheme.withOpacity(AppTheme.textPrimary, 0.06) : "transparent"
        border.width: row.activeFocus ? AppTheme.focusedBorderWidth : 0
        border.color: AppTheme.primary
        activeFocusOnTab: row.available
        Accessible.role: Accessible.RadioButton
        Accessible.name: row.name
        Accessible.description: row.note
        Accessible.checkable: true
        Accessible.checked: row.selected
        Accessible.onPressAction: row.activate()
        Keys.onReturnPressed: row.activate()
        Keys.onEnterPressed: row.activate()
        Keys.onSpacePressed: row.activate()

        function activate() {
            if (row.available)
                row.picked();
        }

        Column {
            id: rowTexts
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.right: mark.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                width: parent.width
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: row.available ? AppTheme.textPrimary : AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                font.weight: Font.Medium
            }

            Text {
                width: parent.width
                visible: text.length > 0
                text: row.note
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.muted
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize
            }
        }

        Icon {
            id: mark
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: row.selected ? "check_circle" : row.available ? "radio_button_unchecked" : "schedule"
            color: row.selected ? AppTheme.primary : AppTheme.muted
            size: 22
        }

        MouseArea {
            id: rowMouse
            anchors.fill: parent
            enabled: row.available
            cursorShape: Qt.PointingHandCursor
            onClicked: row.activate()
        }
    }

    T.Popup {
        id: dialog
        objectName: "languageDialog"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(380, (parent ? parent.width : 380) - 48)
        height: content.implicitHeight + topPadding + bottomPadding
        modal: true
        dim: true
        focus: true
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
        padding: 20
        onOpened: host.current === "ru" ? russianRow.forceActiveFocus() : englishRow.forceActiveFocus()
        onClosed: host.finished()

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

        Column {
            id: content
            width: dialog.availableWidth
            spacing: 8
            Accessible.role: Accessible.Dialog
            Accessible.name: title.text

            Text {
                id: title
                objectName: "languageDialogTitle"
                width: parent.width
                bottomPadding: 8
                text: qsTr("Language", "the language dialog's title")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.headingSize
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            LanguageRow {
                id: englishRow
                objectName: "englishLanguageRow"
                name: "English"
                selected: host.current !== "ru"
                onPicked: {
                    host.chosen("en");
                    dialog.close();
                }
            }

            LanguageRow {
                id: russianRow
                objectName: "russianLanguageRow"
                name: "Русский"
                selected: host.current === "ru"
                onPicked: {
                    host.chosen("ru");
                    dialog.close();
                }
            }

            LanguageRow {
                objectName: "germanLanguageRow"
                name: "Deutsch"
                note: qsTr("Coming in next update")
                available: false
            }

            Item {
                width: parent.width
                height: closeButton.height + 8

                Rectangle {
                    id: closeButton
                    objectName: "languageDialogClose"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    width: closeText.implicitWidth + 36
                    height: 44
                    radius: 12
                    color: closeMouse.pressed ? AppTheme.hairline : "transparent"
                    border.width: closeButton.activeFocus ? AppTheme.focusedBorderWidth : 0
                    border.color: AppTheme.primary
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: closeText.text
                    Accessible.onPressAction: dialog.close()
                    Keys.onReturnPressed: dialog.close()
                    Keys.onEnterPressed: dialog.close()
                    Keys.onSpacePressed: dialog.close()

                    Text {
                        id: closeText
                        anchors.centerIn: parent
                        text: qsTr("Close")
                        textFormat: Text.PlainText
                        color: AppTheme.primary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize
                        font.weight: Font.DemiBold
                    }

                    MouseArea {
                        id: closeMouse
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: dialog.close()
                    }
                }
            }
        }
    }
}
