import QtQuick
import Corvane

// An icon of the Material Icons font, addressed by its name ("shield",
// "content_copy"); the font's ligatures turn the name into the glyph. When
// the font is missing, the painted icon of the same name stands in.
// Decorative: a control that shows an icon carries the accessible name.
Item {
    id: icon

    property string name: ""
    property color color: AppTheme.textPrimary
    property int size: 24

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    readonly property string family: AppTheme.iconFontFamily
    readonly property bool fromFont: family.length > 0

    Text {
        id: glyph
        objectName: "iconGlyph"
        anchors.centerIn: parent
        visible: icon.fromFont
        text: icon.fromFont ? icon.name : ""
        textFormat: Text.PlainText
        color: icon.color
        font.family: icon.family
        font.pixelSize: icon.size
        renderType: Text.QtRendering
    }

    Loader {
        anchors.fill: parent
        active: !icon.fromFont
        // A loaded component reaching the id around it: Qt 6.4's qmllint
        // calls that unqualified.
        // qmllint disable unqualified
        sourceComponent: FallbackIcon {
            name: icon.name
            color: icon.color
        }
        // qmllint enable unqualified
    }
}
