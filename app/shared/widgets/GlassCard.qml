import QtQuick
import Corvane

// The card most screens are built from: radius 18, a hairline border and 20
// of padding; highlighted cards take a faint primary-to-secondary gradient.
// Content goes inside as children; `tapped` is optional.
Item {
    id: card

    property bool highlighted: false
    property var tapped: null
    default property alias content: body.data

    implicitWidth: body.childrenRect.width + 2 * AppTheme.cardPadding
    implicitHeight: body.childrenRect.height + 2 * AppTheme.cardPadding

    PaintedSurface {
        anchors.fill: parent
        radius: AppTheme.cardRadius
        startColor: card.highlighted ? AppTheme.withOpacity(AppTheme.primary, 0.1) : AppTheme.card
        endColor: card.highlighted ? AppTheme.withOpacity(AppTheme.secondary, 0.1) : AppTheme.card
        borderColor: AppTheme.hairline
        borderWidth: AppTheme.hairlineWidth
    }

    MouseArea {
        anchors.fill: parent
        enabled: typeof card.tapped === "function"
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        // The action is a property holding a function, or null for none; the
        // linter of Qt 6.4 cannot tell that it is callable.
        // qmllint disable type
        onClicked: card.tapped()
        // qmllint enable type
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.margins: AppTheme.cardPadding
    }
}
