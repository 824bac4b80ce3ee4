#pragma once

// The host's start-up sequence before the window exists, behind a small
// platform interface so that it reads the same on every system and can be
// exercised with a fake. Standard C++ only: the Windows build and its
// cross-compile check use it without Qt.

#include <string>
#include <vector>

namespace corvane::host {

enum class InstanceClaim {
    First,           // this process is the one instance
    AlreadyRunning,  // another instance runs; it was asked to show its window
    Unguarded,       // the guard could not be set up; start anyway
};

class HostPlatform {
public:
    virtual ~HostPlatform() = default;

    // Administrator rights (Windows) or root / CAP_NET_ADMIN (POSIX).
    virtual bool isElevated() = 0;
    // Starts an elevated copy of this program with the same arguments. The
    // caller exits whatever this returns (refused, failed or started).
    virtual bool relaunchElevated(const std::vector<std::string> &arguments) = 0;
    virtual InstanceClaim claimSingleInstance() = 0;
    // Ties every child process to this one (a kill-on-close job on Windows).
    // Returns false when that is not available; start-up goes on.
    virtual bool bindChildProcesses() = 0;
    // Attaches a console for diagnostics where the platform needs one.
    virtual void attachConsole() = 0;
    virtual void initializeComponents() = 0;
    // Undoes initializeComponents when the message loop has ended.
    virtual void shutdownComponents() {}
};

struct StartupOptions {
    // --no-elevate skips the elevation step (tests and the demo).
    bool elevate = true;
    // Command-line arguments without the program name.
    std::vector<std::string> arguments;
};

struct StartupDecision {
    bool proceed = true;  // false: exit now with exitCode
    int exitCode = 0;
};

// The command-line arguments the host understands itself.
StartupOptions parseStartupOptions(const std::vector<std::string> &arguments);

// Elevation, single instance, child-process binding, console, components;
// strictly in this order.
StartupDecision runHostStartup(HostPlatform &platform, const StartupOptions &options);

}  // namespace corvane::host
