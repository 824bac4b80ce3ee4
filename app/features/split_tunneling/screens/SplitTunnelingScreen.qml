import QtQuick
import Corvane

// Per-application exclusions ("/split-tunneling"). This platform offers no
// way to keep single applications out of the tunnel, so the screen only
// says so: a notice card and the back arrow, nothing read or stored.
Rectangle {
    id: screen

    property var routeArguments: ({})
    property string routeLocation: ""

    color: AppTheme.backdrop

    // The back arrow is the page's one control: it takes the keyboard once
    // the page is in the window (see LoginScreen).
    Timer {
        interval: 0
        running: true
        onTriggered: {
            var back = appBar.backButton();
            if (back)
                back.forceActiveFocus();
        }
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        color: "transparent"
        title: qsTr("App exclusions")

        function backButton() {
            for (var i = 0; i < appBar.children.length; ++i) {
                if (appBar.children[i].objectName === "appBarBack")
                    return appBar.children[i];
            }
            return null;
        }
    }

    Flickable {
        id: scroller
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: Math.max(height, notice.height + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        GlassCard {
            id: notice
            objectName: "splitTunnelingNotice"
            width: Math.min(520, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - height) / 2 - appBar.height / 2)
            Accessible.name: noticeText.text

            Column {
                width: parent.width
                spacing: 14

                Icon {
                    objectName: "splitTunnelingIcon"
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "call_split"
                    size: 32
                    color: AppTheme.violet
                }

                Text {
                    id: noticeText
                    objectName: "splitTunnelingText"
                    width: parent.width
                    text: qsTr("Per-app exclusions are currently supported only on Android.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    lineHeight: 1.25
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodySize
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
