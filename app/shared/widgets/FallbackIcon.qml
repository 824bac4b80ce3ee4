import QtQuick

// A small set of line icons drawn in one colour, used where a picture is
// missing and for the icons of the shared controls. Unknown names draw nothing.
Canvas {
    id: icon

    property string name
    property color color: "white"
    property real size: 24

    implicitWidth: size
    implicitHeight: size

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        var ctx = getContext("2d");
        ctx.reset();
        var s = Math.min(width, height) / 24;
        ctx.scale(s, s);
        ctx.strokeStyle = color;
        ctx.fillStyle = color;
        ctx.lineWidth = 2;
        ctx.lineCap = "round";
        ctx.lineJoin = "round";
        ctx.beginPath();
        switch (name) {
        case "shield":
            ctx.moveTo(12, 2.5);
            ctx.lineTo(20, 5.5);
            ctx.lineTo(20, 11);
            ctx.bezierCurveTo(20, 16, 16.5, 19.5, 12, 21.5);
            ctx.bezierCurveTo(7.5, 19.5, 4, 16, 4, 11);
            ctx.lineTo(4, 5.5);
            ctx.closePath();
            ctx.fill();
            break;
        case "language":
            ctx.arc(12, 12, 9, 0, 2 * Math.PI);
            ctx.moveTo(3, 12);
            ctx.lineTo(21, 12);
            ctx.moveTo(12, 3);
            ctx.bezierCurveTo(7, 8, 7, 16, 12, 21);
            ctx.moveTo(12, 3);
            ctx.bezierCurveTo(17, 8, 17, 16, 12, 21);
            ctx.stroke();
            break;
        case "key":
            ctx.arc(7.5, 12, 4, 0, 2 * Math.PI);
            ctx.moveTo(11.5, 12);
            ctx.lineTo(21, 12);
            ctx.moveTo(18, 12);
            ctx.lineTo(18, 15.5);
            ctx.moveTo(15, 12);
            ctx.lineTo(15, 14.5);
            ctx.stroke();
            break;
        case "person":
            ctx.arc(12, 8, 4, 0, 2 * Math.PI);
            ctx.fill();
            ctx.beginPath();
            ctx.moveTo(4, 20.5);
            ctx.bezierCurveTo(4, 15.5, 8, 14, 12, 14);
            ctx.bezierCurveTo(16, 14, 20, 15.5, 20, 20.5);
            ctx.closePath();
            ctx.fill();
            break;
        case "lock":
            ctx.roundedRect(5, 10.5, 14, 10.5, 2, 2);
            ctx.fill();
            ctx.beginPath();
            ctx.moveTo(8, 10.5);
            ctx.lineTo(8, 7.5);
            ctx.bezierCurveTo(8, 2.5, 16, 2.5, 16, 7.5);
            ctx.lineTo(16, 10.5);
            ctx.stroke();
            break;
        case "block":
            ctx.arc(12, 12, 9, 0, 2 * Math.PI);
            ctx.moveTo(5.6, 5.6);
            ctx.lineTo(18.4, 18.4);
            ctx.stroke();
            break;
        case "arrow_forward":
            ctx.moveTo(4, 12);
            ctx.lineTo(20, 12);
            ctx.moveTo(13, 5);
            ctx.lineTo(20, 12);
            ctx.lineTo(13, 19);
            ctx.stroke();
            break;
        case "home":
            ctx.moveTo(3, 11);
            ctx.lineTo(12, 3.5);
            ctx.lineTo(21, 11);
            ctx.moveTo(5.5, 9.5);
            ctx.lineTo(5.5, 20);
            ctx.lineTo(18.5, 20);
            ctx.lineTo(18.5, 9.5);
            ctx.stroke();
            break;
        }
    }
}
