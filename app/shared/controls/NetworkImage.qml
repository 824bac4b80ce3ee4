import QtQuick
import Corvane

// A picture from the network, such as a news or banner picture the service
// names.
//   url            the address as the service sent it; only http and https
//                  with a host are loaded, anything else makes no request
//                  and counts as failed
//   fallbackIcon   icon shown on a tile when there is no picture ("" shows
//                  nothing, so the caller can leave the space out)
//   fillMode       as Image's (default: crop to fill)
//   radius         corners of the placeholder and of the fallback tile
//   maxDecodeSize  the largest width or height a picture is decoded at
//                  (default 1024); the item's own size bounds it first
//   ready, loading, failed   read-only: the picture is shown / on its way /
//                  refused, missing or broken
// Loads in the background; a placeholder pulses meanwhile. Decorative: the
// text beside it carries the meaning.
Item {
    id: root

    property string url
    property string fallbackIcon: ""
    property int fillMode: Image.PreserveAspectCrop
    property real radius: 0
    property int maxDecodeSize: 1024

    readonly property string source: PictureSources.networkImage(url)
    readonly property bool ready: image.status === Image.Ready
    readonly property bool loading: !failed && !ready
    readonly property bool failed: source.length === 0 || image.status === Image.Error

    // Decoded no larger than shown: a huge picture never sits in memory at
    // full size. Nothing is requested before the item has a size, so a
    // layout pass does not cost a second download.
    readonly property int decodeWidth: Math.min(Math.ceil(width), maxDecodeSize)
    readonly property int decodeHeight: Math.min(Math.ceil(height), maxDecodeSize)

    implicitWidth: 44
    implicitHeight: 44
    Accessible.ignored: true

    Rectangle {
        objectName: "networkImagePlaceholder"
        anchors.fill: parent
        radius: root.radius
        color: AppTheme.card
        visible: root.loading

        SequentialAnimation on opacity {
            running: root.loading && root.visible
            loops: Animation.Infinite
            NumberAnimation { from: 1.0; to: 0.5; duration: 700; easing.type: Easing.InOutQuad }
            NumberAnimation { from: 0.5; to: 1.0; duration: 700; easing.type: Easing.InOutQuad }
        }
    }

    Image {
        id: image
        objectName: "networkImagePicture"
        anchors.fill: parent
        visible: root.ready
        source: root.decodeWidth > 0 && root.decodeHeight > 0 ? root.source : ""
        sourceSize.width: root.decodeWidth
        sourceSize.height: root.decodeHeight
        fillMode: root.fillMode
        asynchronous: true
        clip: root.fillMode === Image.PreserveAspectCrop
        smooth: true
    }

    Rectangle {
        objectName: "networkImageFallback"
        anchors.fill: parent
        radius: root.radius
        color: AppTheme.card
        visible: root.failed && root.fallbackIcon.length > 0

        Icon {
            anchors.centerIn: parent
            name: root.fallbackIcon
            color: AppTheme.textSecondary
            size: Math.max(16, Math.round(Math.min(root.width, root.height) * 0.5))
        }
    }
}
