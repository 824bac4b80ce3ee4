/*
 * Builds the RoutePage values the QML stacks show: the page of a matched route, the not-found
 * page, the start page, and the tab shell that wraps shell pages. moduleFileUrl turns every page's
 * source into a file of the Corvane module.
 */
#include "core/router/route_page.h"

#include "core/router/route_table.h"

namespace corvane {
namespace {

// The Corvane module is compiled into the app library under this prefix.
constexpr char kModuleRoot[] = "qrc:/Corvane/";

}  // namespace

QUrl moduleFileUrl(const QString &relativePath) {
    // Example: "core/router/StartScreen.qml" becomes "qrc:/Corvane/core/router/StartScreen.qml".
    return QUrl(QLatin1String(kModuleRoot) + relativePath);
}

QString RoutePage::placementName() const {
    return placement == Placement::Shell ? QStringLiteral("shell") : QStringLiteral("standalone");
}

QString RoutePage::transitionName() const {
    return transition == Transition::Eased ? QStringLiteral("eased") : QStringLiteral("plain");
}

RoutePage RoutePage::forMatch(const RouteMatch &match) {
    RoutePage page;
    page.screen = match.route->screen;
    // A screen that is not built yet shows the not-found page, which leads
    // back to "/home".
    page.source = moduleFileUrl(match.route->qmlFile.isEmpty()
                                    ? QStringLiteral("core/router/NotFoundScreen.qml")
                                    : match.route->qmlFile);
    page.location = match.location;
    page.path = match.path;
    page.placement =
        match.route->placement == RoutePlacement::Shell ? Placement::Shell : Placement::StandAlone;
    page.transition = match.route->transition == RouteTransition::EasedFade ? Transition::Eased
                                                                            : Transition::Plain;
    page.arguments = match.arguments;
    return page;
}

RoutePage RoutePage::notFound(const QString &location) {
    RoutePage page;
    // Placement and transition keep their defaults, so this page is stand-alone with the plain
    // transition.
    page.screen = QStringLiteral("NotFoundScreen");
    page.source = moduleFileUrl(QStringLiteral("core/router/NotFoundScreen.qml"));
    page.location = location;
    page.path = location;
    return page;
}

RoutePage RoutePage::start() {
    RoutePage page;
    page.key = QStringLiteral("start");
    page.screen = QStringLiteral("StartScreen");
    page.source = moduleFileUrl(QStringLiteral("core/router/StartScreen.qml"));
    return page;
}

RoutePage RoutePage::shell(const QVariantList &shellPages) {
    RoutePage page;
    page.screen = QStringLiteral("MainShell");
    page.source = moduleFileUrl(QStringLiteral("shared/widgets/MainShell.qml"));
    // Example: for pages home then regions, the shell comes in with home's transition and reports
    // regions' location and path. An empty list leaves these at their defaults.
    if (!shellPages.isEmpty()) {
        const auto first = shellPages.first().value<RoutePage>();
        const auto last = shellPages.last().value<RoutePage>();
        page.transition = first.transition;
        page.location = last.location;
        page.path = last.path;
    }
    page.pages = shellPages;
    return page;
}

}  // namespace corvane
