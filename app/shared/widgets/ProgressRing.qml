import QtQuick

// An indeterminate progress ring: a three-quarter arc that turns.
Item {
    id: ring

    property color color: "white"
    property real lineWidth: 2.5
    property bool running: true

    implicitWidth: 22
    implicitHeight: 22

    Canvas {
        id: arc
        anchors.fill: parent
        onPaint: {
            var ctx = getContext("2d");
            ctx.reset();
            var r = Math.min(width, height) / 2 - ring.lineWidth / 2;
            ctx.lineWidth = ring.lineWidth;
            ctx.lineCap = "round";
            ctx.strokeStyle = ring.color;
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, r, 0, 1.5 * Math.PI);
            ctx.stroke();
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: ring.running && ring.visible
        }
    }
}
