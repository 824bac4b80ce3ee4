import QtQuick
import Corvane

// A region's flag, from the region code as the service sends it ("de",
// "DE", "de-fra": the part before the first "-" names the country).
//   code   the region code; any text is safe, it never becomes a path
//   size   the square the flag takes (default 32); the 4:3 flag fits inside
//   shown  read-only: "picture", "emoji" or "globe"
// The bundled SVG flag when there is one; otherwise, or when it cannot be
// drawn, the flag emoji of the two letters; a globe icon when the code names
// no country. Decorative: the row that shows it names the region.
Item {
    id: flag

    property string code
    property int size: 32

    readonly property string countryCode: PictureSources.countryCode(code)
    readonly property string picture: PictureSources.flagPicture(code)
    readonly property string shown: countryCode.length === 0 ? "globe"
        : picture.length > 0 && image.status !== Image.Error ? "picture"
        : "emoji"

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Image {
        id: image
        objectName: "flagPicture"
        anchors.centerIn: parent
        width: flag.width
        height: flag.height
        visible: flag.shown === "picture"
        source: flag.picture
        // Rendered at the size it is shown at, never at the SVG's own (a
        // zero would mean that).
        sourceSize.width: Math.max(1, flag.width)
        sourceSize.height: Math.max(1, flag.height * 3 / 4)
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        smooth: true
    }

    Text {
        objectName: "flagEmoji"
        anchors.centerIn: parent
        visible: flag.shown === "emoji"
        text: visible ? PictureSources.flagEmoji(flag.code) : ""
        textFormat: Text.PlainText
        color: AppTheme.textPrimary
        font.pixelSize: Math.round(flag.size * 0.75)
    }

    Icon {
        objectName: "flagGlobe"
        anchors.centerIn: parent
        visible: flag.shown === "globe"
        name: "language"
        color: AppTheme.textSecondary
        size: Math.round(flag.size * 0.8)
    }
}
