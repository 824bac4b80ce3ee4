#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace corvane {

enum class RoutePlacement { StandAlone, Shell };
enum class RouteTransition { PlainFade, EasedFade };

// One entry of the route table. A pattern segment starting with ':' is a
// path parameter. A child route ("/keys/add") names its parent, which is
// shown below it.
struct RouteDefinition {
    QString pattern;
    QString screen;
    RoutePlacement placement;
    RouteTransition transition;
    QString parentPattern;  // empty for top-level routes
};

// Every route of the application, in matching order.
const std::vector<RouteDefinition> &routeTable();

// A location matched against the table: the route and the screen arguments
// read from the path and the query.
struct RouteMatch {
    const RouteDefinition *route = nullptr;
    QString location;  // the full location, with its query
    QString path;      // the location without query
    QVariantMap arguments;
};

// Matches a location ("/support/12", "/auth/telegram-code?username=x") in
// table order; nothing for an unknown path.
std::optional<RouteMatch> matchLocation(const QString &location);

// The stack of pages a location shows: its parent routes first, then itself.
std::vector<RouteMatch> pagesForLocation(const QString &location);

// Where the router starts: "/" and an empty path become "/home"; any other
// start location is kept.
QString initialLocation(const QString &startLocation);

// The redirect rule run before a location is shown. The two values are read
// as value-or-nothing: nothing while loading for the first time or failed
// without an earlier value. Returns the new location, or nothing to show the
// location as it is.
std::optional<QString> redirectLocation(const QString &location, std::optional<bool> signedIn,
                                        std::optional<bool> onboarded);

// Applies redirectLocation until it settles (bounded, so a faulty rule can
// never loop forever).
QString resolveLocation(const QString &location, std::optional<bool> signedIn,
                        std::optional<bool> onboarded);

// Tabs of the main shell, in order. The label is an English source text of
// the "MainShell" context, translated where it is shown.
struct ShellTab {
    QString path;
    const char *label;
    QString picture;
    QString fallbackIcon;
};
const std::vector<ShellTab> &shellTabs();

// Index of the selected tab for a matched location: the first tab whose path
// is a prefix of it, otherwise the first tab.
int selectedTabIndex(const QString &matchedLocation);

}  // namespace corvane
