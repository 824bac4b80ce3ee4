import QtQuick
import Corvane

// The full-width main button: a diagonal primary-to-secondary gradient with a
// primary shadow, or flat and muted without an action. Pressing shrinks it to
// 0.96. With `loading` a white ring replaces icon and caption; a release still
// runs the action, so callers pass no action while busy.
Item {
    id: button

    property string text
    property var action: null
    property bool loading: false
    property string icon: ""

    readonly property bool active: typeof action === "function"
    readonly property bool pressed: touch.pressed

    implicitHeight: AppTheme.buttonHeight
    implicitWidth: parent ? parent.width : 200
    width: parent ? parent.width : implicitWidth
    height: AppTheme.buttonHeight

    // Reachable with Tab, pressed with Enter or Space, and by screen readers.
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: trigger()
    Keys.onReturnPressed: trigger()
    Keys.onEnterPressed: trigger()
    Keys.onSpacePressed: trigger()

    function trigger() {
        // The action is a property holding a function, or null for none; the
        // linter of Qt 6.4 cannot tell that it is callable.
        // qmllint disable type
        if (button.active)
            button.action();
        // qmllint enable type
    }

    scale: touch.pressed && active ? 0.96 : 1.0
    Behavior on scale {
        NumberAnimation {
            duration: 100
            easing.type: Easing.OutQuad
        }
    }

    PaintedSurface {
        id: surface
        objectName: "buttonSurface"
        margin: 40
        x: -margin
        y: -margin
        width: button.width + 2 * margin
        height: button.height + 2 * margin
        radius: AppTheme.buttonRadius
        startColor: button.active ? AppTheme.primary : AppTheme.muted
        endColor: button.active ? AppTheme.secondary : AppTheme.muted
        shadowColor: button.active ? AppTheme.withOpacity(AppTheme.primary, 0.3) : "transparent"
        shadowBlur: 20
        shadowOffsetY: 6
    }

    Row {
        objectName: "buttonContent"
        anchors.centerIn: parent
        spacing: 10
        visible: !button.loading

        FallbackIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.icon.length > 0
            name: button.icon
            color: "white"
            size: 20
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: "white"
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.buttonFontSize
            font.weight: Font.DemiBold
        }
    }

    ProgressRing {
        objectName: "buttonRing"
        anchors.centerIn: parent
        visible: button.loading
        running: button.loading
        width: 22
        height: 22
        lineWidth: 2.5
        color: "white"
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: button.active
        cursorShape: button.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: button.trigger()
    }
}
