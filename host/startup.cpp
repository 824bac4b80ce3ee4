/*
 * Reads the host's own flag and runs the start-up steps on a HostPlatform in a fixed order,
 * stopping early for an elevation handover or a running instance.
 */
#include "startup.h"

namespace corvane::host {

StartupOptions parseStartupOptions(const std::vector<std::string> &arguments) {
    StartupOptions options;
    options.arguments = arguments;
    for (const std::string &argument : arguments) {
        if (argument == "--no-elevate") {
            options.elevate = false;
        }
    }
    return options;
}

StartupDecision runHostStartup(HostPlatform &platform, const StartupOptions &options) {
    // Elevation comes before the instance claim, so a copy that hands over never holds the guard
    // the elevated copy is about to claim.
    if (options.elevate && !platform.isElevated()) {
        // The elevated copy takes over; refused or failed, this one ends
        // quietly either way.
        platform.relaunchElevated(options.arguments);
        return {false, 0};
    }
    if (platform.claimSingleInstance() == InstanceClaim::AlreadyRunning) {
        return {false, 0};
    }
    platform.bindChildProcesses();
    platform.attachConsole();
    platform.initializeComponents();
    return {true, 0};
}

}  // namespace corvane::host
