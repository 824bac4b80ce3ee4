import QtQuick
import QtQuick.Templates as T
import Corvane

// A modal sheet that slides up from the bottom edge: card colour, rounded
// top corners, a drag handle, at most 90 % of the window high; taller
// content scrolls. Escape, a click outside or dragging it down closes it.
// Its children are the content, laid out from top to bottom by their own
// heights.
T.Drawer {
    id: sheet

    default property alias content: body.data
    // Read out by screen readers when the sheet opens.
    property string title: ""
    readonly property real maximumHeight: (parent ? parent.height : 820) * 0.9

    parent: T.Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: Math.min(sheet.maximumHeight, column.implicitHeight + topPadding + bottomPadding)
    modal: true
    dim: true
    focus: true
    // Opened by the application only, never by a drag from the window edge.
    dragMargin: 0
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    topPadding: 0
    bottomPadding: 20
    leftPadding: 0
    rightPadding: 0

    // The drawer moves only through these: without them it would stay below
    // the window edge.
    enter: Transition {
        SmoothedAnimation { velocity: 5 }
    }
    exit: Transition {
        SmoothedAnimation { velocity: 5 }
    }

    // The drawer fades its dim with the slide.
    T.Overlay.modal: Rectangle {
        color: AppTheme.withOpacity("black", 0.55)
    }

    // Only the top corners are round: the rectangle reaches below the
    // bottom edge, where the window cuts it off.
    background: Item {
        clip: true
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -radius
            radius: AppTheme.cardRadius
            color: AppTheme.card
            border.width: AppTheme.hairlineWidth
            border.color: AppTheme.hairline
        }
    }

    // The drawer's one child, the scrolling area (given as contentData, as
    // the default property takes the content).
    contentData: Flickable {
        id: flick
        objectName: "bottomSheetScroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        implicitHeight: column.implicitHeight

        T.ScrollBar.vertical: T.ScrollBar {
            id: scrollBar
            policy: flick.contentHeight > flick.height ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff
            padding: 2
            contentItem: Rectangle {
                implicitWidth: 4
                radius: 2
                color: AppTheme.muted
                opacity: scrollBar.active ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: 200 }
                }
            }
        }

        Column {
            id: column
            objectName: "bottomSheetContent"
            width: flick.width

            Accessible.role: Accessible.Dialog
            Accessible.name: sheet.title

            Item {
                width: column.width
                height: 28
                Rectangle {
                    objectName: "bottomSheetHandle"
                    anchors.centerIn: parent
                    width: 36
                    height: 4
                    radius: 2
                    color: AppTheme.muted
                }
            }

            Item {
                id: body
                x: AppTheme.cardPadding
                width: column.width - 2 * AppTheme.cardPadding
                implicitHeight: childrenRect.height
                height: implicitHeight
            }
        }
    }
}
