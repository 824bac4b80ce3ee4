#pragma once

// The checks of the core launcher, apart from its main() so that they can be
// tested without root and without capabilities. Standard C++ and POSIX only.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace corvane::launcher {

enum class Command { Run, Check, Version };

struct Request {
    Command command = Command::Run;
    std::string configFile;  // empty for Version
};

// The command lines the engine uses, nothing else: "run -c FILE",
// "check -c FILE" and "version". A file that looks like an option is refused
// so that it cannot become one of the core's switches.
std::optional<Request> parseArguments(const std::vector<std::string> &arguments);

// The core's argument list for a request, program name first.
std::vector<std::string> coreArguments(const Request &request);

// Why a file may not be trusted with network rights, or nullopt when it may:
// the file and every folder above it must belong to root and be writable by
// nobody else (a folder writable by the root group only counts as root's).
// ownerUid is root's in production; tests pass their own.
enum class Trust { Trusted, Missing, NotOwned, Writable, NotRegular };
Trust checkTrusted(const std::string &absolutePath, uid_t ownerUid = 0);

// The "core=PATH" line of the settings file's text (lines starting with '#'
// and blank lines ignored). nullopt when the text is malformed, the path is
// not absolute or names the core more than once.
std::optional<std::string> coreFromSettings(const std::string &text);

// The core to run: the one the settings file names when that file exists
// (it must itself be trusted), otherwise defaultCore. Sets *code to a
// refusal when there is no usable answer.
std::optional<std::string> resolveCorePath(const std::string &settingsPath,
                                           const std::string &defaultCore, uid_t ownerUid,
                                           int *code);

// The environment the core gets: a fixed PATH and the caller's locale and
// time zone when they are plain values; nothing else (a capability-holding
// process is not a secure-execution one, so the loader would honour
// LD_PRELOAD and friends).
std::vector<std::string> cleanEnvironment(const char *const *environment);

// True when gid is the process's real or effective group or one of its
// supplementary groups.
bool inGroup(gid_t gid);

// The expected parent from the environment value (a decimal process id), or
// fallback when the value is absent. nullopt for a malformed value.
std::optional<pid_t> expectedParent(const char *value, pid_t fallback);

}  // namespace corvane::launcher
