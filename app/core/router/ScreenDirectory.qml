import QtQuick

// Which file draws which screen of the route table. Screens are named by URL,
// not by type: the shell shows pages itself, so a typed reference here would
// make the QML types depend on each other in a circle. Screens that are not
// built yet fall to the not-found page, which leads back to "/home".
QtObject {
    function url(screen) {
        switch (screen) {
        case "MainShell":
            return Qt.resolvedUrl("../../shared/widgets/MainShell.qml");
        case "OnboardingScreen":
            return Qt.resolvedUrl("../../features/onboarding/screens/OnboardingScreen.qml");
        default:
            return Qt.resolvedUrl("NotFoundScreen.qml");
        }
    }
}
