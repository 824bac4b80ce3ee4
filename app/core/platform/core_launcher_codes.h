#pragma once

// What the core launcher (tools/core-launcher) and the engine that starts it
// agree on: where the launcher and the core are installed, and the exit code
// of each refusal. Plain C++: the launcher links neither Qt nor the app.
//
// The codes stay clear of the core's own (0 for success, 1 for a fatal
// error, 2 for a crash of its runtime) so that the engine can tell a refusal
// from a core that ran and failed.

namespace corvane::launcher {

// Installed next to each other under one prefix: the programs in
// PREFIX/lib/corvane-vpn, the launcher in PREFIX/libexec/corvane-vpn. The
// engine finds the launcher from its own folder with this relative path.
inline constexpr const char *kLauncherFromProgramDir =
    "../../libexec/corvane-vpn/corvane-core-launcher";
// The only core the launcher runs, unless a root-owned settings file names
// another one.
inline constexpr const char *kDefaultCorePath = "/usr/lib/corvane-vpn/sing-box";
inline constexpr const char *kSettingsPath = "/etc/corvane-vpn/core-launcher.conf";
inline constexpr const char *kGroupName = "corvane-vpn";
// The process id of the program that starts the launcher. The launcher checks
// that this is still its parent once it has armed the parent-death signal.
inline constexpr const char *kParentEnvironment = "CORVANE_LAUNCHER_PARENT";

enum ExitCode : int {
    kUsage = 64,           // arguments other than the ones the engine uses
    kNotInGroup = 65,      // the caller is not in the launcher's group
    kCoreMissing = 66,     // no core at the core path
    kCoreUntrusted = 67,   // the core (or a folder above it) is not root's alone
    kNoCapabilities = 68,  // the launcher was not granted its capabilities
    kParentGone = 69,      // the parent that started the launcher is gone
    kBadSettings = 70,     // the settings file is not root's alone or unreadable
    kExecFailed = 71,      // the core could not be executed
};

inline constexpr int kFirstCode = kUsage;
inline constexpr int kLastCode = kExecFailed;

}  // namespace corvane::launcher
