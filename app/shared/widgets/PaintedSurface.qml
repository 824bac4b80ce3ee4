import QtQuick

// A rounded rectangle filled with a diagonal two-colour gradient (top left to
// bottom right) or a flat colour, with an optional soft shadow. The canvas is
// larger than the shape by `margin` on every side so the shadow has room.
Canvas {
    id: surface

    property color startColor: "transparent"
    property color endColor: startColor
    property real radius: 0
    property real margin: 0
    property color shadowColor: "transparent"
    property real shadowBlur: 0
    property real shadowSpread: 0
    property real shadowOffsetX: 0
    property real shadowOffsetY: 0
    property color borderColor: "transparent"
    property real borderWidth: 0

    onStartColorChanged: requestPaint()
    onEndColorChanged: requestPaint()
    onRadiusChanged: requestPaint()
    onShadowColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onBorderColorChanged: requestPaint()

    onPaint: {
        var ctx = getContext("2d");
        ctx.reset();
        var x = margin, y = margin;
        var w = width - 2 * margin, h = height - 2 * margin;
        if (w <= 0 || h <= 0)
            return;
        var r = Math.min(radius, w / 2, h / 2);
        if (shadowColor.a > 0 && shadowBlur > 0) {
            // A soft shadow from stacked, growing shapes: where they all
            // overlap it is as strong as shadowColor, fading out linearly over
            // the blur width. (The canvas' own shadow blur costs seconds on a
            // software renderer.)
            var layers = 12;
            ctx.fillStyle = Qt.rgba(shadowColor.r, shadowColor.g, shadowColor.b,
                                    Math.min(1, 1.6 * shadowColor.a / layers));
            for (var i = 0; i < layers; ++i) {
                var grow = shadowSpread + shadowBlur * ((i + 0.5) / layers - 0.5);
                ctx.beginPath();
                ctx.roundedRect(x - grow + shadowOffsetX, y - grow + shadowOffsetY,
                                w + 2 * grow, h + 2 * grow, Math.max(0, r + grow),
                                Math.max(0, r + grow));
                ctx.fill();
            }
        }
        var gradient = ctx.createLinearGradient(x, y, x + w, y + h);
        gradient.addColorStop(0, startColor);
        gradient.addColorStop(1, endColor);
        ctx.fillStyle = gradient;
        ctx.beginPath();
        ctx.roundedRect(x, y, w, h, r, r);
        ctx.fill();
        if (borderWidth > 0 && borderColor.a > 0) {
            ctx.lineWidth = borderWidth;
            ctx.strokeStyle = borderColor;
            ctx.beginPath();
            ctx.roundedRect(x + borderWidth / 2, y + borderWidth / 2, w - borderWidth,
                            h - borderWidth, r, r);
            ctx.stroke();
        }
    }
}
