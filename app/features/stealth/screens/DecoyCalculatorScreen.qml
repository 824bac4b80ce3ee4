import QtQuick
import Corvane

// The decoy calculator ("/calculator"): a plain pocket calculator, black,
// without any sign of the application. The secret number followed by "="
// opens the application (the view-model navigates). Keys work by pointer,
// by Tab and Space, and by typing: digits, + - * / %, "." or ",", Enter or
// "=", Backspace, Escape or Delete (clear), F9 (sign).
//
// The platform may start the application right on this page, so it is
// built from plain Qt Quick items: no Templates module before its first
// frame.
Rectangle {
    id: screen

    property var routeArguments: ({})
    property string routeLocation: ""
    readonly property alias viewModel: calculator

    // The grid, row by row; Tab follows this order.
    readonly property var keys: ["C", "+/-", "%", "÷",
                                 "7", "8", "9", "×",
                                 "4", "5", "6", "-",
                                 "1", "2", "3", "+",
                                 "⌫", "0", ".", "="]
    // What a screen reader says for the keys whose label is a sign.
    readonly property var keyNames: ({
        "C": qsTr("Clear"),
        "+/-": qsTr("Change sign"),
        "%": qsTr("Percent"),
        "÷": qsTr("Divide"),
        "×": qsTr("Multiply"),
        "-": qsTr("Minus"),
        "+": qsTr("Plus"),
        "⌫": qsTr("Backspace"),
        ".": qsTr("Decimal point"),
        "=": qsTr("Equals")
    })

    color: calculator.pageColor
    focus: true

    DecoyCalculatorViewModel {
        id: calculator
        app: App
    }

    // Typing works as soon as the page shows (see LoginScreen for why the
    // focus is taken after the current event).
    Timer {
        interval: 0
        running: true
        onTriggered: screen.forceActiveFocus()
    }

    // Keys typed anywhere on the page (a focused key passes on what it
    // does not handle itself).
    Keys.onPressed: function (event) {
        if (calculator.pressTyped(event.key, event.text))
            event.accepted = true;
    }

    // The upper two fifths: the pending operation above the number.
    Item {
        id: displayArea
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: parent.height * 2 / 5

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 24
            anchors.rightMargin: 28
            anchors.bottomMargin: 8
            spacing: 4

            Text {
                objectName: "calculatorExpression"
                width: parent.width
                visible: calculator.expression.length > 0
                text: calculator.expression
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideLeft
                maximumLineCount: 1
                color: calculator.expressionColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 24
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Text {
                objectName: "calculatorDisplay"
                width: parent.width
                text: calculator.display
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                maximumLineCount: 1
                color: calculator.displayColor
                font.family: AppTheme.fontFamily
                font.pixelSize: calculator.longDisplay ? 40 : 64
                font.weight: Font.Light
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // The lower three fifths: five rows of four round keys.
    Item {
        id: keypad
        objectName: "calculatorKeypad"

        readonly property real cellWidth: width / 4
        readonly property real cellHeight: height / 5
        readonly property real diameter: Math.max(24, Math.min(cellWidth, cellHeight) - 14)

        anchors.top: displayArea.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 16, 440)

        Repeater {
            model: screen.keys

            // The keys reach the page and its view-model around them: Qt
            // 6.4's qmllint calls that unqualified.
            // qmllint disable unqualified
            delegate: Rectangle {
                id: key

                required property string modelData
                required property int index
                readonly property color baseColor: calculator.keyColor(modelData)
                property bool flashing: false

                objectName: "calculatorKey_" + modelData
                x: (index % 4) * keypad.cellWidth + (keypad.cellWidth - width) / 2
                y: Math.floor(index / 4) * keypad.cellHeight + (keypad.cellHeight - height) / 2
                width: keypad.diameter
                height: keypad.diameter
                radius: height / 2
                color: flashing || touch.pressed ? Qt.lighter(baseColor, 1.4) : baseColor
                border.width: activeFocus ? 3 : 0
                border.color: calculator.displayColor

                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: screen.keyNames[modelData] || modelData
                Accessible.onPressAction: calculator.press(modelData)
                Keys.onSpacePressed: calculator.press(modelData)

                Text {
                    anchors.centerIn: parent
                    text: key.modelData
                    textFormat: Text.PlainText
                    color: calculator.keyTextColor(key.modelData)
                    font.family: AppTheme.fontFamily
                    font.pixelSize: key.modelData.length === 1 ? Math.round(key.height * 0.4)
                                                               : Math.round(key.height * 0.3)
                    font.weight: Font.Medium
                    Accessible.ignored: true
                }

                MouseArea {
                    id: touch
                    anchors.fill: parent
                    onClicked: calculator.press(key.modelData)
                }

                // Typed keys light up their key for a moment, as a press does.
                Timer {
                    id: flashTimer
                    interval: 120
                    onTriggered: key.flashing = false
                }
                Connections {
                    target: calculator
                    function onKeyActivated(pressed) {
                        if (pressed === key.modelData) {
                            key.flashing = true;
                            flashTimer.restart();
                        }
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
