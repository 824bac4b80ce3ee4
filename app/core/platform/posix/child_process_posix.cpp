#include "core/platform/child_process.h"

#include <sys/types.h>
#include <unistd.h>
#include <csignal>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace corvane::platform {

const char *coreProgramFileName() {
    return "sing-box";
}

std::function<void()> childLifetimeHook() {
#ifdef __linux__
    const pid_t parent = ::getpid();
    return [parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died between fork and prctl; then nobody would
        // send the signal any more.
        if (::getppid() != parent) {
            ::_exit(127);
        }
    };
#else
    return {};
#endif
}

bool requestTermination(std::int64_t pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGTERM) == 0;
}

std::vector<std::string> forceTermination(std::int64_t pid) {
    if (pid > 0) {
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    return {};
}

bool restrictToOwner(const std::filesystem::path &path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::perms mode = fs::is_directory(path, error)
                               ? fs::perms::owner_all
                               : fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(path, mode, fs::perm_options::replace, error);
    return !error;
}

}  // namespace corvane::platform
