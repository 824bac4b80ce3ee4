import QtQuick
import Corvane

// The full-width main button: a diagonal primary-to-secondary gradient with a
// primary shadow, or flat and muted when disabled. Pressing shrinks it to
// 0.96. With `loading` a white ring replaces icon and caption; a release still
// emits clicked(), so callers disable the button while busy.
//
//   GradientButton { text: qsTr("Connect"); enabled: !busy; onClicked: ... }
//
// Plain Qt Quick on purpose: the onboarding screen shows it in the first
// frame, which must not load the Templates module.
Item {
    id: button

    property string text
    property bool loading: false
    // Icon font name shown before the caption; empty for none.
    property string icon: ""

    readonly property bool pressed: touch.pressed

    // On release over the button, Enter, Space or a screen reader's press.
    signal clicked()

    implicitHeight: AppTheme.buttonHeight
    implicitWidth: parent ? parent.width : 200
    width: parent ? parent.width : implicitWidth
    height: AppTheme.buttonHeight

    // Reachable with Tab, pressed with Enter or Space, and by screen readers.
    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: loading ? qsTr("Busy") : ""
    Accessible.onPressAction: trigger()
    Keys.onReturnPressed: trigger()
    Keys.onEnterPressed: trigger()
    Keys.onSpacePressed: trigger()

    function trigger() {
        if (button.enabled)
            button.clicked();
    }

    scale: touch.pressed ? 0.96 : 1.0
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
        startColor: button.enabled ? AppTheme.primary : AppTheme.muted
        endColor: button.enabled ? AppTheme.secondary : AppTheme.muted
        shadowColor: button.enabled ? AppTheme.withOpacity(AppTheme.primary, 0.3) : "transparent"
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
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: button.trigger()
    }
}
