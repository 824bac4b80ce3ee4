import QtQuick
import Corvane

// The round connect button of the home screen: a 200 wide disc with the
// state's icon, its caption below, a green halo while connected and a
// turning ring while a tap or the connection is under way. The whole disc
// takes the tap.
//   label, color, icon, glow, darkDisc, ring, acceptsTap   the look
//                 (HomeViewModel's button* properties)
//   clicked()     a tap, Enter, Space or a screen reader's press
// Plain items: the home screen shows it in the first frame.
Item {
    id: button

    property string label
    property color color: AppTheme.muted
    property string icon: "power"
    property bool glow: false
    property bool darkDisc: true
    property bool ring: false
    property bool acceptsTap: true

    signal clicked()

    function trigger() {
        if (button.acceptsTap)
            button.clicked();
    }

    readonly property int discSize: 200

    implicitWidth: 240
    implicitHeight: discArea.height + caption.implicitHeight + 16

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: trigger()
    Keys.onReturnPressed: trigger()
    Keys.onEnterPressed: trigger()
    Keys.onSpacePressed: trigger()

    Item {
        id: discArea
        anchors.horizontalCenter: parent.horizontalCenter
        width: button.discSize + 24
        height: button.discSize + 24

        PaintedSurface {
            objectName: "connectDisc"
            margin: 48
            x: 12 - margin
            y: 12 - margin
            width: button.discSize + 2 * margin
            height: button.discSize + 2 * margin
            radius: button.discSize / 2
            startColor: button.darkDisc ? AppTheme.card : button.color
            endColor: button.darkDisc ? AppTheme.surface : Qt.darker(button.color, 1.25)
            borderColor: button.darkDisc ? AppTheme.withOpacity(button.color, 0.6)
                                         : AppTheme.withOpacity("white", 0.25)
            borderWidth: button.activeFocus ? 4 : 2
            shadowColor: button.glow ? AppTheme.withOpacity(button.color, 0.55) : "transparent"
            shadowBlur: 36
        }

        Icon {
            objectName: "connectIcon"
            anchors.centerIn: parent
            // "power" is the power switch symbol, which the font names
            // power_settings_new ("power" draws a plug).
            name: button.icon === "power" ? "power_settings_new" : button.icon
            color: button.darkDisc ? button.color : "white"
            size: 72
        }

        // The ring is made the first time it turns: most starts never show it.
        Loader {
            objectName: "connectRing"
            anchors.fill: parent
            visible: button.ring
            active: button.ring || status === Loader.Ready
            // The loaded ring reaches `button` around it, which Qt 6.4's
            // linter calls unqualified.
            // qmllint disable unqualified
            sourceComponent: ProgressRing {
                running: button.ring
                color: button.color
                lineWidth: 3
            }
            // qmllint enable unqualified
        }

        // Round: the corners outside the disc do not take the tap.
        MouseArea {
            id: touch
            anchors.centerIn: parent
            width: button.discSize
            height: button.discSize
            cursorShape: button.acceptsTap ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: function (mouse) {
                var dx = mouse.x - width / 2;
                var dy = mouse.y - height / 2;
                if (dx * dx + dy * dy <= width * width / 4)
                    button.trigger();
            }
        }
    }

    Text {
        id: caption
        objectName: "connectLabel"
        anchors.top: discArea.bottom
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, button.width)
        text: button.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: button.darkDisc ? AppTheme.textSecondary : button.color
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.headingSize
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
}
