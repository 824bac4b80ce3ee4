import QtQuick
import Corvane

// The bar at the top of a page: the title centred (17, semi-bold), an
// optional back arrow on the left and optional actions on the right.
//   title       the page's headline; screen readers get it as a heading
//   titleImage  an optional brand picture before the title
//               ("assets/brand/icons/ic_subscription.png")
//   titleIcon   the icon that stands in for that picture when it is missing
//   showBack    the back arrow (default true)
//   actions     (default property) items on the right, usually IconButtons
//   backRequested(request)  emitted before going back; a handler that sets
//               `request.accepted = true` does the going itself, otherwise
//               the router goes back (pops, or goes to "/home" when nothing
//               is below)
// Back: the arrow by click, Enter, Space or a screen reader's press, and
// Alt+Left while the bar is shown. Escape stays with dialogs and menus.
Rectangle {
    id: bar

    property string title
    property string titleImage: ""
    property string titleIcon: ""
    property bool showBack: true
    default property alias actions: trailing.data

    signal backRequested(var request)

    function goBack() {
        var request = {accepted: false};
        bar.backRequested(request);
        if (request.accepted)
            return;
        // App.router is a plain QObject to QML (the router is not a QML
        // type), so the linter cannot see its methods.
        // qmllint disable type
        if (App.router)
            App.router.back();
        // qmllint enable type
    }

    implicitWidth: 480
    implicitHeight: 56
    color: AppTheme.background

    IconButton {
        id: back
        objectName: "appBarBack"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.showBack
        icon: "arrow_back"
        label: qsTr("Back")
        showToolTip: false
        onClicked: bar.goBack()
    }

    Shortcut {
        sequences: ["Alt+Left", "Back"]
        enabled: bar.showBack && bar.visible && bar.enabled
        onActivated: bar.goBack()
    }

    // Centred on the bar, and kept clear of whichever side is wider.
    readonly property real sideWidth: Math.max(back.visible ? back.width + 8 : 0,
                                               trailing.width > 0 ? trailing.width + 8 : 0)

    Row {
        id: heading
        anchors.centerIn: parent
        spacing: 8

        readonly property real maxWidth: Math.max(0, bar.width - 2 * bar.sideWidth - 16)

        BrandImage {
            id: picture
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.titleImage.length > 0 || bar.titleIcon.length > 0
            name: bar.titleImage
            icon: bar.titleIcon
            size: 24
        }

        Text {
            objectName: "appBarTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth,
                            heading.maxWidth - (picture.visible ? picture.width + heading.spacing : 0))
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.appBarTitleSize
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
    }
}
