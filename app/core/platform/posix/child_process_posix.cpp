#include "core/platform/child_process.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>
#include <csignal>

#ifdef __linux__
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

namespace corvane::platform {

const char *coreProgramFileName() {
    return "sing-box";
}

bool holdsNetworkRights() {
    if (::geteuid() == 0) {
        return true;
    }
#ifdef __linux__
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    return (data[CAP_NET_ADMIN / 32].effective & (1u << (CAP_NET_ADMIN % 32))) != 0;
#else
    return false;
#endif
}

std::function<void()> childLifetimeHook() {
#ifdef __linux__
    const pid_t parent = ::getpid();
    return [parent] {
        // A process group of its own: Ctrl-C in the terminal that started
        // the program goes to the program, which stops the core in order,
        // and does not kill the core behind its back.
        ::setpgid(0, 0);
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

SessionLock::SessionLock(const std::filesystem::path &path) : m_handle(-1) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_handle = fd;
}

SessionLock::~SessionLock() {
    if (m_handle >= 0) {
        ::close(static_cast<int>(m_handle));
    }
}

bool SessionLock::held() const {
    return m_handle >= 0;
}

bool sessionLockHeld(const std::filesystem::path &path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

}  // namespace corvane::platform
