#pragma once

// Child processes that the tunnel engine owns: started tied to our lifetime,
// stopped politely first and by force when they do not listen.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

class QProcess;

namespace corvane {

// Shared ownership of one child process. When the last handle goes, a still
// running process is killed and the object deleted on the event loop, so a
// handle may be dropped inside one of the process's own signals.
using ProcessHandle = std::shared_ptr<QProcess>;

// A process object for program, not yet started, that dies with this
// application even when the application is killed (see childLifetimeHook).
ProcessHandle makeOwnedProcess(const QString &program, const QStringList &arguments,
                               const QString &workingDirectory);

// Starts the process and waits until it runs. Raises FileSystemError when
// the program cannot be started.
QCoro::Task<void> startOwnedProcess(ProcessHandle process);

// Waits until the process has ended, at most timeout. True when it has ended
// (or never ran).
QCoro::Task<bool> waitForProcessExit(ProcessHandle process, std::chrono::milliseconds timeout);

// Awaits start, which starts a process. Returns it while isCurrent() still
// answers true; otherwise stops it and returns null.
QCoro::Task<ProcessHandle> startProcessForSession(
    std::function<QCoro::Task<ProcessHandle>()> start, std::function<bool()> isCurrent,
    std::chrono::milliseconds stopWait = std::chrono::seconds(4));

// Asks the process to terminate and waits up to wait for it to exit; then
// ends it by force (SIGKILL, or "taskkill.exe /F /PID n" on Windows) and
// waits up to wait again. A process still alive after that raises
// TimeoutError. A null or finished process returns at once.
QCoro::Task<void> stopOwnedProcess(ProcessHandle process,
                                   std::chrono::milliseconds wait = std::chrono::seconds(4));

}  // namespace corvane
