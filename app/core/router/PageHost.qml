import QtQuick
import Corvane

// One page of a PageStack: loads the screen its entry names and hands it the
// route's arguments (as `routeArguments`) and, for the shell, the pages of
// its nested stack (as `shellPages`).
Item {
    id: host

    property var entry: ({})

    readonly property string screen: entry && entry.screen ? entry.screen : ""

    ScreenDirectory {
        id: directory
    }

    Loader {
        id: loader
        anchors.fill: parent
        source: host.screen.length > 0 ? directory.url(host.screen) : ""
        onLoaded: host.pass()
    }

    onEntryChanged: pass()

    function pass() {
        var item = loader.item;
        if (!item || !entry)
            return;
        if ("routeArguments" in item)
            item.routeArguments = entry.arguments || {};
        if ("routeLocation" in item)
            item.routeLocation = entry.location || "";
        if ("shellPages" in item)
            item.shellPages = entry.pages || [];
    }
}
