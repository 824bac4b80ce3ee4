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

// The environment entries the elevated copy needs to reach the user's
// display and session, as NAME=value texts (only those that are set).
std::vector<std::string> displayEnvironment();

// Start-up on Linux and other POSIX systems: root or an effective
// CAP_NET_ADMIN counts as elevated; the relaunch goes through pkexec; the
// single instance is a lock file plus a local socket that a later start uses
// to raise this one's window. Children are tied to us by the app (parent
// death signal), so there is no job to set up here.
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
