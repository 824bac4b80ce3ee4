import QtQuick
import Corvane

// The window's content: the router's stand-alone pages, with every run of
// shell pages inside the tab shell.
Rectangle {
    id: root

    color: AppTheme.background

    PageStack {
        id: rootStack
        objectName: "rootStack"
        anchors.fill: parent

        function sync() {
            show(App.router ? App.router.rootPages : []);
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

    SnackBarHost {
        objectName: "snackBarHost"
        anchors.fill: parent
        z: 10
    }
}
