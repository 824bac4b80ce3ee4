// Whole-process memory measurement of the product in the real window
// (offscreen), against the in-process service fake with the stand-in core as
// the tunnel core (scripts/bench-product.sh runs it and prints the figures
// table):
//
//   corvane_product_bench rounds [ROUNDS]
//       signed in, goes through the router to every route of the route table
//       and back, once; then ROUNDS more times (default 100). After each round
//       the QML heap is collected, deferred deletes run and malloc hands free
//       pages back, then the resident memory is read from /proc. Prints the
//       memory after the first round and the least-squares slope over the
//       further rounds in KB a round.
//
// It needs a keychain (run inside tests/core/storage/with_unlocked_keyring.sh).

#include <malloc.h>
#include <QApplication>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QUrl>
#include <cstdio>
#include <vector>

#include "core/router/route_table.h"
#include "core/router/router.h"
#include "fixtures/journey.h"

using corvane::RouteDefinition;
using corvane::RouteParameter;
using corvane::test::Journey;

namespace {

qint64 residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

// The memory a round leaves behind, without what is merely not yet freed:
// unreachable QML objects, deferred deletes and free pages malloc keeps.
// The in-process fake keeps a record of every request for tests to inspect;
// it is dropped so that the figure is the application's.
qint64 settledResidentKb(Journey &journey) {
    journey.service().service.clearRequests();
    for (int i = 0; i < 2; ++i) {
        journey.window()->engine()->collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    malloc_trim(0);
    return residentKb();
}

QQuickItem *findPageStack(QQuickItem *item) {
    if (item == nullptr) {
        return nullptr;
    }
    if (QByteArray(item->metaObject()->className()).startsWith("PageStack_QMLTYPE")) {
        return item;
    }
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findPageStack(child)) {
            return found;
        }
    }
    return nullptr;
}

// A location for each route, with a value for each parameter it takes.
QString locationFor(const RouteDefinition &route) {
    QStringList segments = route.pattern.split(QLatin1Char('/'));
    QStringList query;
    for (const RouteParameter &parameter : route.parameters) {
        const QString value =
            parameter.kind == RouteParameter::Kind::Integer ? QStringLiteral("1")
            : parameter.name == QLatin1String("uri")
                ? QStringLiteral(
                      "vless://0b0e3f5c-6a52-4f3b-9a55-8c1d2e3f4a5b@vpn.example.com:443"
                      "?type=tcp&security=tls&sni=vpn.example.com#Sample")
                : QStringLiteral("sample");
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value));
        if (parameter.source == RouteParameter::Source::Path) {
            const qsizetype index = segments.indexOf(QLatin1Char(':') + parameter.name);
            if (index >= 0) {
                segments[index] = encoded;
            }
        } else {
            query.append(parameter.name + QLatin1Char('=') + encoded);
        }
    }
    QString location = segments.join(QLatin1Char('/'));
    if (!query.isEmpty()) {
        location += QLatin1Char('?') + query.join(QLatin1Char('&'));
    }
    return location;
}

// Waits until the router shows `location` and the page stack's transition
// has ended, as a user who looks at each screen would.
bool arrive(Journey &journey, const QString &location) {
    return journey.waitUntil(
        [&] {
            const QQuickItem *stack = findPageStack(journey.window()->contentItem());
            return journey.location() == location && stack != nullptr &&
                   !stack->property("busy").toBool();
        },
        QStringLiteral("the page of %1").arg(location), 5000);
}

// One visit: push the route's location, wait for its page, go back home.
bool visit(Journey &journey, const QString &location) {
    journey.router()->push(location);
    const bool shown = arrive(journey, location);
    // Give the page's own reads a moment to answer, as they would while a
    // user looks at it.
    QTest::qWait(50);
    journey.router()->go(QStringLiteral("/home"));
    return arrive(journey, QStringLiteral("/home")) && shown;
}

int measureRounds(Journey &journey, int rounds) {
    std::vector<QString> locations;
    QStringList skipped;
    for (const RouteDefinition &route : corvane::routeTable()) {
        const QString location = locationFor(route);
        if (location == QLatin1String("/home")) {
            continue;  // where every visit returns to
        }
        // The first round finds out which routes a signed-in user can see:
        // the sign-in and onboarding routes lead back home.
        if (visit(journey, location)) {
            locations.push_back(location);
        } else {
            skipped.append(route.pattern);
            if (!arrive(journey, QStringLiteral("/home"))) {
                std::fprintf(stderr, "%s\n", qPrintable(journey.failure()));
                return 1;
            }
        }
    }
    std::printf("routes visited each round: %zu (+ /home); not shown to a signed-in user: %s\n",
                locations.size(), qPrintable(skipped.join(QLatin1Char(' '))));
    const qint64 afterFirst = settledResidentKb(journey);
    std::printf("rss-after-first-round-kb=%lld\n", afterFirst);
    std::fflush(stdout);

    std::vector<double> samples;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &location : locations) {
            if (!visit(journey, location)) {
                std::fprintf(stderr, "round %d: %s\n", round + 1, qPrintable(journey.failure()));
                return 1;
            }
        }
        samples.push_back(double(settledResidentKb(journey)));
        if ((round + 1) % 10 == 0) {
            std::fprintf(stderr, "round %d: %.0f KB\n", round + 1, samples.back());
        }
    }
    // Least-squares slope of the resident memory over the round number.
    const double n = double(samples.size());
    double sumX = 0, sumY = 0, sumXY = 0, sumXX = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double x = double(i + 1);
        sumX += x;
        sumY += samples[i];
        sumXY += x * samples[i];
        sumXX += x * x;
    }
    const double slope =
        samples.size() > 1 ? (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX) : 0.0;
    std::printf("rounds=%d\n", rounds);
    std::printf("rss-after-last-round-kb=%.0f\n", samples.empty() ? 0.0 : samples.back());
    std::printf("rss-slope-kb-per-round=%.2f\n", slope);
    return 0;
}

}  // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString mode = arguments.value(1);
    if (mode != QLatin1String("rounds")) {
        std::fprintf(stderr, "usage: corvane_product_bench rounds [ROUNDS]\n");
        return 64;
    }
    Journey journey;
    if (!journey.signInAsDemo() || !journey.start() ||
        !journey.waitForLocation(QStringLiteral("/home")) || !journey.waitForRest()) {
        std::fprintf(stderr, "%s\n", qPrintable(journey.failure()));
        return 1;
    }
    return measureRounds(journey, arguments.value(2, QStringLiteral("100")).toInt());
}
