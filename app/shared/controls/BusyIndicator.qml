import QtQuick
import QtQuick.Templates as T
import Corvane

// The kit's spinner: the turning progress ring, in the primary colour.
//   running   turns and shows (default true); hidden when false
//   color     the ring's colour (default: primary)
//   label     what screen readers announce (default "Loading")
T.BusyIndicator {
    id: control

    property color color: AppTheme.primary
    property string label: qsTr("Loading")

    implicitWidth: 32
    implicitHeight: 32
    visible: running

    Accessible.role: Accessible.ProgressBar
    Accessible.name: label

    contentItem: ProgressRing {
        color: control.color
        lineWidth: Math.max(2.5, control.width / 12)
        running: control.running && control.visible
    }
}
