import QtQuick
import Corvane

// The card most screens are built from: radius 18, a hairline border and 20
// of padding; highlighted cards take a faint primary-to-secondary gradient.
// Content goes inside as children. A card with `tappable` set is a button:
// it emits clicked() on a tap, Enter, Space or a screen reader's press.
Item {
    id: card

    property bool highlighted: false
    property bool tappable: false
    default property alias content: body.data

    signal clicked()

    // A card that can be tapped is a button for the keyboard and screen
    // readers too; its name is the card's accessible name, set by the screen.
    activeFocusOnTab: tappable && enabled
    Accessible.role: tappable ? Accessible.Button : Accessible.Grouping
    Accessible.onPressAction: trigger()
    Keys.onReturnPressed: trigger()
    Keys.onEnterPressed: trigger()
    Keys.onSpacePressed: trigger()

    function trigger() {
        if (card.tappable && card.enabled)
            card.clicked();
    }

    implicitWidth: body.childrenRect.width + 2 * AppTheme.cardPadding
    implicitHeight: body.childrenRect.height + 2 * AppTheme.cardPadding

    // A flat card, as most are, is a plain rounded rectangle that the scene
    // graph draws straight into the window; only a highlighted card's
    // diagonal tint needs a painted surface, made when it is first needed.
    Rectangle {
        anchors.fill: parent
        visible: !card.highlighted
        radius: AppTheme.cardRadius
        color: AppTheme.card
        border.color: AppTheme.hairline
        border.width: AppTheme.hairlineWidth
    }
    Loader {
        anchors.fill: parent
        visible: card.highlighted
        active: card.highlighted || status === Loader.Ready
        sourceComponent: PaintedSurface {
            radius: AppTheme.cardRadius
            startColor: AppTheme.withOpacity(AppTheme.primary, 0.1)
            endColor: AppTheme.withOpacity(AppTheme.secondary, 0.1)
            borderColor: AppTheme.hairline
            borderWidth: AppTheme.hairlineWidth
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: card.tappable
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: card.trigger()
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.margins: AppTheme.cardPadding
    }
}
