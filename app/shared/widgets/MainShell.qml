import QtQuick
import Corvane

// The tab shell: its own page stack (the shell pages of the router) with the
// tab bar below. A tab tap goes to the tab's path, also when it is selected.
// The stack keeps each tab's own page alive once shown (hidden while another
// tab shows), so coming back to a tab draws at once; pages pushed over a tab
// come and go as before. A new router (a sign-in, a sign-out) lets the
// hidden tab pages go: they belong to the session that built them.
Rectangle {
    id: shell

    property var shellPages: []
    property var routeArguments: ({})

    color: AppTheme.background

    // The paths of the tabs, whose pages the stack keeps.
    function tabPaths() {
        var paths = [];
        var tabs = App.tabs;
        for (var i = 0; i < tabs.length; ++i)
            paths.push(tabs[i].path);
        return paths;
    }

    onShellPagesChanged: nested.show(shellPages)
    Component.onCompleted: nested.show(shellPages)

    Connections {
        target: App
        function onRouterChanged() {
            nested.dropKept();
        }
    }

    PageStack {
        id: nested
        objectName: "shellStack"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: tabBar.top
        clip: true
        keepPaths: shell.tabPaths()
    }

    Rectangle {
        id: tabBar
        objectName: "tabBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 64
        color: AppTheme.surface

        Rectangle {
            anchors.top: parent.top
            width: parent.width
            height: AppTheme.hairlineWidth
            color: AppTheme.hairline
        }

        Row {
            anchors.fill: parent

            Repeater {
                model: App.tabs

                delegate: Item {
                    id: tab

                    required property var modelData
                    required property int index
                    // App.router is a plain QObject to QML (the router is not a QML type),
                    // so the linter cannot see its properties.
                    // qmllint disable type
                    readonly property bool selected: App.router && App.router.selectedTab === index
                    // qmllint enable type
                    // The muted colour as it is: faded further, the labels of
                    // the other tabs could hardly be read.
                    readonly property color tint: selected ? AppTheme.primary : AppTheme.muted

                    objectName: "tab_" + modelData.path
                    // A tab for the keyboard and screen readers too: Tab
                    // reaches it, Enter or Space goes to its path.
                    activeFocusOnTab: true
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData.label
                    Accessible.selected: selected
                    Accessible.onPressAction: App.router.go(modelData.path)
                    Keys.onReturnPressed: App.router.go(modelData.path)
                    Keys.onEnterPressed: App.router.go(modelData.path)
                    Keys.onSpacePressed: App.router.go(modelData.path)
                    // A delegate reaching the id around it: Qt 6.4's linter calls that unqualified.
                    // qmllint disable unqualified
                    width: tabBar.width / 4
                    height: tabBar.height
                    // qmllint enable unqualified

                    Column {
                        anchors.centerIn: parent
                        spacing: 4

                        Item {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 24
                            height: 24

                            Image {
                                id: picture
                                anchors.fill: parent
                                source: tab.modelData.picture
                                visible: status === Image.Ready
                                fillMode: Image.PreserveAspectFit
                                asynchronous: true
                            }
                            FallbackIcon {
                                anchors.fill: parent
                                visible: picture.status !== Image.Ready
                                name: tab.modelData.fallbackIcon
                                color: tab.tint
                            }
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tab.modelData.label
                            color: tab.tint
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 10
                            font.weight: Font.DemiBold
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        onClicked: App.router.go(tab.modelData.path)
                    }
                }
            }
        }
    }
}
