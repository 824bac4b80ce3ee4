/*
 * Creates, starts, awaits and stops child processes held through shared handles whose deleter
 * kills a process that is still running and defers deletion to the event loop. startOwnedProcess
 * turns the process's state change into an awaitable event through a local Gate object, and
 * waitForProcessExit awaits the finished signal with a timeout. stopOwnedProcess asks politely
 * first, then runs the platform's force-termination command as another owned process and waits
 * again. startProcessForSession ties a start to a caller-supplied currency check, so a start that
 * was overtaken is stopped instead of returned.
 */
#include "features/vpn/services/owned_process.h"

#include <QCoro/QCoroSignal>
#include <QProcess>

#include "core/errors/errors.h"
#include "core/platform/child_process.h"

namespace corvane {
namespace {

// Something to co_await for a signal that QCoro cannot wait for directly
// (QProcess::stateChanged is a private signal).
class Gate : public QObject {
    Q_OBJECT
public:
    // Re-emits as a plain public signal, which qCoro can await.
    void open() { emit opened(); }
signals:
    void opened();
};

}  // namespace

ProcessHandle makeOwnedProcess(const QString &program, const QStringList &arguments,
                               const QString &workingDirectory) {
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setWorkingDirectory(workingDirectory);
#ifdef Q_OS_UNIX
    // On Unix, the platform layer's hook, when it returns one, runs in the child before the
    // program is executed; an empty function leaves the child unmodified.
    if (std::function<void()> hook = platform::childLifetimeHook()) {
        process->setChildProcessModifier(hook);
    }
#endif
    // Runs when the last handle is released, whichever thread or signal that happens in.
    return ProcessHandle(process, [](QProcess *owned) {
        if (owned->state() == QProcess::NotRunning) {
            // deleteLater rather than delete, so dropping the handle inside one of the process's
            // own signal handlers does not destroy the sender while it is emitting.
            owned->deleteLater();
            return;
        }
        // Nobody holds the process any more: it must not outlive us. The
        // object goes once the process is reaped, so nothing blocks here.
        QObject::connect(owned, &QProcess::finished, owned, &QObject::deleteLater);
        // kill() does not wait; the finished signal connected above deletes the object once the
        // child has been reaped.
        owned->kill();
    });
}

QCoro::Task<void> startOwnedProcess(ProcessHandle process) {
    // The outcome arrives as a state change: Running, or NotRunning with
    // FailedToStart. A process that started and ended at once is a start.
    Gate gate;
    // The gate is the connection's context, so the connection ends when the gate goes out of scope
    // at the end of this coroutine.
    QObject::connect(process.get(), &QProcess::stateChanged, &gate,
                     [&gate](QProcess::ProcessState state) {
                         if (state != QProcess::Starting) {
                             gate.open();
                         }
                     });
    // Opened read-only: the parent reads the child's output and writes nothing to its input.
    process->start(QIODevice::ReadOnly);
    // A start that already settled synchronously, such as an immediate failure, needs no wait.
    if (process->state() == QProcess::Starting) {
        // At most 30 seconds; after a timeout the coroutine goes on and the check below judges
        // whatever state the process has reached.
        co_await qCoro(&gate, &Gate::opened, std::chrono::seconds(30));
    }
    // Only FailedToStart raises: a process that ran and exited during the wait counts as started,
    // and so does one still Starting after the timeout.
    if (process->state() == QProcess::NotRunning && process->error() == QProcess::FailedToStart) {
        throw FileSystemError(process->errorString(), process->program());
    }
}

QCoro::Task<bool> waitForProcessExit(ProcessHandle process, std::chrono::milliseconds timeout) {
    // A null handle, or a process that never ran or has already ended, counts as exited, so
    // callers need no checks of their own.
    if (!process || process->state() == QProcess::NotRunning) {
        co_return true;
    }
    // Resumes on finished or on timeout; the state check, not the signal, decides the answer.
    co_await qCoro(process.get(), &QProcess::finished, timeout);
    co_return process->state() == QProcess::NotRunning;
}

QCoro::Task<ProcessHandle> startProcessForSession(std::function<QCoro::Task<ProcessHandle>()> start,
                                                  std::function<bool()> isCurrent,
                                                  std::chrono::milliseconds stopWait) {
    // isCurrent is asked only after the start completes, because the caller's generation may move
    // during the wait.
    ProcessHandle process = co_await start();
    if (isCurrent()) {
        co_return process;
    }
    // An overtaken process is stopped here rather than left to the handle's deleter; a
    // TimeoutError from the stop reaches the caller.
    co_await stopOwnedProcess(process, stopWait);
    co_return ProcessHandle();
}

QCoro::Task<void> stopOwnedProcess(ProcessHandle process, std::chrono::milliseconds wait) {
    if (!process || process->state() == QProcess::NotRunning) {
        co_return;
    }
    // The id is read once, so the polite request and the forced termination address the same
    // process.
    const qint64 pid = process->processId();
    platform::requestTermination(pid);
    if (co_await waitForProcessExit(process, wait)) {
        co_return;
    }
    // An empty command means there is no separate program to run; otherwise the first element is
    // the program and the rest are its arguments.
    const std::vector<std::string> command = platform::forceTermination(pid);
    if (!command.empty()) {
        QStringList arguments;
        // Starts at 1 because element 0 is the program: {"taskkill.exe","/F","/PID","1234"} gives
        // program taskkill.exe and three arguments.
        for (std::size_t index = 1; index < command.size(); ++index) {
            arguments.append(QString::fromStdString(command[index]));
        }
        ProcessHandle killer =
            makeOwnedProcess(QString::fromStdString(command.front()), arguments, QString());
        co_await startOwnedProcess(killer);
        // The killer's exit is awaited with the same budget and its result ignored; the target
        // itself is checked below.
        co_await waitForProcessExit(killer, wait);
    }
    // In the worst case three waits run (polite, killer, target), 12 s with the default 4 s.
    if (co_await waitForProcessExit(process, wait)) {
        co_return;
    }
    // The error carries the per-stage wait, not the total time spent.
    throw TimeoutError(wait);
}

}  // namespace corvane

#include "owned_process.moc"
