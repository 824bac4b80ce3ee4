import QtQuick
import QtQuick.Templates as T
import Corvane

// A popup menu of PopupMenuItem entries (text, optional icon, optional red
// destructive entry), drawn like a card. Arrow keys move, Enter or Space
// activates, Escape closes; focus then goes back to where it was.
//
//   PopupMenu {
//       id: menu
//       PopupMenuItem { text: qsTr("Rename"); icon.name: "edit"; onTriggered: ... }
//       PopupMenuItem { text: qsTr("Delete"); icon.name: "delete"; destructive: true; ... }
//   }
//   IconButton { onClicked: menu.openAt(this); Keys.onPressed: (event) => menu.openFromKey(event, this) }
T.Menu {
    id: menu

    // The item that had the focus before the menu took it.
    property Item returnFocus: null

    // Opens below `owner` (or at `x`, `y` inside it). From the keyboard the
    // first entry is selected, so arrows and Enter work at once.
    function openAt(owner, x, y, fromKeyboard) {
        var px = x === undefined ? 0 : x;
        var py = y === undefined ? (owner ? owner.height : 0) : y;
        menu.popup(owner, px, py);
        if (fromKeyboard)
            menu.currentIndex = 0;
    }

    // For an owner's Keys.onPressed: the context-menu key and Shift+F10 open
    // the menu below the owner, as desktop programs do.
    function openFromKey(event, owner) {
        var menuKey = event.key === Qt.Key_Menu
                || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier));
        if (!menuKey)
            return false;
        event.accepted = true;
        menu.openAt(owner, 0, owner.height, true);
        return true;
    }

    // As wide as the widest entry (measured when the menu opens).
    property real widestEntry: 0
    implicitWidth: Math.max(200, widestEntry + leftPadding + rightPadding)
    implicitHeight: contentHeight + topPadding + bottomPadding
    padding: 6
    margins: 8
    modal: false
    dim: false
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    onAboutToShow: {
        var widest = 0;
        for (var i = 0; i < menu.count; ++i) {
            var entry = menu.itemAt(i);
            if (entry)
                widest = Math.max(widest, entry.implicitWidth);
        }
        menu.widestEntry = widest;
        if (menu.returnFocus === null && menu.parent && menu.parent.Window.window)
            menu.returnFocus = menu.parent.Window.window.activeFocusItem;
    }
    onClosed: {
        var target = menu.returnFocus;
        menu.returnFocus = null;
        if (target && target.visible)
            target.forceActiveFocus(Qt.PopupFocusReason);
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 80 }
    }

    delegate: PopupMenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        // Scrolls only when the window is too short for every entry.
        interactive: contentHeight > height
        clip: true
        currentIndex: menu.currentIndex
        // The menu is announced as a popup menu (a popup is no item, so its
        // list carries the name); screens name it after what it acts on
        // ("Key actions").
        Accessible.role: Accessible.PopupMenu
        Accessible.name: menu.title
    }

    background: Rectangle {
        implicitWidth: 200
        color: AppTheme.card
        radius: 14
        border.width: AppTheme.hairlineWidth
        border.color: AppTheme.hairline
    }
}
