#pragma once

// Operating-system pieces of running child programs (the tunnel core). Plain
// standard-library types so that each implementation stays small: posix/ for
// Linux and macOS, win32/ for Windows.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace corvane::platform {

// File name of the tunnel core program: "sing-box" or "sing-box.exe".
const char *coreProgramFileName();

// Whether this process may start the core with the rights it needs for its
// tunnel. Windows: true; the host runs the whole program elevated. POSIX:
// root, or CAP_NET_ADMIN in the effective set.
bool holdsNetworkRights();

// Code to run in a freshly started child before its program is loaded, so
// that the child dies with this process even when this process is killed.
// POSIX: the child asks for SIGKILL on its parent's death and leaves the
// terminal's process group (Ctrl-C is for this process, which stops the
// child in order). Windows: empty; the host's job object does it. Runs between fork and exec, so it
// may only make async-signal-safe calls.
std::function<void()> childLifetimeHook();

// Asks a process to end: SIGTERM on POSIX. Windows has no such request for a
// console program, so the system ends it at once. False when the request
// could not be delivered (the process is already gone).
bool requestTermination(std::int64_t pid);

// Ends a process that did not answer requestTermination. On POSIX this sends
// SIGKILL itself and returns an empty list; on Windows it returns the command
// line that does it ("taskkill.exe", "/F", "/PID", pid), which the caller runs
// and waits for.
std::vector<std::string> forceTermination(std::int64_t pid);

// Limits a file or directory to its owner (0600 / 0700 on POSIX). On Windows
// the per-user application data folder already carries an owner-only access
// list, which new entries inherit, so nothing is changed there.
bool restrictToOwner(const std::filesystem::path &path);

// A lock file that marks a session folder as in use for as long as this
// process holds it; the system lets go of it when the process ends, however
// it ends. POSIX: an flock on the file. Windows: the file kept open without
// sharing, so it must be released before its folder can be removed.
class SessionLock {
public:
    // Creates the file if needed and takes the lock; held() tells whether
    // that worked.
    explicit SessionLock(const std::filesystem::path &path);
    ~SessionLock();
    SessionLock(const SessionLock &) = delete;
    SessionLock &operator=(const SessionLock &) = delete;

    bool held() const;

private:
    std::intptr_t m_handle;
};

// Whether a live process holds the session lock at path; false when there is
// no such file or nobody holds it.
bool sessionLockHeld(const std::filesystem::path &path);

}  // namespace corvane::platform
