// A small Windows console program over the host's Windows start-up code:
// scripts/test.sh cross-compiles it (and the host's resources) with mingw-w64
// to prove the Windows files build; on Windows (or wine) it also runs the
// single-instance and job-object steps for real.
//
// Exit code 0 when every check passed.

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/win32_host_platform.h"
#include "platform/win32/win32_window_theme.h"
#include "startup.h"

using corvane::host::argumentsOfCommandLine;
using corvane::host::InstanceClaim;
using corvane::host::Win32HostPlatform;

namespace {

int g_failures = 0;

void check(bool condition, const char *what) {
    std::printf("%s: %s\n", condition ? "ok" : "FAILED", what);
    if (!condition) {
        ++g_failures;
    }
}

}  // namespace

int wmain() {
    check(argumentsOfCommandLine(L"\"C:\\Program Files\\corvane_vpn.exe\" --a b") == L"--a b",
          "quoted program name is dropped");
    check(argumentsOfCommandLine(L"corvane_vpn.exe   --no-elevate") == L"--no-elevate",
          "plain program name is dropped");
    check(argumentsOfCommandLine(L"corvane_vpn.exe").empty(), "no arguments");

    const auto options = corvane::host::parseStartupOptions({"--no-elevate", "x"});
    check(!options.elevate && options.arguments.size() == 2, "--no-elevate is understood");

    Win32HostPlatform platform;
    const InstanceClaim first = platform.claimSingleInstance();
    check(first != InstanceClaim::AlreadyRunning, "first claim of the instance mutex");
    // A second claim in the same process sees the mutex that exists now.
    Win32HostPlatform again;
    check(again.claimSingleInstance() == InstanceClaim::AlreadyRunning ||
              first == InstanceClaim::Unguarded,
          "second claim finds the first");
    check(platform.bindChildProcesses(), "job object created and this process assigned");
    std::printf("arguments seen: %zu\n", corvane::host::commandLineArgumentsUtf8().size());
    return g_failures == 0 ? 0 : 1;
}
