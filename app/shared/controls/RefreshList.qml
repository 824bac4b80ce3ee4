import QtQuick
import QtQuick.Templates as T
import Corvane

// A list that can be refreshed: pulled down past `threshold` at its top, or
// with F5 or Ctrl+R while it is shown, it emits refresh(); the screen
// reloads and binds `refreshing` meanwhile. Every ListView property (model,
// delegate, spacing, header, ...) applies as usual.
//   refreshing    set by the screen while it reloads: a spinner shows at
//                 the top and no further refresh() is emitted
//   threshold     how far to pull (default 48)
//   loading       the first load: a spinner in place of the items
//   errorText     when not empty, shown in place of the items (the screen
//                 gives an empty model then)
//   emptyText, emptyIcon   shown when there is no item, no load and no error
//   emptyState, errorState Components replacing those two views
//   refreshKeys   whether F5 and Ctrl+R refresh (default true)
//   pullDistance  read-only: how far the list is pulled past its top
//   requestRefresh()  emits refresh() unless one is running
// The empty and error views move with the list, so they can be pulled too.
ListView {
    id: list

    signal refresh

    property bool refreshing: false
    property real threshold: 48
    property bool loading: false
    property string errorText: ""
    property string emptyText: ""
    property string emptyIcon: ""
    property bool refreshKeys: true
    property Component emptyState: defaultEmptyState
    property Component errorState: defaultErrorState

    readonly property real pullDistance: Math.max(0, originY - topMargin - contentY)
    readonly property string shownState: errorText.length > 0 ? "error"
        : count > 0 ? "items"
        : loading ? "loading"
        : "empty"

    // Set while a drag has pulled far enough; released, it refreshes.
    property bool armed: false

    function requestRefresh() {
        if (!list.refreshing)
            list.refresh();
    }

    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds
    Accessible.role: Accessible.List

    T.ScrollBar.vertical: AppScrollBar {}

    onContentYChanged: {
        if (list.dragging)
            list.armed = !list.refreshing && list.pullDistance >= list.threshold;
    }
    onDraggingChanged: {
        if (list.dragging || !list.armed)
            return;
        list.armed = false;
        list.requestRefresh();
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: list.refreshKeys && list.visible && list.enabled
        onActivated: list.requestRefresh()
    }

    // The empty, error and loading views sit in the content, so a pull
    // moves them like items.
    Loader {
        objectName: "refreshListState"
        y: list.originY + (list.headerItem ? list.headerItem.height : 0)
        width: list.width - list.leftMargin - list.rightMargin
        height: Math.max(0, list.height - list.topMargin - list.bottomMargin
                            - (list.headerItem ? list.headerItem.height : 0))
        active: list.shownState !== "items"
        sourceComponent: list.shownState === "error" ? list.errorState
            : list.shownState === "empty" ? list.emptyState
            : loadingState
    }

    Component {
        id: loadingState
        Item {
            BusyIndicator {
                objectName: "refreshListLoading"
                anchors.centerIn: parent
            }
        }
    }

    // The default views reach `list` around them: Qt 6.4's qmllint calls
    // that unqualified.
    // qmllint disable unqualified
    Component {
        id: defaultEmptyState
        Item {
            Column {
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 16

                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: list.emptyIcon.length > 0
                    name: list.emptyIcon
                    color: AppTheme.muted
                    size: 64
                }
                Text {
                    objectName: "refreshListEmptyText"
                    width: parent.width
                    visible: text.length > 0
                    text: list.emptyText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodySize
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    Component {
        id: defaultErrorState
        Item {
            Column {
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 12

                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "error_outline"
                    color: AppTheme.error
                    size: 40
                }
                Text {
                    objectName: "refreshListErrorText"
                    width: parent.width
                    text: list.errorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodySize
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    // qmllint enable unqualified

    // The pull indicator lies on the view, not in its content: it comes
    // down with the pull and stays at the top while the screen reloads.
    Rectangle {
        id: indicator
        objectName: "refreshListIndicator"
        parent: list
        z: 2
        width: 40
        height: 40
        radius: 20
        x: (list.width - width) / 2
        y: list.refreshing ? list.topMargin + 12
            : list.topMargin - height + Math.min(list.pullDistance, list.threshold)
              * (height + 12) / list.threshold
        visible: list.refreshing || list.pullDistance > 0
        color: AppTheme.card
        border.width: AppTheme.hairlineWidth
        border.color: AppTheme.withOpacity(AppTheme.primary, 0.5)
        Accessible.ignored: !list.refreshing

        Icon {
            anchors.centerIn: parent
            visible: !list.refreshing
            name: "arrow_downward"
            size: 22
            color: list.armed ? AppTheme.primary : AppTheme.textSecondary
            // Turns over as the pull reaches the point of refreshing.
            rotation: Math.min(1, list.pullDistance / list.threshold) * 180
        }
        BusyIndicator {
            objectName: "refreshListSpinner"
            anchors.centerIn: parent
            width: 24
            height: 24
            running: list.refreshing
        }
    }
}
