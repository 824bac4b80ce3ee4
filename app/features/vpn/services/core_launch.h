#pragma once

// How the engine reaches the tunnel core on a machine where this program
// holds no network rights (Linux): through the installed core launcher,
// which hands the core exactly the capabilities it needs.

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <optional>

namespace corvane {

// The installed launcher beside this program's installed folders, or an
// empty text when there is none (a build folder, Windows).
QString installedCoreLauncherPath();

// Whether this process may start the core itself: elevated on Windows, root
// or holding CAP_NET_ADMIN on Linux.
bool holdsCoreRights();

// The launcher to go through for a core at corePath, or an empty text to
// run the core directly: only the installed core is ever started through
// the launcher, and only when this process lacks the rights itself.
QString coreLauncherFor(const QString &corePath);

// The message with the remedy for a refusal of the launcher (its exit
// code), in the interface's language; nullopt for any other exit code.
std::optional<QString> coreLauncherRefusal(int exitCode);

// The message for a launcher this account may not start (not in its group).
QString coreLauncherNotAllowed();

// What the connection doctor says about the core: whether there is one this
// program can start, and its version ("sing-box version 1.13.2" reads
// "1.13.2").
struct CoreInfo {
    enum class State { Installed, Missing, Unavailable };
    State state = State::Missing;
    QString version;  // Installed
    QString problem;  // Unavailable: what is wrong and the remedy
};

// Asks the core for its version ("version"), through the launcher when
// launcherPath is set; a core that does not answer within limit is
// Unavailable.
QCoro::Task<CoreInfo> readCoreInfo(QString corePath, QString launcherPath,
                                   std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace corvane
