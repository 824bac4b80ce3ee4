// Renders every route of the route table in English and in Russian into
// OUTDIR/<route>-<lang>.png, with OUTDIR/index.html showing them all, and
// after them each screen state the features register (screen_states.h), and
// exits 1 when a route or state could not be shown (it went elsewhere, its page failed
// to load, or QML reported an error while it was shown).
//
// Runs the real application window (fixtures/journey.h) at the product's
// window size against the in-process service fake, signed in as the demo
// account; the sign-in routes are rendered signed out, since a session
// leads away from them. Needs a keychain: scripts/screenshots.sh runs it
// inside a throw-away keyring.
//
// Usage: corvane_screenshots OUTDIR

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QQuickView>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app.h"
#include "core/router/route_table.h"
#include "core/router/router.h"
#include "demo_world.h"
#include "fixtures/journey.h"
#include "screen_states.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// A route to render: where to go and the picture's name.
struct Shot {
    QString pattern;
    QString location;
    QString fileStem;
    bool signedIn;
};

// A value for each parameter a route takes, so that the screen has
// something to show.
QString sampleValue(const RouteParameter &parameter) {
    if (parameter.kind == RouteParameter::Kind::Integer) {
        // The only integer parameter is a support ticket's id: the demo
        // account's ticket, so the thread shows messages.
        return QString::number(fake::DemoWorld::demoTicketId());
    }
    if (parameter.name == QLatin1String("email")) {
        return fake::DemoWorld::demoEmail();
    }
    if (parameter.name == QLatin1String("username")) {
        return QStringLiteral("corvane_demo");
    }
    if (parameter.name == QLatin1String("uri")) {
        return QStringLiteral(
            "vless://0b0e3f5c-6a52-4f3b-9a55-8c1d2e3f4a5b@vpn.example.com:443"
            "?type=tcp&security=tls&sni=vpn.example.com#Sample");
    }
    return QStringLiteral("sample");
}

// "/support/:id" -> "/support/7"; query parameters are appended encoded.
QString sampleLocation(const RouteDefinition &route) {
    QStringList segments = route.pattern.split(QLatin1Char('/'));
    QStringList query;
    for (const RouteParameter &parameter : route.parameters) {
        const QString value = sampleValue(parameter);
        if (parameter.source == RouteParameter::Source::Path) {
            const qsizetype index = segments.indexOf(QLatin1Char(':') + parameter.name);
            if (index >= 0) {
                segments[index] = QString::fromLatin1(QUrl::toPercentEncoding(value));
            }
        } else {
            query.append(parameter.name + QLatin1Char('=') +
                         QString::fromLatin1(QUrl::toPercentEncoding(value)));
        }
    }
    QString location = segments.join(QLatin1Char('/'));
    if (!query.isEmpty()) {
        location += QLatin1Char('?') + query.join(QLatin1Char('&'));
    }
    return location;
}

// "/auth/login" -> "auth-login"; "/support/:id" -> "support-id".
QString fileStem(const QString &pattern) {
    QString stem = pattern;
    stem.remove(QLatin1Char(':'));
    stem.replace(QLatin1Char('/'), QLatin1Char('-'));
    while (stem.startsWith(QLatin1Char('-'))) {
        stem.remove(0, 1);
    }
    return stem;
}

std::vector<Shot> allShots() {
    std::vector<Shot> shots;
    for (const RouteDefinition &route : routeTable()) {
        const bool signInRoute = route.pattern.startsWith(QLatin1String("/auth"));
        shots.push_back(
            {route.pattern, sampleLocation(route), fileStem(route.pattern), !signInRoute});
    }
    return shots;
}

// QML errors seen while a route was shown: messages that point into the
// module's files.
QStringList g_qmlErrors;
QtMessageHandler g_previousHandler = nullptr;

void collectQmlErrors(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    const bool fromQml = message.contains(QLatin1String("qrc:/")) ||
                         QByteArray(context.file ? context.file : "").startsWith("qrc:");
    if (type != QtDebugMsg && type != QtInfoMsg && fromQml) {
        g_qmlErrors.append(message);
    }
    if (g_previousHandler != nullptr) {
        g_previousHandler(type, context, message);
    }
}

QString htmlEscaped(const QString &text) {
    return text.toHtmlEscaped();
}

struct Result {
    Shot shot;
    QString language;
    QString file;
    QString error;
};

bool writeIndex(const QString &folder, const std::vector<Result> &results) {
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Corvane VPN screens</title><style>"
        "body{font-family:sans-serif;background:#111;color:#eee;margin:16px}"
        ".grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(260px,1fr));gap:16px}"
        "figure{margin:0;background:#1c1c22;padding:8px;border-radius:8px}"
        "img{width:100%;height:auto;display:block;border-radius:4px}"
        "figcaption{font-size:13px;margin-top:6px;word-break:break-all}"
        ".failed{color:#f66}</style></head><body>\n"
        "<h1>Corvane VPN screens</h1>\n<div class=\"grid\">\n");
    for (const Result &result : results) {
        html += QStringLiteral("<figure>");
        if (!result.file.isEmpty()) {
            html += QStringLiteral("<a href=\"%1\"><img src=\"%1\" alt=\"%2 %3\"></a>")
                        .arg(result.file, htmlEscaped(result.shot.location), result.language);
        }
        html += QStringLiteral("<figcaption><b>%1</b> &middot; %2<br>%3")
                    .arg(htmlEscaped(result.shot.pattern), result.language,
                         htmlEscaped(result.shot.location));
        if (!result.error.isEmpty()) {
            html += QStringLiteral("<br><span class=\"failed\">%1</span>")
                        .arg(htmlEscaped(result.error));
        }
        html += QStringLiteral("</figcaption></figure>\n");
    }
    html += QStringLiteral("</div>\n</body></html>\n");
    QFile file(QDir(folder).filePath(QStringLiteral("index.html")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(html.toUtf8()) >= 0;
}

// Goes to the shot's location (after the state's steps, when it has one)
// and saves the window's picture; `startFailure` names why the application
// is not there to be shown.
Result takePicture(const QString &folder, const QString &language, const Shot &shot,
                   const QString &startFailure, Journey &journey, const ScreenState *state) {
    Result result{shot, language, QString(), QString()};
    QElapsedTimer clock;
    clock.start();
    g_qmlErrors.clear();
    if (!startFailure.isEmpty()) {
        result.error = QStringLiteral("The application did not start: ") + startFailure;
    } else if (state != nullptr && state->prepare && !state->prepare(journey)) {
        result.error = QStringLiteral("The state could not be prepared: ") + journey.failure();
    } else {
        journey.router()->go(shot.location);
        if (!journey.waitForLocation(shot.location)) {
            result.error = journey.failure();
        } else if (state != nullptr && state->arrange && !state->arrange(journey)) {
            result.error = QStringLiteral("The state could not be arranged: ") + journey.failure();
        } else {
            if (state != nullptr) {
                journey.waitForRest();
            }
            const QImage picture = journey.window()->grabWindow();
            const QString name =
                shot.fileStem + QLatin1Char('-') + language + QStringLiteral(".png");
            if (picture.isNull() || !picture.save(QDir(folder).filePath(name))) {
                result.error = QStringLiteral("The picture could not be taken or saved");
            } else {
                result.file = name;
            }
        }
    }
    if (result.error.isEmpty() && !g_qmlErrors.isEmpty()) {
        result.error = g_qmlErrors.join(QLatin1Char('\n'));
    }
    std::printf("%-4s %-28s %s  %.1f s%s%s\n", result.error.isEmpty() ? "ok" : "FAIL",
                qPrintable(shot.fileStem), qPrintable(language), clock.elapsed() / 1000.0,
                result.error.isEmpty() ? "" : "\n     ", qPrintable(result.error));
    std::fflush(stdout);
    return result;
}

// A fresh start of the application for one registered state.
void renderState(const QString &folder, const QString &language, const ScreenState &state,
                 std::vector<Result> *results) {
    const Shot shot{state.location, state.location, state.name, state.signedIn};
    Journey journey;
    const bool ready = journey.seed(QStringLiteral("onboarding_done"), QStringLiteral("true")) &&
                       journey.seed(QStringLiteral("app_language"), language) &&
                       (!state.signedIn || journey.signInAsDemo()) && journey.start() &&
                       journey.waitUntil([&] { return journey.app()->language() == language; },
                                         QStringLiteral("the language \"%1\"").arg(language));
    results->push_back(takePicture(folder, language, shot, ready ? QString() : journey.failure(),
                                   journey, &state));
}

// One start of the application in a language and session state; renders
// the given shots in turn.
void renderGroup(const QString &folder, const QString &language, bool signedIn,
                 const std::vector<Shot> &shots, std::vector<Result> *results) {
    std::vector<const Shot *> mine;
    for (const Shot &shot : shots) {
        if (shot.signedIn == signedIn) {
            mine.push_back(&shot);
        }
    }
    if (mine.empty()) {
        return;
    }
    Journey journey;
    const bool ready = journey.seed(QStringLiteral("onboarding_done"), QStringLiteral("true")) &&
                       journey.seed(QStringLiteral("app_language"), language) &&
                       (!signedIn || journey.signInAsDemo()) && journey.start() &&
                       journey.waitUntil([&] { return journey.app()->language() == language; },
                                         QStringLiteral("the language \"%1\"").arg(language));
    for (const Shot *shot : mine) {
        results->push_back(takePicture(folder, language, *shot,
                                       ready ? QString() : journey.failure(), journey, nullptr));
    }
}

}  // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: corvane_screenshots OUTDIR\n");
        return 64;
    }
    const QString folder = arguments.at(1);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(folder));
        return 1;
    }
    g_previousHandler = qInstallMessageHandler(collectQmlErrors);

    const std::vector<Shot> shots = allShots();
    std::vector<Result> results;
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ru")}) {
        for (const bool signedIn : {false, true}) {
            renderGroup(folder, language, signedIn, shots, &results);
        }
        for (const ScreenState &state : screenStates()) {
            renderState(folder, language, state, &results);
        }
    }
    // The grid in table order and then the states, each picture's languages
    // side by side.
    QStringList order;
    for (const Shot &shot : shots) {
        order.append(shot.fileStem);
    }
    for (const ScreenState &state : screenStates()) {
        order.append(state.name);
    }
    std::stable_sort(results.begin(), results.end(), [&](const Result &a, const Result &b) {
        return order.indexOf(a.shot.fileStem) < order.indexOf(b.shot.fileStem);
    });
    if (!writeIndex(folder, results)) {
        std::fprintf(stderr, "Cannot write the index page\n");
        return 1;
    }
    int failed = 0;
    for (const Result &result : results) {
        failed += result.error.isEmpty() ? 0 : 1;
    }
    std::printf("%zu pictures in %s/index.html; %d failed\n", results.size() - failed,
                qPrintable(folder), failed);
    return failed == 0 ? 0 : 1;
}
