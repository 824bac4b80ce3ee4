import QtQuick
import Corvane

// A round button showing one icon: the back arrow, app bar actions, header
// icons.
//   icon        the icon's name ("arrow_back", "refresh")
//   label       what it does: its accessible name and tool tip (required)
//   showToolTip show `label` on hover (default true)
//   color       the icon's colour (default: main text)
//   diameter    the round target (default 40); the icon is 24
//   clicked()   on a click, Enter, Space or a screen reader's press
// Plain items, no control templates: screens of the first frame may use it.
Item {
    id: button

    property string icon
    required property string label
    property bool showToolTip: true
    property color color: AppTheme.textPrimary
    property int diameter: 40

    signal clicked

    implicitWidth: diameter
    implicitHeight: diameter
    opacity: enabled ? 1.0 : 0.4

    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: trigger()
    Keys.onReturnPressed: trigger()
    Keys.onEnterPressed: trigger()
    Keys.onSpacePressed: trigger()

    function trigger() {
        if (button.enabled)
            button.clicked();
    }

    Rectangle {
        anchors.centerIn: parent
        width: button.diameter
        height: button.diameter
        radius: width / 2
        color: touch.pressed ? AppTheme.withOpacity(AppTheme.textPrimary, 0.16)
             : touch.containsMouse ? AppTheme.withOpacity(AppTheme.textPrimary, 0.08)
             : "transparent"
        border.width: button.activeFocus ? 2 : 0
        border.color: AppTheme.primary
    }

    Icon {
        anchors.centerIn: parent
        name: button.icon
        color: button.color
        size: 24
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        enabled: button.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: button.trigger()
    }

    // A tool tip after a moment of hovering, gone on leaving or pressing.
    property bool tipShown: false
    Timer {
        id: hoverDelay
        interval: 600
        onTriggered: button.tipShown = true
    }
    Connections {
        target: touch
        function onContainsMouseChanged() {
            button.tipShown = false;
            if (touch.containsMouse && button.showToolTip && button.label.length > 0)
                hoverDelay.restart();
            else
                hoverDelay.stop();
        }
        function onPressed() {
            hoverDelay.stop();
            button.tipShown = false;
        }
    }

    // The tip lies on the window's root item, so neither the bar it sits in
    // nor the page below clips or covers it.
    Loader {
        objectName: "iconButtonToolTip"
        active: button.tipShown && button.visible
        // The loaded tip reaches `button` around it: Qt 6.4's qmllint calls
        // that unqualified.
        // qmllint disable unqualified
        sourceComponent: Rectangle {
            parent: button.Window.contentItem
            z: 1000
            width: tipText.implicitWidth + 16
            height: tipText.implicitHeight + 10
            radius: 6
            color: AppTheme.surface
            border.width: AppTheme.hairlineWidth
            border.color: AppTheme.withOpacity(AppTheme.textPrimary, 0.2)
            Accessible.ignored: true

            Component.onCompleted: {
                var below = button.mapToItem(parent, button.width / 2, button.height + 6);
                x = Math.max(4, Math.min(below.x - width / 2, parent.width - width - 4));
                y = below.y + height + 4 > parent.height ? below.y - button.height - height - 12 : below.y;
            }

            Text {
                id: tipText
                objectName: "iconButtonToolTipText"
                anchors.centerIn: parent
                text: button.label
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize
            }
        }
        // qmllint enable unqualified
    }
}
