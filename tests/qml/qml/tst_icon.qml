import QtQuick
import QtTest
import Corvane

Item {
    id: root
    width: 200
    height: 200

    Row {
        Icon { id: shield; name: "shield"; size: 32 }
        Icon { id: copy; name: "content_copy"; size: 24; color: "red" }
    }

    TestCase {
        name: "Icon"
        when: windowShown

        // The font turns a name into one glyph: a square about the size, not
        // a word of letters.
        function test_names_become_glyphs_data() {
            return [{tag: "shield", item: shield}, {tag: "content_copy", item: copy}];
        }

        function test_names_become_glyphs(data) {
            verify(AppTheme.iconFontFamily.length > 0, "the icon font is bundled");
            var glyph = findChild(data.item, "iconGlyph");
            verify(glyph.visible);
            verify(glyph.contentWidth > 0);
            verify(glyph.contentWidth <= data.item.size * 1.25,
                   "one glyph, not letters: " + glyph.contentWidth);
        }

        function test_draws_in_its_colour() {
            var picture = grabImage(copy);
            var red = 0;
            for (var x = 0; x < picture.width; ++x)
                for (var y = 0; y < picture.height; ++y)
                    if (Qt.colorEqual(picture.pixel(x, y), "red"))
                        ++red;
            verify(red > 10, "red pixels: " + red);
        }
    }
}
