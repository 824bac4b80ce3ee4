// Whole-process measurements of the home screen in the real window
// (offscreen), signed in against the in-process service fake with the
// stand-in core as the tunnel core:
//
//   corvane_home_bench cpu [SECONDS]   connects from home, then reports the
//       CPU time this process spends over SECONDS (default 60) with home
//       shown and the live figures ticking, as a percentage of one core
//       (from /proc/self/stat: user + system time)
//   corvane_home_bench tabs [ROUNDS]   shows each tab (/home /regions /keys
//       /profile) once, then switches between them ROUNDS times (default
//       20) and reports, per tab, the median and worst time from the switch
//       to the first frame that shows it, next to one frame interval
//
// Both need a keychain (run inside tests/core/storage/with_unlocked_keyring.sh,
// as scripts/bench-cpu-connected.sh and scripts/bench-tab-switch.sh do).

#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "core/router/router.h"
#include "fixtures/journey.h"

using corvane::test::Journey;

namespace {

// User plus system time of this process, in seconds.
double processCpuSeconds() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.readAll();
    // The command name may hold spaces: the fields start after its ")".
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 here.
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks / double(sysconf(_SC_CLK_TCK));
}

QString statusOf(Journey &journey) {
    QQuickItem *page = journey.currentPage();
    QObject *model =
        page != nullptr ? page->findChild<QObject *>(QStringLiteral("homeViewModel")) : nullptr;
    return model != nullptr ? model->property("status").toString() : QString();
}

int measureCpu(Journey &journey, int seconds) {
    if (!journey.click(QStringLiteral("connectButton")) ||
        !journey.waitUntil([&] { return statusOf(journey) == QLatin1String("connected"); },
                           QStringLiteral("connected"), 30'000)) {
        std::fprintf(stderr, "%s\n", qPrintable(journey.failure()));
        return 1;
    }
    // Let the start settle (the account's reads, the first figures).
    QTest::qWait(3000);
    int frames = 0;
    QObject::connect(journey.window(), &QQuickWindow::frameSwapped, journey.window(),
                     [&frames] { ++frames; });
    const double before = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // A plain event loop, as the program runs: QTest::qWait wakes a hundred
    // times a second to sleep 10 ms and poll again, which alone cost most of
    // a percent of a core and is no part of the program.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double used = processCpuSeconds() - before;
    const double elapsed = wall.elapsed() / 1000.0;
    std::printf(
        "connected, home shown: %.2f s CPU over %.1f s = %.2f %% of one core "
        "(goal <= 1 %%); %d frames drawn\n",
        used, elapsed, 100.0 * used / elapsed, frames);
    return statusOf(journey) == QLatin1String("connected") ? 0 : 1;
}

// From go(location) to the first swapped frame after the page is there.
double switchTo(Journey &journey, const QString &location) {
    QQuickView *window = journey.window();
    bool swapped = false;
    QElapsedTimer clock;
    const QMetaObject::Connection connection =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
            if (journey.location() == location) {
                swapped = true;
            }
        });
    clock.start();
    journey.router()->go(location);
    while (!swapped && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    QObject::disconnect(connection);
    return swapped ? ms : -1;
}

int measureTabs(Journey &journey, int rounds) {
    const QStringList tabs = {QStringLiteral("/home"), QStringLiteral("/regions"),
                              QStringLiteral("/keys"), QStringLiteral("/profile")};
    for (const QString &tab : tabs) {
        journey.router()->go(tab);
        if (!journey.waitForLocation(tab)) {
            std::fprintf(stderr, "%s\n", qPrintable(journey.failure()));
            return 1;
        }
        journey.waitForRest(3000);
    }
    QHash<QString, QList<double>> times;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &tab : tabs) {
            const double ms = switchTo(journey, tab);
            if (ms < 0) {
                std::fprintf(stderr, "no frame of %s\n", qPrintable(tab));
                return 1;
            }
            times[tab].append(ms);
            // The page's transition ends before the next switch.
            QTest::qWait(400);
        }
    }
    const double refresh =
        journey.window()->screen() != nullptr ? journey.window()->screen()->refreshRate() : 60.0;
    const double frame = 1000.0 / (refresh > 0 ? refresh : 60.0);
    std::printf("tab switch to its first frame, %d rounds (one frame = %.1f ms):\n", rounds, frame);
    bool met = true;
    for (const QString &tab : tabs) {
        QList<double> list = times.value(tab);
        std::sort(list.begin(), list.end());
        const double median = list.at(list.size() / 2);
        met = met && median <= frame;
        std::printf("  %-9s median %6.1f ms, worst %6.1f ms\n", qPrintable(tab), median,
                    list.last());
    }
    std::printf("goal (median within one frame) met: %s\n", met ? "yes" : "no");
    return 0;
}

}  // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString mode = arguments.value(1);
    if (mode != QLatin1String("cpu") && mode != QLatin1String("tabs")) {
        std::fprintf(stderr, "usage: corvane_home_bench cpu [SECONDS] | tabs [ROUNDS]\n");
        return 64;
    }
    Journey journey;
    if (!journey.signInAsDemo() || !journey.start() ||
        !journey.waitForLocation(QStringLiteral("/home")) || !journey.waitForRest()) {
        std::fprintf(stderr, "%s\n", qPrintable(journey.failure()));
        return 1;
    }
    if (mode == QLatin1String("cpu")) {
        return measureCpu(journey, arguments.value(2, QStringLiteral("60")).toInt());
    }
    return measureTabs(journey, arguments.value(2, QStringLiteral("20")).toInt());
}
