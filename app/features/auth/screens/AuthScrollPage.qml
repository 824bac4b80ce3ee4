import QtQuick
import QtQuick.Templates as T
import Corvane

// The frame of a sign-in screen: an optional app bar and, below it, one
// centred column at most 420 wide. The column sits in the middle of the
// space when it fits and scrolls when it does not (a small window, a long
// Russian text); the item that takes the keyboard focus is scrolled into
// view, so Tab never lands on a field below the edge.
//
//   initialFocus the item that takes the keyboard when the page opens and
//                again whenever it is shown after a page over it closed
//   title        the app bar's title; empty = no app bar
//   showBack     the app bar's back arrow (default true)
//   backRequested(request)  the app bar's, passed on (see AppBar)
//   routeLocation  the location the page shows (set by its host)
//   (children)   the column's content, top to bottom
Rectangle {
    id: page

    property string title: ""
    property Item initialFocus: null
    // Set by the page host, as for every screen.
    property string routeLocation: ""
    property bool showBack: true
    readonly property alias flickable: flick
    default property alias content: column.data

    signal backRequested(var request)

    function focusInitial() {
        if (page.initialFocus && page.visible && page.Window.window)
            page.initialFocus.forceActiveFocus();
    }

    onVisibleChanged: {
        if (visible)
            focusInitial();
    }

    color: AppTheme.background

    // Built only for a page with a title: a page without one has no back
    // arrow hidden anywhere in it.
    Loader {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        active: page.title.length > 0
        // The bar reaches `page` around it: Qt 6.4's qmllint calls that
        // unqualified.
        // qmllint disable unqualified
        sourceComponent: AppBar {
            objectName: "authAppBar"
            title: page.title
            showBack: page.showBack
            onBackRequested: function (request) {
                page.backRequested(request);
            }
        }
        // qmllint enable unqualified
    }

    Flickable {
        id: flick
        objectName: "authFlickable"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 2 * page.margin)
        T.ScrollBar.vertical: AppScrollBar {}

        Column {
            id: column
            objectName: "authColumn"
            width: Math.max(0, Math.min(420, flick.width - 2 * page.margin))
            x: (flick.width - width) / 2
            y: Math.max(page.margin, (flick.height - implicitHeight) / 2)
            spacing: 16
        }
    }

    readonly property int margin: 24

    // A page is made before its loader puts it in the window; asking for the
    // focus then is undone by the page below that still holds it. So the
    // page asks once the current event is done.
    Timer {
        interval: 0
        running: true
        onTriggered: page.focusInitial()
    }

    // Brings an item of the column fully into view, with a little room.
    function reveal(item) {
        if (!item || !page.visible)
            return;
        var inside = item;
        while (inside && inside !== column)
            inside = inside.parent;
        if (!inside)
            return;
        var top = item.mapToItem(column, 0, 0).y + column.y - 16;
        var bottom = top + item.height + 32;
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top);
        else if (bottom > flick.contentY + flick.height)
            flick.contentY = Math.min(flick.contentHeight - flick.height, bottom - flick.height);
    }

    Connections {
        target: page.Window.window
        ignoreUnknownSignals: true
        function onActiveFocusItemChanged() {
            page.reveal(page.Window.activeFocusItem);
        }
    }
}
