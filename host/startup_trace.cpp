/*
 * Instruments start-up when environment variables ask for it: on the window's first frame it can
 * print a timestamp, grab a screenshot after a delay, and quit after a set time, printing resident
 * memory first. The first-frame hook disconnects itself, so each of these is set up once.
 */
#include "startup_trace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace corvane::host {

// A line such as "VmRSS:   12345 kB" yields 12345; without the file or the line the result is 0.
long residentMemoryKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

void installStartupTrace(QQuickWindow *window) {
    const bool trace = qEnvironmentVariableIntValue("CORVANE_STARTUP_TRACE") != 0;
    const QString screenshot = qEnvironmentVariable("CORVANE_SCREENSHOT");
    bool quitAfterSet = false;
    // Counts as set only when the variable holds an integer, so a value of 0 still arms the quit
    // timer.
    const int quitAfter = qEnvironmentVariableIntValue("CORVANE_QUIT_AFTER_MS", &quitAfterSet);
    if (!trace && screenshot.isEmpty() && !quitAfterSet) {
        return;
    }
    bool delaySet = false;
    int screenshotDelay = qEnvironmentVariableIntValue("CORVANE_SCREENSHOT_DELAY_MS", &delaySet);
    if (!delaySet) {
        screenshotDelay = 1500;
    }

    QPointer<QQuickWindow> guard(window);
    // Shared so that the lambda, which copies it, can remove its own connection.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [=]() {
            // The queued connection runs this on the window's thread; disconnecting first keeps it
            // to a single run.
            QObject::disconnect(*connection);
            if (trace) {
                std::printf("first-frame-epoch-ms=%lld\n",
                            static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                std::fflush(stdout);
            }
            if (!screenshot.isEmpty()) {
                // With the window as the timer's context, the shot is dropped if the window is
                // gone.
                QTimer::singleShot(screenshotDelay, guard, [=] {
                    if (!guard) {
                        return;
                    }
                    const QImage picture = guard->grabWindow();
                    if (picture.isNull() || !picture.save(screenshot)) {
                        std::fprintf(stderr, "Cannot write the screenshot %s\n",
                                     qPrintable(screenshot));
                    }
                });
            }
            if (quitAfterSet) {
                // Counts from the first frame, not from process start.
                QTimer::singleShot(quitAfter, qApp, [trace] {
                    if (trace) {
                        std::printf("rss-kb=%ld\n", residentMemoryKb());
                        std::fflush(stdout);
                    }
                    QCoreApplication::quit();
                });
            }
        },
        Qt::QueuedConnection);
}

}  // namespace corvane::host
