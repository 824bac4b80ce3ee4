#pragma once

#include <memory>
#include <string>
#include <vector>

#include "startup.h"

class QLockFile;

namespace corvane::host {

// Where the per-machine single-instance lock and socket live: the system's
// temporary folder ($TMPDIR, otherwise /tmp).
std::string instanceLockPath();
std::string instanceSocketPath();

// Asks the running instance to show its window. False when nobody listens.
bool requestRunningInstanceShow();

// Start-up on Linux and other POSIX systems: the window runs as the user who
// started it and is never relaunched with more rights (only the tunnel core
// gets network capabilities, from the core launcher), so it always counts as
// elevated; --no-elevate changes nothing. The single instance is a lock file
// plus a local socket that a later start uses to raise this one's window. Children are tied to us
// by the app (parent death signal), so there is no job to set up here.
class PosixHostPlatform final : public HostPlatform {
public:
    PosixHostPlatform();
    ~PosixHostPlatform() override;

    bool isElevated() override;
    bool relaunchElevated(const std::vector<std::string> &arguments) override;
    InstanceClaim claimSingleInstance() override;
    bool bindChildProcesses() override { return true; }
    void attachConsole() override {}
    void initializeComponents() override {}

private:
    std::unique_ptr<QLockFile> m_lock;
};

}  // namespace corvane::host
