import QtQuick
import QtQuick.Templates as T
import Corvane

// A thin scroll bar drawn from the theme: a rounded thumb that shows while
// the view scrolls or the pointer is on it, widens under the pointer, and
// fades out shortly after. Attach it to a list or Flickable with
// `T.ScrollBar.vertical: AppScrollBar {}`.
T.ScrollBar {
    id: control

    readonly property bool shown: policy === T.ScrollBar.AlwaysOn
        || (policy === T.ScrollBar.AsNeeded && size < 1.0 && (active || pressed))

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    padding: 2
    hoverEnabled: true
    // The thumb never shrinks below 24 pixels, however long the list.
    minimumSize: Math.min(1, 24 / Math.max(1, orientation === Qt.Horizontal ? width : height))
    visible: policy !== T.ScrollBar.AlwaysOff

    contentItem: Rectangle {
        objectName: "scrollBarThumb"
        readonly property real thickness: control.hovered || control.pressed ? 8 : 4
        implicitWidth: control.orientation === Qt.Vertical ? thickness : 32
        implicitHeight: control.orientation === Qt.Vertical ? 32 : thickness
        radius: thickness / 2
        color: control.pressed ? AppTheme.textSecondary
             : AppTheme.withOpacity(AppTheme.textSecondary, 0.6)
        opacity: 0.0

        Behavior on implicitWidth { NumberAnimation { duration: 120 } }
        Behavior on implicitHeight { NumberAnimation { duration: 120 } }
    }

    // Appears at once; leaves after a short pause.
    states: State {
        name: "shown"
        when: control.shown
        PropertyChanges {
            target: control.contentItem
            opacity: 1.0
        }
    }
    transitions: Transition {
        from: "shown"
        SequentialAnimation {
            PauseAnimation { duration: 600 }
            NumberAnimation {
                target: control.contentItem
                property: "opacity"
                to: 0.0
                duration: 250
            }
        }
    }
}
