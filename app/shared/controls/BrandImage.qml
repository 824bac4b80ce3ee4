import QtQuick
import Corvane

// A picture of the application's own ("assets/brand/icons/ic_bell.png", in
// the data folder beside the library), or its icon when the file is not
// there or cannot be drawn.
//   name    the picture's path under the data folder
//   icon    the icon name that stands in for it
//   color   the icon's colour (default: main text)
//   size    the square it takes (default 24)
//   shown   read-only: "picture" or "icon"
// A missing file is expected (the pictures are optional): it is never handed
// to the image loader, so it costs no request and no warning in the log.
Item {
    id: brand

    property string name
    property string icon
    property color color: AppTheme.textPrimary
    property int size: 24

    readonly property string file: name.length > 0 ? App.assetUrl(name) : ""
    readonly property string shown: file.length > 0 && image.status !== Image.Error
        ? "picture" : "icon"

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Image {
        id: image
        objectName: "brandPicture"
        anchors.fill: parent
        visible: brand.shown === "picture"
        source: brand.file
        // Never zero: that would decode the picture at its own size.
        sourceSize.width: Math.max(1, brand.width)
        sourceSize.height: Math.max(1, brand.height)
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        smooth: true
    }

    Icon {
        objectName: "brandIcon"
        anchors.centerIn: parent
        visible: brand.shown === "icon"
        name: brand.icon
        color: brand.color
        size: brand.size
    }
}
