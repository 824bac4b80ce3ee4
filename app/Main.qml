import QtQuick
import Corvane

// The window's content: the router's stand-alone pages, with every run of
// shell pages inside the tab shell.
Rectangle {
    id: root

    color: AppTheme.background

    // The pages the start most likely leads to, built while the stored
    // session is still being read (the start sets them before the window is
    // shown, and empties them if the answer is late). While the router
    // waits the stack holds them instead of the neutral start page; the
    // router's own pages then keep them when they match and replace them at
    // once when they do not.
    property var provisionalPages: []
    onProvisionalPagesChanged: rootStack.sync()

    PageStack {
        id: rootStack
        objectName: "rootStack"
        anchors.fill: parent

        // The stack holds the provisional pages.
        property bool provisional: false

        function sync() {
            // App.router is a plain QObject to QML (the router is not a QML type),
            // so the linter cannot see its properties.
            // qmllint disable type
            var router = App.router;
            if (router && router.waiting && root.provisionalPages.length > 0) {
                provisional = true;
                show(root.provisionalPages);
                return;
            }
            var entries = router ? router.rootPages : [];
            // qmllint enable type
            if (provisional) {
                provisional = false;
                if (depth > 0 && (entries.length === 0 || get(0).entry.key !== entries[0].key))
                    clear();
            }
            show(entries);
        }
    }

    Connections {
        target: App.router
        function onPagesChanged() {
            rootStack.sync();
        }
    }
    Connections {
        target: App
        function onRouterChanged() {
            rootStack.sync();
        }
    }
    Component.onCompleted: rootStack.sync()

    // The snack bar host comes with the first message: the first frame
    // does not load its type.
    Loader {
        objectName: "snackBarHost"
        anchors.fill: parent
        z: 10
        // App.snackBars is a plain QObject to QML, so the linter cannot see
        // its properties.
        // qmllint disable type
        active: App.snackBars !== null && App.snackBars.showing
        // qmllint enable type
        source: active ? Qt.resolvedUrl("shared/controls/SnackBarHost.qml") : ""
    }

    // Dialogs and bottom sheets come with the first question, like the
    // snack bar host; each stays loaded while its popup fades or slides
    // away. Their types use the Templates module, which the first frame
    // does not load.
    Loader {
        id: dialogHost
        objectName: "dialogHost"

        // The host's dialog is still fading out.
        property bool lingering: false

        anchors.fill: parent
        z: 20
        // qmllint disable type
        active: (App.dialogs !== null && App.dialogs.showing) || lingering
        // qmllint enable type
        source: active ? Qt.resolvedUrl("shared/controls/DialogHost.qml") : ""
        // qmllint disable type
        onLoaded: lingering = item.busy
        Connections {
            target: dialogHost.item
            function onBusyChanged() {
                dialogHost.lingering = dialogHost.item.busy;
            }
        }
        // qmllint enable type
    }
    Loader {
        id: sheetHost
        objectName: "sheetHost"

        // The host's sheet is still sliding away.
        property bool lingering: false

        anchors.fill: parent
        z: 15
        // qmllint disable type
        active: (App.sheets !== null && App.sheets.showing) || lingering
        // qmllint enable type
        source: active ? Qt.resolvedUrl("shared/controls/SheetHost.qml") : ""
        // qmllint disable type
        onLoaded: lingering = item.busy
        Connections {
            target: sheetHost.item
            function onBusyChanged() {
                sheetHost.lingering = sheetHost.item.busy;
            }
        }
        // qmllint enable type
    }
}
