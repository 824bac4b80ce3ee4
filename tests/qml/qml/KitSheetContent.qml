import QtQuick
import Corvane

// The content of the bottom sheet the overlay tests open: shows its
// argument, closes with the typed text on Enter or with `true` on the
// button.
Column {
    id: content

    required property SheetContext sheet
    readonly property string title: "Bind e-mail"

    spacing: 12

    Text {
        objectName: "sheetGreeting"
        text: content.sheet.arguments.greeting
        color: AppTheme.textPrimary
        font.pixelSize: AppTheme.headingSize
    }

    TextInput {
        id: input
        objectName: "sheetInput"
        width: content.width
        height: 40
        focus: true
        color: AppTheme.textPrimary
        onAccepted: content.sheet.close(text)
    }

    Rectangle {
        objectName: "sheetDone"
        width: 120
        height: 44
        color: AppTheme.primary
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: "Done"
        Accessible.onPressAction: content.sheet.close(true)
        Keys.onSpacePressed: content.sheet.close(true)
        MouseArea {
            anchors.fill: parent
            onClicked: content.sheet.close(true)
        }
    }

    // Tall enough to scroll when asked to.
    Item {
        width: 1
        height: content.sheet.arguments.tall ? 2000 : 0
    }
}
