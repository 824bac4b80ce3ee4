import QtQuick
import Corvane

// The window's one bottom sheet, above every page: the current sheet of
// App.sheets (SheetService). It loads the sheet's QML file and hands it a
// SheetContext as `sheet` (its arguments, close(result), dismiss()). Escape,
// a click outside or dragging the sheet down answers dismiss(). A sheet that
// follows another comes up once the first has slid away. Focus moves into
// the sheet when it opens and back to where it was when it closes.
//
// Main.qml loads this host only while a sheet is asked for (and while it
// slides away), so the first frame does not load the Templates module.
Item {
    id: host

    // App.sheets is a plain QObject to QML: the linter cannot see the
    // service's members.
    // qmllint disable type
    readonly property var service: App.sheets
    readonly property bool showing: service !== null && service.showing
    readonly property int serial: showing ? service.serial : 0
    // qmllint enable type

    // True while the sheet is on screen, its closing slide included.
    readonly property bool busy: sheet.visible

    property Item returnFocus: null
    // The serial of the sheet whose content is loaded.
    property int shownSerial: 0
    property SheetContext context: null

    function sync() {
        if (!host.showing || host.shownSerial !== host.serial) {
            // The next sheet, if any, loads once this one has gone.
            if (sheet.visible) {
                sheet.close();
                return;
            }
        }
        if (host.showing)
            host.openSheet();
    }

    function openSheet() {
        if (host.shownSerial !== host.serial)
            host.load();
        if (!sheet.visible)
            sheet.open();
        host.focusContent();
    }

    function load() {
        var previous = host.context;
        host.shownSerial = host.serial;
        // qmllint disable type
        host.context = contextComponent.createObject(host, {
            serial: host.serial,
            arguments: host.service.arguments
        });
        content.setSource(host.service.source, { sheet: host.context });
        // qmllint enable type
        if (previous)
            previous.destroy();
    }

    function unload() {
        content.source = "";
        if (host.context)
            host.context.destroy();
        host.context = null;
        host.shownSerial = 0;
    }

    function focusContent() {
        content.forceActiveFocus(Qt.PopupFocusReason);
    }

    function restoreFocus() {
        var target = host.returnFocus;
        host.returnFocus = null;
        if (target && target.visible)
            target.forceActiveFocus(Qt.PopupFocusReason);
    }

    // After every binding has taken the new sheet.
    onShowingChanged: syncLater.restart()
    onSerialChanged: syncLater.restart()

    Timer {
        id: syncLater
        interval: 0
        onTriggered: host.sync()
    }
    Timer {
        id: dismissBroken
        interval: 0
        onTriggered: {
            // qmllint disable type
            if (content.status === Loader.Error && host.showing
                    && host.service.serial === host.shownSerial)
                host.service.dismiss(host.shownSerial);
            // qmllint enable type
        }
    }
    Component.onCompleted: sync()
    Component.onDestruction: restoreFocus()

    Component {
        id: contextComponent
        SheetContext {
            serial: 0
            arguments: ({})
        }
    }

    BottomSheet {
        id: sheet
        objectName: "bottomSheet"

        // A content may name itself for screen readers with a `title`.
        // qmllint disable type
        title: content.item && content.item.title !== undefined ? String(content.item.title) : ""
        // qmllint enable type

        onAboutToShow: {
            if (host.returnFocus === null && host.Window.window)
                host.returnFocus = host.Window.window.activeFocusItem;
        }
        onOpened: host.focusContent()
        // Escape, a click outside or dragged down; a sheet that already
        // closed itself (or went with its screen) is left alone.
        onAboutToHide: {
            // qmllint disable type
            if (host.showing && host.service.serial === host.shownSerial)
                host.service.dismiss(host.shownSerial);
            // qmllint enable type
        }
        onClosed: {
            if (host.showing) {
                host.openSheet();
            } else {
                host.unload();
                host.restoreFocus();
            }
        }

        Loader {
            id: content
            objectName: "sheetContent"
            // As high as its content wants.
            width: parent.width
            focus: true
            // A content that cannot be loaded would leave an empty sheet and
            // a step waiting for it: it counts as dismissed (the engine has
            // printed why).
            // Answered from the event loop: the error comes while the host is
            // still being built.
            onStatusChanged: {
                if (status === Loader.Error)
                    dismissBroken.restart();
            }
        }
    }
}
