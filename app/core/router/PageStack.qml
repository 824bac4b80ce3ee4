import QtQuick
import QtQuick.Controls

// A StackView that follows a list of page entries instead of being pushed and
// popped by hand. Each entry is {key, screen, location, arguments,
// transition, pages}; `show(entries)` keeps the pages whose keys still match
// from the bottom, and pops, pushes or replaces the rest with the transition
// of the page that comes in (or goes out, when going back).
//
// Transitions: "plain" fades linearly in 300 ms and back in 300 ms; "eased"
// fades in 200 ms through an ease-out curve and back in 300 ms. The covered
// page stays alive and opaque beneath.
StackView {
    id: stack

    property string transitionKind: "plain"
    readonly property bool eased: transitionKind === "eased"
    // Keys of the pages on the stack, bottom first.
    property var keys: []

    readonly property int durationIn: eased ? 200 : 300
    readonly property int durationBack: 300

    function pageComponent() {
        return hostComponent;
    }

    function show(entries) {
        var common = 0;
        while (common < keys.length && common < entries.length
               && keys[common] === entries[common].key)
            ++common;
        // Pages that stay may still change (the shell's own stack).
        for (var i = 0; i < common; ++i) {
            var kept = stack.get(i, StackView.DontLoad);
            if (kept)
                kept.entry = entries[i];
        }
        var fresh = [];
        for (var j = common; j < entries.length; ++j)
            fresh.push(hostComponent, {"entry": entries[j]});

        var newKeys = entries.map(function (entry) { return entry.key; });
        if (common === keys.length && fresh.length > 0) {
            transitionKind = entries[entries.length - 1].transition;
            stack.push(fresh);
        } else if (fresh.length === 0) {
            if (common < keys.length) {
                var leaving = stack.get(stack.depth - 1, StackView.DontLoad);
                transitionKind = leaving && leaving.entry ? leaving.entry.transition : "plain";
                stack.pop(stack.get(common - 1, StackView.DontLoad));
            }
        } else if (common === 0) {
            transitionKind = entries[entries.length - 1].transition;
            stack.replace(null, fresh);
        } else {
            transitionKind = entries[entries.length - 1].transition;
            stack.pop(stack.get(common - 1, StackView.DontLoad), StackView.Immediate);
            stack.push(fresh);
        }
        keys = newKeys;
    }

    Component {
        id: hostComponent
        PageHost {}
    }

    pushEnter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: stack.durationIn
            easing.type: stack.eased ? Easing.OutCubic : Easing.Linear
        }
    }
    // The covered page stays where it is, fully drawn, until the new one is in.
    pushExit: Transition {
        PauseAnimation { duration: stack.durationIn }
    }
    popEnter: Transition {
        PauseAnimation { duration: stack.durationBack }
    }
    popExit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: stack.durationBack
            easing.type: stack.eased ? Easing.InCubic : Easing.Linear
        }
    }
    replaceEnter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: stack.durationIn
            easing.type: stack.eased ? Easing.OutCubic : Easing.Linear
        }
    }
    replaceExit: Transition {
        PauseAnimation { duration: stack.durationIn }
    }
}
