#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace corvane {

enum class RoutePlacement { StandAlone, Shell };
enum class RouteTransition { PlainFade, EasedFade };

// An argument a screen receives from its location, under `name` in the
// page's arguments.
struct RouteParameter {
    enum class Source { Path, Query };
    enum class Kind {
        Text,          // the text; an empty text when the location lacks it
        OptionalText,  // the text; left out of the arguments when missing
        Integer,       // parsed as a decimal integer; 0 when it does not parse
    };
    QString name;
    Source source;
    Kind kind;
};

// One row of the route table: a screen is this row and its QML file. A
// pattern segment starting with ':' is a path parameter. A child route
// ("/keys/add") names its parent, which is shown below it on `go`.
struct RouteDefinition {
    QString pattern;
    QString screen;
    // The screen's QML file inside the Corvane module ("features/x/screens/
    // XScreen.qml"); empty while the screen is not built, which shows the
    // not-found page.
    QString qmlFile;
    RoutePlacement placement;
    RouteTransition transition;
    std::vector<RouteParameter> parameters;
    QString parentPattern;  // empty for top-level routes
};

// Every route of the application, in matching order.
const std::vector<RouteDefinition> &routeTable();

// A location matched against the table: the route and the screen arguments
// read from the path and the query as its row says.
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

// The location without its query and fragment.
QString locationPath(const QString &location);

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

// Index of the tab a matched path belongs to: the tab's own path or a path
// below it ("/keys/add"); -1 for a path outside the tabs.
int selectedTabIndex(const QString &matchedLocation);

}  // namespace corvane
