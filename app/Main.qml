import QtQuick

Rectangle {
    id: root
    color: "#0b1020"

    Text {
        anchors.centerIn: parent
        text: "Corvane VPN"
        color: "#ffffff"
        font.pixelSize: 28
        font.weight: Font.DemiBold
    }
}
