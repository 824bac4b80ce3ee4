import QtQuick
import QtTest
import Corvane

Item {
    id: root
    width: 480
    height: 820

    property int actions: 0
    property int taps: 0

    Column {
        width: 400
        x: 40
        y: 40
        spacing: 24

        GradientButton {
            id: withAction
            text: "Connect"
            onClicked: root.actions += 1
        }
        GradientButton {
            id: withoutAction
            text: "Connect"
            enabled: false
            onClicked: root.actions += 1
        }
        GradientButton {
            id: loading
            text: "Connect"
            loading: true
            icon: "arrow_forward"
            onClicked: root.actions += 1
        }
        GlassCard {
            id: card
            width: 400
            height: 120
            tappable: true
            onClicked: root.taps += 1
            Text {
                text: "card"
            }
        }
    }

    TestCase {
        name: "SharedControls"
        when: windowShown

        function init() {
            root.actions = 0;
            root.taps = 0;
            waitForRendering(root);
        }

        function test_action_runs_on_release() {
            mousePress(withAction);
            tryCompare(withAction, "scale", 0.96);
            compare(root.actions, 0);
            mouseRelease(withAction);
            compare(root.actions, 1);
            tryCompare(withAction, "scale", 1.0);
            verify(Qt.colorEqual(findChild(withAction, "buttonSurface").startColor, AppTheme.primary));
        }

        function test_without_action_is_flat_and_inert() {
            var surface = findChild(withoutAction, "buttonSurface");
            verify(Qt.colorEqual(surface.startColor, AppTheme.muted));
            verify(Qt.colorEqual(surface.endColor, AppTheme.muted));
            compare(surface.shadowColor.a, 0);
            mousePress(withoutAction);
            // Not pressed, so the size it animates towards stays the full one.
            verify(!withoutAction.pressed);
            compare(withoutAction.scale, 1.0);
            mouseRelease(withoutAction);
            compare(root.actions, 0);
        }

        function test_loading_shows_only_the_ring() {
            verify(!findChild(loading, "buttonContent").visible);
            verify(findChild(loading, "buttonRing").visible);
            verify(!findChild(withAction, "buttonRing").visible);
            // The flag only changes the content: a release still runs the action.
            mouseClick(loading);
            compare(root.actions, 1);
        }

        function test_keyboard_and_screen_reader_press() {
            var before = root.actions;
            withAction.forceActiveFocus();
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Return);
            compare(root.actions, before + 2);
            compare(withAction.Accessible.role, Accessible.Button);
            compare(withAction.Accessible.name, "Connect");
            withoutAction.forceActiveFocus();
            keyClick(Qt.Key_Space);  // disabled: takes no focus, nothing runs
            compare(root.actions, before + 2);
            verify(!withoutAction.activeFocusOnTab);
            withoutAction.Accessible.pressAction();
            compare(root.actions, before + 2);
            var taps = root.taps;
            card.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(root.taps, taps + 1);
            compare(card.Accessible.role, Accessible.Button);
            card.tappable = false;
            card.forceActiveFocus();
            keyClick(Qt.Key_Return);
            mouseClick(card);
            compare(root.taps, taps + 1);
            compare(card.Accessible.role, Accessible.Grouping);
            card.tappable = true;
        }

        function test_card_tap() {
            mouseClick(card);
            compare(root.taps, 1);
        }
    }
}
