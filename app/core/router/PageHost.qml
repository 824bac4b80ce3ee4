import QtQuick
import Corvane

// One page of a PageStack: loads the QML file its entry (a RoutePage) names
// and hands the screen the route's arguments (as `routeArguments`), its
// location (as `routeLocation`) and, for the shell, the pages of its nested
// stack (as `shellPages`).
Item {
    id: host

    property var entry: ({})

    readonly property url source: entry && entry.source ? entry.source : ""

    Loader {
        id: loader
        anchors.fill: parent
        source: host.source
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
