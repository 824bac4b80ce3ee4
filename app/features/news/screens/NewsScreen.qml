import QtQuick
import Corvane

// News: the service's announcements as cards (picture, date, title, body,
// call to action), pulled down (or F5, Ctrl+R) to load again, with their
// empty and error states. Rules and texts are the view-model's.
Rectangle {
    id: screen

    property var routeArguments: ({})
    property string routeLocation: ""

    color: AppTheme.background

    NewsViewModel {
        id: viewModel
        objectName: "newsViewModel"
        app: App
    }

    Timer {
        interval: 0
        running: true
        onTriggered: screen.focusFirst()
    }
    onVisibleChanged: {
        if (visible)
            focusFirst();
    }
    function focusFirst() {
        if (screen.visible && screen.Window.window)
            list.forceActiveFocus();
    }

    AppBar {
        id: bar
        objectName: "newsAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: qsTr("News")
    }

    RefreshList {
        id: list
        objectName: "newsList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.max(0, Math.min(440, screen.width - 40))
        topMargin: 8
        bottomMargin: 24
        spacing: 12
        loading: viewModel.loading
        errorText: viewModel.errorText
        emptyText: qsTr("No news yet")
        emptyIcon: "notifications_none"
        refreshing: viewModel.refreshing
        onRefresh: viewModel.refresh()
        model: viewModel.items
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Accessible.name: qsTr("News")

        // qmllint disable unqualified
        delegate: Rectangle {
            id: card

            required property var modelData
            required property int index

            objectName: "newsCard_" + index
            width: list.width
            height: cardColumn.implicitHeight + (picture.visible ? picture.height : 0) + 32
            radius: AppTheme.cardRadius
            color: AppTheme.card
            border.width: AppTheme.hairlineWidth
            border.color: AppTheme.hairline
            clip: true
            Accessible.role: Accessible.Grouping
            Accessible.name: modelData.title

            NetworkImage {
                id: picture
                objectName: "newsPicture"
                width: parent.width
                height: 160
                visible: card.modelData.imageUrl.length > 0 && !picture.failed
                url: card.modelData.imageUrl
                radius: AppTheme.cardRadius
            }

            Column {
                id: cardColumn
                x: 16
                y: (picture.visible ? picture.height : 0) + 16
                width: parent.width - 32
                spacing: 6

                Text {
                    objectName: "newsDate"
                    width: parent.width
                    visible: text.length > 0
                    text: card.modelData.date
                    textFormat: Text.PlainText
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.captionSize
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "newsTitle"
                    width: parent.width
                    visible: text.length > 0
                    text: card.modelData.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.headingSize
                    font.weight: Font.Bold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "newsBody"
                    width: parent.width
                    visible: text.length > 0
                    text: card.modelData.body
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodySize
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                HomeTextButton {
                    objectName: "newsCta"
                    visible: card.modelData.ctaText.length > 0
                    text: card.modelData.ctaText
                    icon: "arrow_forward"
                    onClicked: viewModel.openLink(card.modelData.ctaUrl)
                }
            }
        }
        // qmllint enable unqualified
    }
}
