import QtQuick
import Corvane

// The home screen's scroll bar, loaded once the first frame is out (it is
// built on the Templates module, which the first frame does not load):
// the kit's bar, following a Flickable it is not attached to.
//   flickable   the view it scrolls
AppScrollBar {
    id: bar

    property Flickable flickable: null

    orientation: Qt.Vertical
    size: flickable ? flickable.visibleArea.heightRatio : 1
    position: flickable ? flickable.visibleArea.yPosition : 0
    active: flickable ? flickable.moving : false
    onPositionChanged: {
        if (pressed && flickable)
            flickable.contentY = position * flickable.contentHeight;
    }
}
