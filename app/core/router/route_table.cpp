/*
 * Maps locations to screens. A location is cut to its path and matched in table order against the
 * route patterns. Each route's declared parameters are read from the path or the query into its
 * arguments. pagesForLocation puts a route's parent before it, the redirect functions send the
 * user to onboarding, sign-in or home according to the session, and the tab table picks the
 * highlighted tab.
 */
#include "core/router/route_table.h"

#include <QUrl>
#include <QUrlQuery>

#include "core/utils/uri_reader.h"

namespace corvane {
namespace {

using P = RoutePlacement;
using T = RouteTransition;

// Cuts at whichever of "?" and "#" comes first: "/keys/add?uri=x#top" gives "/keys/add", and
// "/a#b?c" gives "/a".
QString stripQuery(const QString &location) {
    const qsizetype question = location.indexOf(QLatin1Char('?'));
    const qsizetype hash = location.indexOf(QLatin1Char('#'));
    qsizetype end = location.size();
    if (question >= 0)
        end = question;
    if (hash >= 0 && hash < end)
        end = hash;
    return location.left(end);
}

// Query parameters of a location, decoded by the form rules; a malformed
// escape leaves the value as written.
std::optional<QString> queryParameter(const QString &location, const QString &key) {
    const qsizetype question = location.indexOf(QLatin1Char('?'));
    if (question < 0) {
        return std::nullopt;
    }
    ParsedUri uri;
    uri.query = location.mid(question + 1);
    // A fragment after the query is not part of it, so it is dropped before decoding.
    const qsizetype hash = uri.query->indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        uri.query->truncate(hash);
    }
    try {
        return queryValue(uri.queryItems(), key);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

bool matchPattern(const QString &pattern, const QString &path, QVariantMap *parameters) {
    // Empty segments are skipped, so "/home/" and "//home" match "/home". "/" has no segments and
    // matches no route in the table.
    const QStringList patternParts = pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList pathParts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (patternParts.size() != pathParts.size()) {
        return false;
    }
    QVariantMap found;
    for (qsizetype i = 0; i < patternParts.size(); ++i) {
        // A ":name" segment takes any text and records it: "/support/:id" against "/support/17"
        // gives id "17".
        if (patternParts[i].startsWith(QLatin1Char(':'))) {
            found.insert(patternParts[i].mid(1), pathParts[i]);
        } else if (patternParts[i] != pathParts[i]) {
            return false;
        }
    }
    *parameters = found;
    return true;
}

}  // namespace

// Matching takes the first row that fits, so "/support/new" must stay above "/support/:id" or it
// would be read as a thread whose id "new" becomes 0.
const std::vector<RouteDefinition> &routeTable() {
    using Source = RouteParameter::Source;
    using Kind = RouteParameter::Kind;
    // Path, screen, QML file (empty: not built yet), placement, transition,
    // arguments, parent. Kept as rows, one a screen.
    // clang-format off
    static const std::vector<RouteDefinition> table = {
        {"/onboarding", "OnboardingScreen", "features/onboarding/screens/OnboardingScreen.qml",
         P::StandAlone, T::PlainFade, {}, {}},
        {"/calculator", "DecoyCalculatorScreen",
         "features/stealth/screens/DecoyCalculatorScreen.qml", P::StandAlone, T::PlainFade, {}, {}},
        {"/auth/login", "LoginScreen", "features/auth/screens/LoginScreen.qml", P::StandAlone,
         T::PlainFade, {}, {}},
        {"/auth/register", "RegisterScreen", "features/auth/screens/RegisterScreen.qml",
         P::StandAlone, T::PlainFade, {}, {}},
        {"/auth/forgot-password", "ForgotPasswordScreen",
         "features/auth/screens/ForgotPasswordScreen.qml", P::StandAlone, T::PlainFade, {}, {}},
        {"/auth/telegram-code", "TelegramCodeScreen",
         "features/auth/screens/TelegramCodeScreen.qml",
         P::StandAlone, T::PlainFade, {{"username", Source::Query, Kind::Text}}, {}},
        {"/auth/email-code", "EmailCodeScreen", "features/auth/screens/EmailCodeScreen.qml",
         P::StandAlone, T::PlainFade,
         {{"email", Source::Query, Kind::Text}}, {}},
        {"/home", "HomeScreen", "features/home/screens/HomeScreen.qml", P::Shell, T::EasedFade, {}, {}},
        {"/regions", "RegionsScreen", "features/regions/screens/RegionsScreen.qml",
         P::Shell, T::EasedFade, {}, {}},
        {"/profile", "ProfileScreen", "features/profile/screens/ProfileScreen.qml",
         P::Shell, T::EasedFade, {}, {}},
        {"/referral", "ReferralScreen", "features/referral/screens/ReferralScreen.qml",
         P::Shell, T::EasedFade, {}, {}},
        {"/traffic", "TrafficStatsScreen",
         "features/traffic/screens/TrafficStatsScreen.qml", P::Shell, T::EasedFade, {}, {}},
        {"/stealth", "StealthModeScreen", "features/stealth/screens/StealthModeScreen.qml",
         P::Shell, T::EasedFade, {}, {}},
        {"/split-tunneling", "SplitTunnelingScreen",
         "features/split_tunneling/screens/SplitTunnelingScreen.qml", P::Shell, T::EasedFade, {},
         {}},
        {"/qr-share", "QrShareScreen", "features/qr/screens/QrShareScreen.qml", P::Shell, T::EasedFade, {}, {}},
        {"/speed-test", "SpeedTestScreen",
         "features/diagnostics/screens/SpeedTestScreen.qml", P::Shell, T::EasedFade, {}, {}},
        {"/leak-test", "LeakTestScreen",
         "features/diagnostics/screens/LeakTestScreen.qml", P::Shell, T::EasedFade, {}, {}},
        {"/plans", "PlansScreen", "features/plans/screens/PlansScreen.qml",
         P::Shell, T::EasedFade, {}, {}},
        {"/diagnostics", "ConnectionDoctorScreen",
         "features/diagnostics/screens/ConnectionDoctorScreen.qml", P::Shell, T::EasedFade, {}, {}},
        {"/news", "NewsScreen", "features/news/screens/NewsScreen.qml", P::Shell, T::EasedFade, {}, {}},
        {"/promo", "PromoCodeScreen", "features/plans/screens/PromoCodeScreen.qml",
         P::Shell, T::EasedFade, {}, {}},
        {"/support", "SupportListScreen",
         "features/support/screens/SupportListScreen.qml", P::Shell, T::EasedFade, {}, {}},
        {"/support/new", "SupportNewScreen",
         "features/support/screens/SupportNewScreen.qml", P::Shell, T::EasedFade, {}, {}},
        {"/support/:id", "SupportThreadScreen",
         "features/support/screens/SupportThreadScreen.qml", P::Shell, T::EasedFade,
         {{"id", Source::Path, Kind::Integer}}, {}},
        {"/keys", "KeysListScreen", "features/keys/screens/KeysListScreen.qml", P::Shell, T::EasedFade, {}, {}},
        // Absent stays absent: the screen tells "no link given" from "empty link".
        {"/keys/add", "AddKeyScreen", "features/keys/screens/AddKeyScreen.qml", P::Shell, T::EasedFade,
         {{"uri", Source::Query, Kind::OptionalText}}, "/keys"},
        {"/keys/scan", "QrScanScreen", "features/keys/screens/QrScanScreen.qml", P::Shell, T::EasedFade, {}, "/keys"},
    };
    // clang-format on
    return table;
}

std::optional<RouteMatch> matchLocation(const QString &location) {
    const QString path = stripQuery(location);
    for (const RouteDefinition &route : routeTable()) {
        QVariantMap pathValues;
        if (!matchPattern(route.pattern, path, &pathValues)) {
            continue;
        }
        RouteMatch match;
        // Points into the static table, so the pointer stays valid for the life of the program.
        match.route = &route;
        match.location = location;
        match.path = path;
        for (const RouteParameter &parameter : route.parameters) {
            std::optional<QString> text;
            if (parameter.source == RouteParameter::Source::Path) {
                text = pathValues.value(parameter.name).toString();
            } else {
                text = queryParameter(location, parameter.name);
            }
            switch (parameter.kind) {
                case RouteParameter::Kind::Text:
                    // A text parameter is always present; a missing query value becomes "".
                    match.arguments.insert(parameter.name, text.value_or(QString()));
                    break;
                case RouteParameter::Kind::OptionalText:
                    // Optional text is left out when missing, so "/keys/add" has no "uri" argument
                    // while "/keys/add?uri=" has an empty one.
                    if (text) {
                        match.arguments.insert(parameter.name, *text);
                    }
                    break;
                case RouteParameter::Kind::Integer: {
                    bool ok = false;
                    // A value that is not a decimal int becomes 0, so "/support/abc" gives id 0.
                    const int number = text.value_or(QString()).toInt(&ok, 10);
                    match.arguments.insert(parameter.name, ok ? number : 0);
                    break;
                }
            }
        }
        return match;
    }
    return std::nullopt;
}

std::vector<RouteMatch> pagesForLocation(const QString &location) {
    std::vector<RouteMatch> pages;
    auto match = matchLocation(location);
    if (!match) {
        return pages;
    }
    // Example: "/keys/add?uri=x" yields the KeysList match, then the AddKey match. The parent is
    // matched as a bare location, so it gets no query arguments.
    if (!match->route->parentPattern.isEmpty()) {
        if (auto parent = matchLocation(match->route->parentPattern)) {
            pages.push_back(*parent);
        }
    }
    pages.push_back(*match);
    return pages;
}

QString locationPath(const QString &location) {
    return stripQuery(location);
}

QString initialLocation(const QString &startLocation) {
    // "" and "/" match no route, so both start at "/home".
    if (startLocation.isEmpty() || startLocation == QLatin1String("/")) {
        return QStringLiteral("/home");
    }
    return startLocation;
}

std::optional<QString> redirectLocation(const QString &location, std::optional<bool> signedIn,
                                        std::optional<bool> onboarded) {
    // An unknown state counts as false, so until both are known the user is steered to onboarding
    // or sign-in.
    const bool isOnboarded = onboarded.value_or(false);
    const bool isSignedIn = signedIn.value_or(false);
    const bool onOnboarding = stripQuery(location) == QLatin1String("/onboarding");
    // Unlike onOnboarding, this is a prefix test on the location as given.
    const bool onAuth = location.startsWith(QLatin1String("/auth"));
    // Onboarding is checked first, then sign-in, then leaving the auth screens. Example: onboarded
    // but signed out at "/home" goes to "/auth/login", and signed in at "/auth/login" goes to
    // "/home".
    if (!isOnboarded && !onOnboarding) {
        return QStringLiteral("/onboarding");
    }
    if (!isSignedIn && !onAuth && !onOnboarding) {
        return QStringLiteral("/auth/login");
    }
    if (isSignedIn && onAuth) {
        return QStringLiteral("/home");
    }
    return std::nullopt;
}

QString resolveLocation(const QString &location, std::optional<bool> signedIn,
                        std::optional<bool> onboarded) {
    QString current = location;
    // Follows redirects until none applies or one points at itself, for at most eight steps, so a
    // cycle cannot loop forever. Example: not onboarded at "/home" goes to "/onboarding", which
    // needs no further redirect.
    for (int step = 0; step < 8; ++step) {
        const auto next = redirectLocation(current, signedIn, onboarded);
        if (!next || *next == current) {
            break;
        }
        current = *next;
    }
    return current;
}

const std::vector<ShellTab> &shellTabs() {
    // QT_TRANSLATE_NOOP only marks the labels for translation in the "MainShell" context; the
    // stored text stays the English source.
    static const std::vector<ShellTab> tabs = {
        {"/home", QT_TRANSLATE_NOOP("MainShell", "VPN"), "assets/brand/icons/ic_route_guard.png",
         "shield"},
        {"/regions", QT_TRANSLATE_NOOP("MainShell", "Regions"), "assets/brand/icons/ic_regions.png",
         "language"},
        {"/keys", QT_TRANSLATE_NOOP("MainShell", "Keys"), "assets/brand/icons/ic_keys.png", "key"},
        {"/profile", QT_TRANSLATE_NOOP("MainShell", "Profile"), "assets/brand/icons/ic_profile.png",
         "person"},
    };
    return tabs;
}

int selectedTabIndex(const QString &matchedLocation) {
    const auto &tabs = shellTabs();
    for (size_t i = 0; i < tabs.size(); ++i) {
        const QString &path = tabs[i].path;
        // A tab matches its own path or any path below it: "/keys/add" selects tab 2 ("/keys"),
        // and "/keysx" selects none. at() stays in range because a string that passes startsWith
        // and is not equal is longer than the path.
        if (matchedLocation == path ||
            (matchedLocation.startsWith(path) && matchedLocation.at(path.size()) == u'/')) {
            return static_cast<int>(i);
        }
    }
    // -1 means no tab is highlighted, as for "/support".
    return -1;
}

}  // namespace corvane
