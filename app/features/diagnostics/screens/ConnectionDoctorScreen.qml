import QtQuick
import QtQuick.Templates as T
import Corvane

// The connection doctor: the connection state and its last error, two
// reachability checks through the current route, reconnect, and a redacted
// report for support. The view-model holds every rule; this file lays out.
// Delegates and inline components reach the screen's view-model by id:
// Qt 6.4's qmllint calls that unqualified.
// qmllint disable unqualified
Rectangle {
    id: screen

    property var routeArguments: ({})
    readonly property alias viewModel: model

    color: AppTheme.background

    ConnectionDoctorViewModel {
        id: model
        app: App
    }

    Timer {
        interval: 0
        running: true
        onTriggered: runButton.forceActiveFocus()
    }

    // Keeps the item with the keyboard in view when Tab moves it below or
    // above what the window shows.
    Connections {
        target: screen.Window
        function onActiveFocusItemChanged() {
            var item = screen.Window.activeFocusItem;
            var inside = item;
            while (inside && inside !== content)
                inside = inside.parent;
            if (!inside)
                return;
            var top = item.mapToItem(content, 0, 0).y + content.y - 16;
            var bottom = top + item.height + 32;
            var target = scroller.contentY;
            if (top < target)
                target = top;
            else if (bottom > target + scroller.height)
                target = bottom - scroller.height;
            scroller.contentY = Math.max(0, Math.min(target, scroller.contentHeight - scroller.height));
        }
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Connection diagnostics")
    }

    Flickable {
        id: scroller
        objectName: "doctorScroller"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        T.ScrollBar.vertical: AppScrollBar {}

        Column {
            id: content
            y: 16
            width: Math.min(scroller.width - 40, 440)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16

            Text {
                objectName: "doctorIntro"
                width: parent.width
                text: qsTr("Check internet access and save the details of a connection failure.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodySize
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            GlassCard {
                width: parent.width

                Column {
                    width: parent.width
                    spacing: 8

                    Row {
                        spacing: 10
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10
                            height: 10
                            radius: 5
                            color: model.connected ? AppTheme.success : AppTheme.muted
                        }
                        Text {
                            objectName: "doctorStatus"
                            text: model.statusLabel
                            textFormat: Text.PlainText
                            color: model.connected ? AppTheme.success : AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.headingSize
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                    Text {
                        objectName: "doctorProfile"
                        width: parent.width
                        text: model.profileText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        objectName: "doctorVersion"
                        width: parent.width
                        text: model.versionText
                        textFormat: Text.PlainText
                        color: AppTheme.muted
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.captionSize
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        objectName: "doctorCore"
                        width: parent.width
                        visible: text.length > 0
                        text: model.coreText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppTheme.muted
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.captionSize
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            GlassCard {
                objectName: "doctorErrorCard"
                width: parent.width
                visible: model.hasError

                Column {
                    width: parent.width
                    spacing: 8

                    Text {
                        objectName: "doctorErrorSummary"
                        width: parent.width
                        text: model.errorSummary
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppTheme.error
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodySize
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    TextEdit {
                        objectName: "doctorErrorDetail"
                        width: parent.width
                        text: model.errorDetail
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        color: AppTheme.textSecondary
                        selectionColor: AppTheme.withOpacity(AppTheme.primary, 0.4)
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.captionSize
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            GradientButton {
                id: runButton
                objectName: "doctorRunChecks"
                width: parent.width
                text: qsTr("Run connection checks")
                icon: "network_check"
                loading: model.checking
                enabled: model.canRunChecks
                onClicked: model.runChecks()
            }

            Text {
                width: parent.width
                text: qsTr("Checks use this app’s current route. A website response alone does not prove that every app uses the VPN.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.muted
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.captionSize
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            GlassCard {
                objectName: "doctorResultsCard"
                width: parent.width
                visible: model.hasResults

                TextEdit {
                    objectName: "doctorResults"
                    width: parent.width
                    text: model.resultText
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    color: AppTheme.textPrimary
                    selectionColor: AppTheme.withOpacity(AppTheme.primary, 0.4)
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodySize
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            // The other two tests; no other screen leads to them.
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 32

                DiagnosticsLinkButton {
                    objectName: "doctorLeakTest"
                    text: qsTr("Leak test")
                    onClicked: model.openLeakTest()
                }
                DiagnosticsLinkButton {
                    objectName: "doctorSpeedTest"
                    text: qsTr("Speed test")
                    onClicked: model.openSpeedTest()
                }
            }

            DiagnosticsOutlineButton {
                objectName: "doctorReconnect"
                width: parent.width
                text: model.reconnecting ? qsTr("Connecting…") : qsTr("Reconnect")
                icon: "sync"
                enabled: model.canReconnect
                onClicked: model.reconnect()
            }

            DiagnosticsOutlineButton {
                objectName: "doctorChooseRegion"
                width: parent.width
                text: qsTr("Choose region")
                icon: "public"
                onClicked: model.chooseRegion()
            }

            DiagnosticsOutlineButton {
                objectName: "doctorCopy"
                width: parent.width
                text: qsTr("Copy diagnostics")
                icon: "content_copy"
                onClicked: model.copyReport()
            }

            DiagnosticsLinkButton {
                objectName: "doctorOpenSupport"
                width: parent.width
                text: qsTr("Open support")
                onClicked: model.openSupport()
            }
        }
    }
}
