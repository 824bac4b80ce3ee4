import QtQuick
import Corvane

// The neutral page shown while the session and the onboarding flag are read
// from the store: the background and the logo, nothing to act on. It has no
// route of its own; the first real page replaces it once both are known.
Rectangle {
    id: page

    property string routeLocation: ""
    property var routeArguments: ({})

    objectName: "startScreen"
    color: AppTheme.background

    Item {
        anchors.centerIn: parent
        width: 96
        height: 96

        Accessible.role: Accessible.Graphic
        Accessible.name: App.title

        PaintedSurface {
            margin: 56
            x: -margin
            y: -margin
            width: 96 + 2 * margin
            height: 96 + 2 * margin
            radius: 48
            startColor: AppTheme.primary
            endColor: AppTheme.secondary
            shadowColor: AppTheme.withOpacity(AppTheme.primary, 0.35)
            shadowBlur: 40
            shadowSpread: 4
        }
        FallbackIcon {
            anchors.centerIn: parent
            name: "shield"
            color: "white"
            size: 44
        }
    }
}
