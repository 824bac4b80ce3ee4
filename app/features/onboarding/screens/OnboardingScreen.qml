import QtQuick
import Corvane

// First-start introduction: four swipeable pages, page dots, "Skip" and
// "Next" / "Get Started". Finishing stores the flag and goes to sign-in.
Rectangle {
    id: screen

    property var routeArguments: ({})
    readonly property alias currentIndex: pager.currentIndex
    readonly property bool lastPage: pager.currentIndex === viewModel.pageCount - 1
    readonly property var currentPage: viewModel.pages[pager.currentIndex] || viewModel.pages[0]

    color: AppTheme.background

    OnboardingViewModel {
        id: viewModel
        app: App
    }

    // The swipeable pages: a list that snaps one page at a time. The first
    // frame waits for the page in view only: the content of the pages beside
    // it comes once that frame is out, that of the others as the user nears
    // them.
    ListView {
        id: pager
        objectName: "onboardingPager"
        anchors.fill: parent

        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: 0
        preferredHighlightEnd: 0
        highlightMoveDuration: 350
        maximumFlickVelocity: 4 * width
        cacheBuffer: 0

        // Set once the first frame is out.
        property bool warm: false

        Connections {
            target: pager.Window.window
            enabled: !pager.warm
            ignoreUnknownSignals: true
            function onFrameSwapped() {
                pager.warm = true;
            }
        }

        // The pages come once the list has its size: a list without one
        // would build every page at once.
        property bool sized: false
        onWidthChanged: if (width > 0) sized = true
        model: sized ? viewModel.pages : 0

        // Delegates and loaded components reach the ids around them (pager, page,
        // screen, viewModel); Qt 6.4's qmllint calls that unqualified, and the
        // pragma that would make it qualified is newer than the Qt we run on.
        // qmllint disable unqualified
        delegate: Item {
            id: page

            required property var modelData
            required property int index

            width: pager.width
            height: pager.height

            Loader {
                anchors.fill: parent
                active: page.index === pager.currentIndex || pager.warm
                sourceComponent: Item {
                    Column {
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: -40
                        width: Math.min(page.width - 64, 420)
                        spacing: 0

                        Item {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 120
                            height: 120

                            PaintedSurface {
                                margin: 70
                                x: -margin
                                y: -margin
                                width: 120 + 2 * margin
                                height: 120 + 2 * margin
                                radius: 60
                                startColor: page.modelData.startColor
                                endColor: page.modelData.endColor
                                shadowColor: AppTheme.withOpacity(page.modelData.startColor, 0.35)
                                shadowBlur: 50
                                shadowSpread: 5
                            }
                            FallbackIcon {
                                anchors.centerIn: parent
                                name: page.modelData.icon
                                color: "white"
                                size: 54
                            }
                        }

                        Item {
                            width: 1
                            height: 48
                        }

                        Text {
                            objectName: "onboardingTitle" + page.index
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: page.modelData.title
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 32
                            font.weight: Font.Bold
                            // The page's headline for screen readers.
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }

                        Item {
                            width: 1
                            height: 16
                        }

                        Text {
                            objectName: "onboardingText" + page.index
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            lineHeight: 1.3
                            text: page.modelData.text
                            color: AppTheme.textSecondary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 16
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
            }
        }
        // qmllint enable unqualified
    }

    Text {
        id: skip
        objectName: "skipButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 16
        anchors.rightMargin: 20
        padding: 8
        text: qsTr("Skip")
        color: AppTheme.textSecondary
        font.family: AppTheme.fontFamily
        font.pixelSize: 15
        font.weight: Font.Medium
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: viewModel.finish()
        Keys.onReturnPressed: viewModel.finish()
        Keys.onEnterPressed: viewModel.finish()
        Keys.onSpacePressed: viewModel.finish()

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: viewModel.finish()
        }
    }

    Item {
        id: bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 190

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: AppTheme.withOpacity(AppTheme.background, 0)
                }
                GradientStop {
                    position: 0.45
                    color: AppTheme.background
                }
            }
        }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 24
            anchors.bottomMargin: 40
            spacing: 28

            Row {
                id: dots
                objectName: "pageDots"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8

                Repeater {
                    model: viewModel.pageCount

                    // qmllint disable unqualified
                    delegate: Item {
                        id: dot
                        required property int index
                        readonly property bool current: index === pager.currentIndex

                        width: current ? 24 : 6
                        height: 6
                        Behavior on width {
                            NumberAnimation {
                                duration: 250
                            }
                        }

                        Rectangle {
                            anchors.fill: parent
                            radius: 3
                            color: AppTheme.muted
                            opacity: dot.current ? 0 : 1
                            Behavior on opacity {
                                NumberAnimation {
                                    duration: 250
                                }
                            }
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 3
                            opacity: dot.current ? 1 : 0
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop {
                                    position: 0
                                    color: screen.currentPage.startColor
                                }
                                GradientStop {
                                    position: 1
                                    color: screen.currentPage.endColor
                                }
                            }
                            Behavior on opacity {
                                NumberAnimation {
                                    duration: 250
                                }
                            }
                        }
                    }
                    // qmllint enable unqualified
                }
            }

            // Built only when there is something to say.
            Loader {
                width: parent.width
                active: viewModel.errorText.length > 0
                visible: active
                // qmllint disable unqualified
                sourceComponent: Text {
                    objectName: "onboardingError"
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: viewModel.errorText
                    textFormat: Text.PlainText
                    color: AppTheme.error
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 13
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                // qmllint enable unqualified
            }

            GradientButton {
                id: next
                objectName: "nextButton"
                text: screen.lastPage ? qsTr("Get Started") : qsTr("Next")
                icon: screen.lastPage ? "arrow_forward" : ""
                loading: viewModel.finishing
                enabled: !viewModel.finishing
                onClicked: {
                    if (screen.lastPage)
                        viewModel.finish();
                    else
                        pager.incrementCurrentIndex();
                }
            }
        }
    }
}
