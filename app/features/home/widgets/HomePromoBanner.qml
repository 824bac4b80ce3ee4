import QtQuick
import Corvane

// The promo banner of the home screen: the current announcement with its
// picture (an announcement icon when there is none), title, two lines of
// body, the call to action and a close icon. Reports one impression once
// it is first drawn; the close icon hides it for as long as it lives.
//   ad, userId   from HomeViewModel
Item {
    id: banner

    property var ad: ({})
    property var userId

    readonly property bool dismissed: viewModel.dismissed

    implicitHeight: viewModel.dismissed ? 0 : card.height
    visible: !viewModel.dismissed

    PromoBannerViewModel {
        id: viewModel
        app: App
        ad: banner.ad
        userId: banner.userId
    }

    // The impression goes out with the banner's first frame.
    Connections {
        target: banner.Window.window
        enabled: banner.visible && !viewModel.impressionSent
        ignoreUnknownSignals: true
        function onFrameSwapped() {
            viewModel.shown();
        }
    }

    Rectangle {
        id: card
        objectName: "promoBanner"
        width: parent.width
        height: Math.max(44, content.implicitHeight) + 24
        radius: 14
        color: AppTheme.card
        border.width: AppTheme.hairlineWidth
        border.color: AppTheme.withOpacity(AppTheme.primary, 0.35)
        Accessible.role: Accessible.Grouping
        Accessible.name: titleText.text

        NetworkImage {
            id: picture
            objectName: "promoPicture"
            x: 12
            y: 12
            width: 44
            height: 44
            radius: 10
            url: banner.ad.imageUrl || ""
            fallbackIcon: "campaign"
        }

        Column {
            id: content
            anchors.left: picture.right
            anchors.leftMargin: 12
            anchors.right: close.left
            anchors.rightMargin: 4
            y: 12
            spacing: 2

            Text {
                id: titleText
                objectName: "promoTitle"
                width: parent.width
                visible: text.length > 0
                text: banner.ad.title || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                font.weight: Font.Bold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "promoBody"
                width: parent.width
                visible: text.length > 0
                text: banner.ad.body || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                id: cta
                objectName: "promoCta"
                visible: text.length > 0
                text: banner.ad.ctaText || ""
                textFormat: Text.PlainText
                color: AppTheme.primary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                font.weight: Font.DemiBold
                font.underline: ctaTouch.containsMouse || cta.activeFocus
                activeFocusOnTab: visible
                Accessible.role: Accessible.Link
                Accessible.name: text
                Accessible.onPressAction: viewModel.openLink()
                Keys.onReturnPressed: viewModel.openLink()
                Keys.onEnterPressed: viewModel.openLink()
                Keys.onSpacePressed: viewModel.openLink()

                MouseArea {
                    id: ctaTouch
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: viewModel.openLink()
                }
            }
        }

        IconButton {
            id: close
            objectName: "promoClose"
            anchors.right: parent.right
            anchors.rightMargin: 4
            y: 6
            icon: "close"
            label: qsTr("Close")
            color: AppTheme.textSecondary
            onClicked: viewModel.dismiss()
        }
    }
}
