import QtQuick
import QtTest
import Corvane

Item {
    id: root
    width: 480
    height: 820

    Component {
        id: stackComponent
        PageStack {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "PageStack"
        when: windowShown

        property var stack: null

        function init() {
            stack = createTemporaryObject(stackComponent, root);
            verify(stack);
        }

        function entry(key, transition, location) {
            return {"key": key, "screen": "Missing" + key, "location": location || "/" + key,
                    "arguments": {}, "transition": transition || "plain", "pages": []};
        }

        function entries(keys, transition) {
            return keys.map(function (key) { return entry(key, transition); });
        }

        // The page items still alive, pages that are fading out included.
        function liveHosts() {
            var hosts = [];
            for (var i = 0; i < stack.children.length; ++i) {
                var child = stack.children[i];
                if (child.entry !== undefined)
                    hosts.push(child);
            }
            return hosts;
        }

        function keysOf(hosts) {
            return hosts.map(function (host) { return host.entry.key; }).join(",");
        }

        function settle() {
            tryCompare(stack, "busy", false, 3000);
            tryVerify(function () { return liveHosts().length === stack.depth; }, 3000,
                      "pages left behind: " + keysOf(liveHosts()));
        }

        function test_first_pages_appear_at_once() {
            stack.show(entries(["a", "b"]));
            verify(!stack.busy);
            compare(stack.depth, 2);
            compare(stack.currentItem.opacity, 1);
            verify(stack.currentItem.visible);
            verify(!stack.get(0).visible);
        }

        function test_push_fades_in_over_the_covered_page() {
            stack.show(entries(["a"]));
            settle();
            var bottom = stack.currentItem;
            stack.show(entries(["a", "b"]));
            compare(stack.depth, 2);
            compare(stack.currentItem.entry.key, "b");
            verify(stack.busy);
            verify(stack.currentItem.opacity < 1);
            // The covered page is drawn, fully, beneath the one coming in.
            verify(bottom.visible);
            compare(bottom.opacity, 1);
            settle();
            compare(stack.currentItem.opacity, 1);
            verify(stack.currentItem.visible);
            verify(!bottom.visible);
            compare(stack.get(0), bottom);
        }

        function test_pop_fades_the_top_page_out() {
            stack.show(entries(["a", "b", "c"]));
            settle();
            var bottom = stack.get(0);
            var top = stack.currentItem;
            stack.show(entries(["a"]));
            compare(stack.depth, 1);
            compare(stack.currentItem, bottom);
            verify(stack.busy);
            // The page between goes at once, the top one fades out over the
            // page that stays.
            tryVerify(function () { return liveHosts().length === 2; });
            verify(top.visible);
            verify(bottom.visible);
            settle();
            compare(keysOf(liveHosts()), "a");
            compare(bottom.opacity, 1);
        }

        function test_replace_keeps_the_old_page_beneath_until_the_new_one_is_in() {
            stack.show(entries(["a", "b"]));
            settle();
            var old = stack.currentItem;
            stack.show(entries(["c"]));
            compare(stack.depth, 1);
            compare(stack.currentItem.entry.key, "c");
            verify(stack.busy);
            verify(old.visible);
            settle();
            compare(keysOf(liveHosts()), "c");
        }

        function test_partial_change_pops_then_pushes() {
            stack.show(entries(["a", "b", "c"]));
            settle();
            var bottom = stack.get(0);
            stack.show(entries(["a", "d"]));
            compare(stack.depth, 2);
            compare(stack.get(0), bottom);
            compare(stack.currentItem.entry.key, "d");
            settle();
            compare(keysOf(liveHosts()), "a,d");
        }

        function test_a_change_during_a_transition_finishes_the_running_one() {
            stack.show(entries(["a"]));
            stack.show(entries(["a", "b"]));
            verify(stack.busy);
            var b = stack.currentItem;
            stack.show(entries(["a", "b", "c"]));
            compare(b.opacity, 1);
            compare(stack.depth, 3);
            stack.show(entries(["a"]));
            stack.show(entries(["x"]));
            settle();
            compare(keysOf(liveHosts()), "x");
            compare(stack.currentItem.opacity, 1);
            verify(stack.currentItem.visible);
        }

        function test_kept_pages_take_their_new_entry_without_a_transition() {
            stack.show([entry("a", "plain", "/a?x=1")]);
            settle();
            var page = stack.currentItem;
            stack.show([entry("a", "plain", "/a?x=2")]);
            verify(!stack.busy);
            compare(stack.currentItem, page);
            compare(page.entry.location, "/a?x=2");
        }

        function test_transition_kind_follows_the_page_data() {
            return [
                {tag: "plain", transition: "plain", durationIn: 300},
                {tag: "eased", transition: "eased", durationIn: 200}
            ];
        }

        function test_transition_kind_follows_the_page(data) {
            stack.show(entries(["a"]));
            settle();
            stack.show([entry("a"), entry("b", data.transition)]);
            compare(stack.transitionKind, data.transition);
            compare(stack.durationIn, data.durationIn);
            // Going back uses the leaving page's kind, always in 300 ms.
            settle();
            stack.show([entry("a")]);
            compare(stack.transitionKind, data.transition);
            compare(stack.durationBack, 300);
            settle();
        }

        // A tab's own page: kept alive, hidden, once it leaves the bottom.
        function keptEntry(key) {
            stack.keepPaths = ["/a", "/b"];
            var made = entry(key, "eased");
            made.path = "/" + key;
            return made;
        }

        function test_kept_page_comes_back_as_the_same_item() {
            stack.show([keptEntry("a")]);
            var a = stack.currentItem;
            stack.show([keptEntry("b")]);
            var b = stack.currentItem;
            tryCompare(stack, "busy", false, 3000);
            // Out of sight, but alive: not drawn, not on the stack.
            compare(stack.keptPage("/a"), a);
            verify(!a.visible);
            compare(stack.depth, 1);
            stack.show([keptEntry("a")]);
            compare(stack.currentItem, a);
            compare(stack.keptPage("/a"), null);
            verify(a.visible);
            tryCompare(stack, "busy", false, 3000);
            compare(a.opacity, 1);
            verify(!b.visible);
            compare(stack.keptPage("/b"), b);
            compare(keysOf(liveHosts()).split(",").sort().join(","), "a,b");
        }

        function test_kept_page_below_pushed_pages() {
            stack.show([keptEntry("a")]);
            var a = stack.currentItem;
            stack.show([keptEntry("a"), entry("p")]);
            tryCompare(stack, "busy", false, 3000);
            // Replaced from below: the pushed page goes, the tab page is kept.
            stack.show([keptEntry("b")]);
            tryCompare(stack, "busy", false, 3000);
            compare(stack.keptPage("/a"), a);
            compare(keysOf(liveHosts()).split(",").sort().join(","), "a,b");
            stack.show([keptEntry("a"), entry("q")]);
            compare(stack.get(0), a);
            compare(stack.currentItem.entry.key, "q");
            tryCompare(stack, "busy", false, 3000);
            verify(!a.visible);
            verify(stack.currentItem.visible);
        }

        function test_switching_back_during_the_fade() {
            stack.show([keptEntry("a")]);
            var a = stack.currentItem;
            stack.show([keptEntry("b")]);
            verify(stack.busy);
            // Back before the fade is over: the same page, whole and drawn.
            stack.show([keptEntry("a")]);
            compare(stack.currentItem, a);
            tryCompare(stack, "busy", false, 3000);
            verify(a.visible);
            compare(a.opacity, 1);
            verify(!stack.keptPage("/b").visible);
        }

        function test_pages_not_kept_still_go() {
            stack.show([entry("c")]);
            stack.show([keptEntry("b")]);
            settle();
            compare(keysOf(liveHosts()), "b");
            // A kept path above the bottom is an ordinary page.
            stack.show([keptEntry("b"), keptEntry("a")]);
            settle();
            stack.show([keptEntry("b")]);
            settle();
            compare(stack.keptPage("/a"), null);
            compare(keysOf(liveHosts()), "b");
        }

        function test_drop_kept_lets_the_hidden_pages_go() {
            stack.show([keptEntry("a")]);
            stack.show([keptEntry("b")]);
            tryCompare(stack, "busy", false, 3000);
            var b = stack.currentItem;
            stack.dropKept();
            compare(stack.keptPage("/a"), null);
            // The shown page stays.
            tryVerify(function () { return liveHosts().length === 1; });
            compare(liveHosts()[0], b);
            verify(b.visible);
        }

        function test_emptying_the_stack() {
            stack.show(entries(["a", "b"]));
            settle();
            stack.show([]);
            compare(stack.depth, 0);
            compare(stack.currentItem, null);
            settle();
            compare(liveHosts().length, 0);
        }
    }
}
