/*
 * Turns SIGINT and SIGTERM on Unix, or console control events on Windows, into a call of onStop on
 * the Qt event loop. On Unix the handler only writes the signal number into one end of a socket
 * pair, and a QSocketNotifier on the other end calls onStop from the loop. On Windows the console
 * handler queues the call onto qApp.
 */
#include "stop_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace corvane::cli {
namespace {

#ifdef Q_OS_UNIX
int signalPipe[2] = {-1, -1};

// Only write(), which a signal handler may call, runs here; its result is ignored because a
// handler cannot act on a failure.
void onSignal(int number) {
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

#elif defined(Q_OS_WIN)
std::function<void()> *stopHandler = nullptr;

BOOL WINAPI onConsoleEvent(DWORD) {
    QMetaObject::invokeMethod(
        qApp, [] { (*stopHandler)(); }, Qt::QueuedConnection);
    return TRUE;
}

#endif

}  // namespace

#ifdef Q_OS_UNIX
bool watchStopSignals(std::function<void()> onStop) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return false;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupts instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [onStop] {
        char number = 0;
        if (::read(signalPipe[0], &number, 1) == 1) {
            onStop();
        }
    });
    return true;
}
#elif defined(Q_OS_WIN)
bool watchStopSignals(std::function<void()> onStop) {
    stopHandler = new std::function<void()>(std::move(onStop));
    return ::SetConsoleCtrlHandler(onConsoleEvent, TRUE) != FALSE;
}
#endif

}  // namespace corvane::cli
