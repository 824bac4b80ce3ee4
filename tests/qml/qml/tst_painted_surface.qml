import QtQuick
import QtTest
import Corvane

Item {
    id: root
    width: 480
    height: 820

    // What shows where a surface draws nothing.
    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    PaintedSurface {
        id: plain
        x: 10
        y: 10
        width: 240
        height: 140
        margin: 20
        radius: 12
        startColor: "#ff0000"
        endColor: "#0000ff"
    }

    PaintedSurface {
        id: shadowed
        x: 10
        y: 200
        width: 240
        height: 140
        margin: 20
        radius: 12
        startColor: "#00ff00"
        shadowColor: Qt.rgba(0, 0, 0, 0.5)
        shadowBlur: 20
        shadowOffsetY: 6
    }

    PaintedSurface {
        id: bordered
        x: 10
        y: 400
        width: 200
        height: 100
        radius: 0
        startColor: "#000000"
        endColor: "#000000"
        borderColor: "#ffff00"
        borderWidth: 4
    }

    TestCase {
        name: "PaintedSurface"
        when: windowShown

        function isBackground(pixel) {
            return pixel.r > 0.95 && pixel.g > 0.95 && pixel.b > 0.95;
        }

        function test_diagonal_gradient_inside_the_margin() {
            var image = grabImage(plain);
            // Outside the shape nothing is drawn.
            verify(isBackground(image.pixel(5, 5)));
            // Top left is the start colour, bottom right the end colour, the
            // middle a mix of both.
            var start = image.pixel(26, 26);
            verify(start.r > 0.9 && start.b < 0.1, "top left " + start);
            var end = image.pixel(plain.width - 27, plain.height - 27);
            verify(end.b > 0.9 && end.r < 0.1, "bottom right " + end);
            var middle = image.pixel(plain.width / 2, plain.height / 2);
            verify(middle.r > 0.3 && middle.b > 0.3, "middle " + middle);
            // The rounded corner leaves the shape's very corner empty.
            verify(isBackground(image.pixel(20, 20)));
        }

        function test_end_colour_follows_the_start_until_set() {
            compare(shadowed.endColor, shadowed.startColor);
            var image = grabImage(shadowed);
            var inside = image.pixel(shadowed.width - 30, shadowed.height - 30);
            verify(inside.g > 0.9 && inside.r < 0.1, "inside " + inside);
        }

        function test_shadow_below_the_shape() {
            var withShadow = grabImage(shadowed);
            // Just below the shape, where the offset shadow falls.
            var below = withShadow.pixel(shadowed.width / 2, shadowed.height - 20 + 5);
            verify(below.r < 0.9 && below.g < 0.9, "shadow " + below);
            verify(isBackground(grabImage(plain).pixel(plain.width / 2, plain.height - 20 + 5)));
        }

        function test_border_inside_the_shape() {
            var image = grabImage(bordered);
            var edge = image.pixel(bordered.width / 2, 1);
            verify(edge.r > 0.9 && edge.g > 0.9 && edge.b < 0.1, "border " + edge);
            var inside = image.pixel(bordered.width / 2, bordered.height / 2);
            verify(inside.r < 0.1, "inside " + inside);
        }

        function test_resizing_repaints() {
            var surface = createTemporaryQmlObject(
                "import Corvane; PaintedSurface { x: 260; y: 150; width: 40; height: 40; "
                + "startColor: 'red' }", root);
            waitForRendering(surface);
            surface.width = 200;
            tryVerify(function () {
                var pixel = grabImage(surface).pixel(180, 20);
                return pixel.r > 0.9 && pixel.g < 0.1;
            });
        }

        function test_icons_draw_in_their_colour_data() {
            return [{tag: "filled", name: "shield", x: 12, y: 12},
                    {tag: "stroked", name: "home", x: 12, y: 20}];
        }

        function test_icons_draw_in_their_colour(data) {
            var icon = createTemporaryQmlObject(
                "import Corvane; FallbackIcon { x: 260; y: 400; size: 48; color: 'red' }", root);
            icon.name = data.name;
            compare(icon.width, 48);
            tryVerify(function () {
                var pixel = grabImage(icon).pixel(data.x * 2, data.y * 2);
                return pixel.r > 0.9 && pixel.g < 0.2;
            });
            icon.name = "no such icon";
            tryVerify(function () { return isBackground(grabImage(icon).pixel(data.x * 2, data.y * 2)); });
        }

        function test_changes_repaint() {
            var surface = createTemporaryQmlObject(
                "import Corvane; PaintedSurface { x: 260; y: 10; width: 100; height: 100; "
                + "startColor: 'red' }", root);
            waitForRendering(surface);
            surface.startColor = "#00ff00";
            tryVerify(function () {
                var pixel = grabImage(surface).pixel(50, 50);
                return pixel.g > 0.9 && pixel.r < 0.1;
            });
        }
    }
}
