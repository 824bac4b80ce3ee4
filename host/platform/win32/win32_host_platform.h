#pragma once

// Windows start-up: administrator test and "runas" relaunch, the global
// single-instance mutex, the kill-on-close job object, the console and COM.
// Win32 and the standard library only.

#include <string>
#include <vector>

#include "startup.h"

namespace corvane::host {

// The process's arguments without the program name, split by the system's
// command-line rules and converted from UTF-16 to UTF-8. An argument that is
// not valid UTF-16 becomes an empty text.
std::vector<std::string> commandLineArgumentsUtf8();

// The part of a command line after the program name (quoted or not), as
// written; the parameters of the elevated relaunch.
std::wstring argumentsOfCommandLine(const std::wstring &commandLine);

// Shows the top-level window titled "Corvane VPN" (restoring it when
// minimised) and brings it to the foreground. False when there is none.
bool raiseExistingWindow();

class Win32HostPlatform final : public HostPlatform {
public:
    bool isElevated() override;
    bool relaunchElevated(const std::vector<std::string> &arguments) override;
    InstanceClaim claimSingleInstance() override;
    bool bindChildProcesses() override;
    void attachConsole() override;
    void initializeComponents() override;
    void shutdownComponents() override;
};

}  // namespace corvane::host
