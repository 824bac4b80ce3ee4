import QtQuick
import Corvane

// What the content of a bottom sheet receives as its `sheet`: the arguments
// it was opened with and the way to end it. The content declares
//
//   required property SheetContext sheet
//
// and calls sheet.close(result) (the opener's awaited value) or
// sheet.dismiss(). Both name this sheet, so a late call after it has gone
// never closes the next one. `shown` tells a late step whether the sheet is
// still on screen.
QtObject {
    required property int serial
    required property var arguments

    // App.sheets is a plain QObject to QML: the linter cannot see the
    // service's members.
    // qmllint disable type
    readonly property bool shown: App.sheets !== null && App.sheets.showing
                                  && App.sheets.serial === serial

    function close(result) {
        App.sheets.close(serial, result);
    }

    function dismiss() {
        App.sheets.dismiss(serial);
    }
    // qmllint enable type
}
