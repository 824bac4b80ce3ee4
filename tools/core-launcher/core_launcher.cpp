/*
 * Holds the launcher's decisions as functions over strings, file metadata and the process's ids.
 * They accept only the three allowed command lines and map them to the core's arguments. They
 * judge whether a path and every folder above it can be trusted, and pick the core from an
 * optional settings file. They also build a minimal environment and check the caller's group and
 * expected parent. resolveCorePath combines checkTrusted and coreFromSettings and reports refusals
 * through the shared launcher codes; main calls the other functions one by one.
 */
#include "core_launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/platform/core_launcher_codes.h"

namespace corvane::launcher {
namespace {

// An empty value is refused; en_US.UTF-8 passes, while a value with a space or a slash does not.
bool isPlainValue(const std::string &value) {
    for (const char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '@' ||
                           c == '+' || c == ':';
        if (!plain) {
            return false;
        }
    }
    return !value.empty();
}

// Strips spaces, tabs and carriage returns from both ends, so CRLF lines parse, and an all-blank
// line becomes empty.
std::string trimmed(const std::string &text) {
    const char *blank = " \t\r";
    const std::size_t first = text.find_first_not_of(blank);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

// lstat does not follow links, so a symbolic link is neither a directory nor a regular file and
// yields NotRegular. Any lstat error other than a missing entry counts as NotOwned.
Trust checkOne(const std::string &path, uid_t ownerUid, bool folder) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? Trust::Missing : Trust::NotOwned;
    }
    if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)) {
        return Trust::NotRegular;
    }
    if (info.st_uid != 0 && info.st_uid != ownerUid) {
        return Trust::NotOwned;
    }
    // Group write counts only when the group is gid 0: mode 0775 with group 0 passes, while the
    // same mode with group 100 gives Writable.
    if ((info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && info.st_gid != 0)) {
        return Trust::Writable;
    }
    return Trust::Trusted;
}

}  // namespace

std::optional<Request> parseArguments(const std::vector<std::string> &arguments) {
    // Exactly one argument, "version"; anything after it is refused.
    if (arguments.size() == 1 && arguments[0] == "version") {
        return Request{Command::Version, {}};
    }
    if (arguments.size() != 3 || arguments[1] != "-c") {
        return std::nullopt;
    }
    const std::string &file = arguments[2];
    // A leading '-' is refused so the core cannot read the file name as one of its switches.
    if (file.empty() || file[0] == '-') {
        return std::nullopt;
    }
    if (arguments[0] == "run") {
        return Request{Command::Run, file};
    }
    if (arguments[0] == "check") {
        return Request{Command::Check, file};
    }
    return std::nullopt;
}

std::vector<std::string> coreArguments(const Request &request) {
    switch (request.command) {
        case Command::Version:
            return {"sing-box", "version"};
        case Command::Check:
            return {"sing-box", "check", "-c", request.configFile};
        case Command::Run:
            break;
    }
    return {"sing-box", "run", "-c", request.configFile};
}

Trust checkTrusted(const std::string &absolutePath, uid_t ownerUid) {
    if (absolutePath.empty() || absolutePath[0] != '/') {
        return Trust::Missing;
    }
    // Every folder from the root down: whoever may write one of them may put
    // another file in the core's place.
    std::size_t slash = 0;
    // The search starts at slash + 1 to skip the leading '/', so for /usr/lib/x the loop checks
    // /usr and then /usr/lib; the root is checked after the loop. A prefix that is not a directory
    // is reported as Missing.
    while ((slash = absolutePath.find('/', slash + 1)) != std::string::npos) {
        const Trust folder = checkOne(absolutePath.substr(0, slash), ownerUid, true);
        if (folder != Trust::Trusted) {
            return folder == Trust::NotRegular ? Trust::Missing : folder;
        }
    }
    const Trust root = checkOne("/", ownerUid, true);
    if (root != Trust::Trusted) {
        return root;
    }
    return checkOne(absolutePath, ownerUid, false);
}

std::optional<std::string> coreFromSettings(const std::string &text) {
    std::optional<std::string> core;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t equals = line.find('=');
        // A line without '=', a key other than core, or a second core line makes the whole text
        // invalid.
        if (equals == std::string::npos || trimmed(line.substr(0, equals)) != "core" || core) {
            return std::nullopt;
        }
        const std::string path = trimmed(line.substr(equals + 1));
        if (path.empty() || path[0] != '/') {
            return std::nullopt;
        }
        core = path;
    }
    // Text with no core line at all, such as only comments, also yields nullopt, which
    // resolveCorePath turns into kBadSettings.
    return core;
}

std::optional<std::string> resolveCorePath(const std::string &settingsPath,
                                           const std::string &defaultCore, uid_t ownerUid,
                                           int *code) {
    std::string core = defaultCore;
    const Trust settings = checkTrusted(settingsPath, ownerUid);
    // A missing settings file means defaultCore. A present file that is untrusted or unreadable is
    // refused rather than ignored.
    if (settings != Trust::Missing) {
        std::ifstream file(settingsPath);
        std::stringstream text;
        text << file.rdbuf();
        const std::optional<std::string> named =
            settings == Trust::Trusted && file ? coreFromSettings(text.str()) : std::nullopt;
        if (!named) {
            *code = kBadSettings;
            return std::nullopt;
        }
        core = *named;
    }
    // The core's own folders, not those of a link pointing at it.
    char real[PATH_MAX];
    // realpath follows links so that the check below judges the file execve will run. ENOENT or
    // ENOTDIR maps to kCoreMissing, and any other error to kCoreUntrusted.
    if (realpath(core.c_str(), real) == nullptr) {
        *code = errno == ENOENT || errno == ENOTDIR ? kCoreMissing : kCoreUntrusted;
        return std::nullopt;
    }
    switch (checkTrusted(real, ownerUid)) {
        case Trust::Trusted:
            return std::string(real);
        case Trust::Missing:
            *code = kCoreMissing;
            return std::nullopt;
        case Trust::NotOwned:
        case Trust::Writable:
        case Trust::NotRegular:
            break;
    }
    *code = kCoreUntrusted;
    return std::nullopt;
}

std::vector<std::string> cleanEnvironment(const char *const *environment) {
    // PATH is always this fixed value. Each kept name adds at most its first matching entry, and
    // only when that entry's value passes isPlainValue.
    std::vector<std::string> clean = {"PATH=/usr/local/bin:/usr/bin:/bin"};
    static const char *const kept[] = {"LANG", "LC_ALL", "LC_MESSAGES", "TZ"};
    for (const char *name : kept) {
        const std::string prefix = std::string(name) + "=";
        // A null environment array yields PATH alone.
        for (const char *const *entry = environment; entry != nullptr && *entry != nullptr;
             ++entry) {
            if (std::strncmp(*entry, prefix.c_str(), prefix.size()) == 0 &&
                isPlainValue(*entry + prefix.size())) {
                clean.emplace_back(*entry);
                break;
            }
        }
    }
    return clean;
}

bool inGroup(gid_t gid) {
    if (getgid() == gid || getegid() == gid) {
        return true;
    }
    // getgroups(0, nullptr) returns the number of supplementary groups; the second call fills the
    // vector, and only the entries it actually read are compared.
    const int count = getgroups(0, nullptr);
    if (count <= 0) {
        return false;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int read = getgroups(count, groups.data());
    for (int index = 0; index < read; ++index) {
        if (groups[static_cast<std::size_t>(index)] == gid) {
            return true;
        }
    }
    return false;
}

std::optional<pid_t> expectedParent(const char *value, pid_t fallback) {
    if (value == nullptr) {
        return fallback;
    }
    // At most nine digits keeps the decimal build-up below 10^9, within a 32-bit pid_t.
    if (*value == '\0' || std::strlen(value) > 9) {
        return std::nullopt;
    }
    pid_t pid = 0;
    for (const char *c = value; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return std::nullopt;
        }
        pid = pid * 10 + (*c - '0');
    }
    // 0 and 1 are refused even though they are well-formed numbers.
    if (pid <= 1) {
        return std::nullopt;
    }
    return pid;
}

}  // namespace corvane::launcher
