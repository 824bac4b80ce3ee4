import QtQuick

// A stack of pages that follows a list of page entries instead of being
// pushed and popped by hand. Each entry is {key, screen, location, arguments,
// transition, pages}; `show(entries)` keeps the pages whose keys still match
// from the bottom, and pops, pushes or replaces the rest with the transition
// of the page that comes in (or goes out, when going back).
//
// A bottom page whose path is one of `keepPaths` (the shell's tabs) is not
// destroyed when it leaves the stack: it stays alive, hidden (invisible, so
// out of the drawing, the keyboard's focus chain and the accessibility
// tree), and comes back as the same item the next time its path is shown at
// the bottom, so switching tabs builds no page. dropKept() lets the hidden
// ones go.
//
// Transitions: "plain" fades linearly in 300 ms and back in 300 ms; "eased"
// fades in 200 ms through an ease-out curve and back in 300 ms. The covered
// page stays alive and opaque beneath. The first pages of an empty stack
// appear at once. While a transition runs the stack is `busy` and takes no
// input.
//
// Written on plain Qt Quick items: the control templates' StackView would
// load a whole plugin at start for what this does.
Item {
    id: stack

    property string transitionKind: "plain"
    readonly property bool eased: transitionKind === "eased"
    readonly property int durationIn: eased ? 200 : 300
    readonly property int durationBack: 300

    readonly property int depth: pages.length
    readonly property Item currentItem: pages.length > 0 ? pages[pages.length - 1] : null
    readonly property bool busy: fade.running

    // The page items, bottom first.
    property var pages: []
    // What is left to do once the running fade ends.
    property var pendingCleanup: null
    // Paths whose page, at the bottom of the stack, is kept (see above).
    property var keepPaths: []
    // Hidden kept pages by their entry's path.
    property var keptPages: ({})
    // The pages that were shown at the bottom with a kept path.
    property var keepable: []

    function get(index) {
        return index >= 0 && index < pages.length ? pages[index] : null;
    }

    // The hidden kept page of a path, or null.
    function keptPage(path) {
        return keptPages[path] || null;
    }

    // Destroys the hidden kept pages (a new session must not see them).
    function dropKept() {
        var hidden = keptPages;
        keptPages = ({});
        for (var path in hidden) {
            forget(hidden[path]);
            hidden[path].destroy();
        }
    }

    // Lets every page go at once, without a transition: the next show()
    // starts on an empty stack, whose pages are simply there.
    function clear() {
        settle();
        var old = pages;
        pages = [];
        for (var i = 0; i < old.length; ++i) {
            forget(old[i]);
            old[i].destroy();
        }
        dropKept();
    }

    function forget(page) {
        var at = keepable.indexOf(page);
        if (at >= 0)
            keepable.splice(at, 1);
    }

    // A page leaving the stack: a kept one is parked hidden, others go.
    function release(page) {
        if (!page || pages.indexOf(page) >= 0)
            return;
        var path = page.entry ? page.entry.path : "";
        if (keepable.indexOf(page) >= 0 && path && !keptPages[path]) {
            page.visible = false;
            page.opacity = 1;
            keptPages[path] = page;
            return;
        }
        forget(page);
        page.destroy();
    }

    // The page of the entry coming in at index: the kept page of its path
    // when it comes in at the bottom.
    function obtain(entry, index) {
        var keep = index === 0 && entry && keepPaths.indexOf(entry.path) >= 0;
        var page = keep ? keptPages[entry.path] : null;
        if (page) {
            delete keptPages[entry.path];
            page.entry = entry;
            return page;
        }
        page = hostComponent.createObject(stack, {"entry": entry});
        if (keep)
            keepable.push(page);
        return page;
    }

    function show(entries) {
        settle();
        var keys = pages.map(function (page) { return page.entry.key; });
        var common = 0;
        while (common < keys.length && common < entries.length
               && keys[common] === entries[common].key)
            ++common;
        // Pages that stay may still change (the shell's own stack).
        for (var i = 0; i < common; ++i)
            pages[i].entry = entries[i];

        if (common === keys.length && common === entries.length)
            return;
        if (common === entries.length) {
            // Back: the top page fades out over the one that stays.
            var leaving = pages[pages.length - 1];
            transitionKind = leaving.entry ? leaving.entry.transition || "plain" : "plain";
            var dropped = pages.slice(common);
            pages = pages.slice(0, common);
            revealTop();
            for (var d = 0; d < dropped.length - 1; ++d)
                release(dropped[d]);
            run(leaving, 1, 0, stack.durationBack,
                stack.eased ? Easing.InCubic : Easing.Linear,
                function () { release(leaving); });
            return;
        }

        transitionKind = entries[entries.length - 1].transition || "plain";
        var covered = [];
        var kept = pages.slice(0, common);
        if (common > 0 || keys.length === 0) {
            // Pages above the common ones go at once; the new ones come in
            // over what stays.
            var above = pages.slice(common);
            pages = pages.slice(0, common);
            for (var p = 0; p < above.length; ++p)
                release(above[p]);
        } else {
            // A replacement: the old pages stay drawn beneath until the new
            // one is in.
            covered = pages.slice();
        }
        for (var j = common; j < entries.length; ++j)
            kept.push(obtain(entries[j], j));
        pages = kept;
        var entering = pages[pages.length - 1];
        revealTop();
        if (covered.length === 0 && common === 0) {
            // The first pages of an empty stack are simply there.
            return;
        }
        if (covered.length > 0)
            covered[covered.length - 1].visible = true;
        if (common > 0)
            pages[common - 1].visible = true;
        run(entering, 0, 1, stack.durationIn,
            stack.eased ? Easing.OutCubic : Easing.Linear,
            function () {
                for (var c = 0; c < covered.length; ++c)
                    release(covered[c]);
            });
    }

    // Only the top page is drawn once the stack is at rest.
    function revealTop() {
        for (var i = 0; i < pages.length; ++i)
            pages[i].visible = i === pages.length - 1;
    }

    function run(target, from, to, duration, easingType, cleanup) {
        pendingCleanup = cleanup;
        target.opacity = from;
        fade.target = target;
        fade.from = from;
        fade.to = to;
        fade.duration = duration;
        fade.easing.type = easingType;
        fade.start();
    }

    // Ends a running fade at once, as if it had run to its end.
    function settle() {
        if (fade.running) {
            fade.stop();
            if (fade.target)
                fade.target.opacity = fade.to;
        }
        var cleanup = pendingCleanup;
        pendingCleanup = null;
        if (cleanup)
            cleanup();
        revealTop();
    }

    NumberAnimation {
        id: fade
        property: "opacity"
        onFinished: stack.settle()
    }

    Component {
        id: hostComponent
        PageHost {
            anchors.fill: parent
        }
    }

    // Holds input back while a page moves in or out. It is no control:
    // screen readers pass it by.
    MouseArea {
        anchors.fill: parent
        z: 2
        visible: stack.busy
        Accessible.ignored: true
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: function (wheel) { wheel.accepted = true; }
    }
}
