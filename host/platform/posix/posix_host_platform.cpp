#include "platform/posix/posix_host_platform.h"

#include <linux/capability.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>
#include <QLockFile>
#include <QString>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char **environ;

namespace corvane::host {
namespace {

std::string temporaryFolder() {
    const char *fromEnvironment = std::getenv("TMPDIR");
    std::string folder =
        fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

bool hasEffectiveNetAdmin() {
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    const int index = CAP_NET_ADMIN / 32;
    const unsigned mask = 1u << (CAP_NET_ADMIN % 32);
    return (data[index].effective & mask) != 0;
}

std::string ownExecutable() {
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) {
        return {};
    }
    return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace

std::string instanceLockPath() {
    return temporaryFolder() + "/CorvaneVPN_SingleInstance.lock";
}

std::string instanceSocketPath() {
    return temporaryFolder() + "/CorvaneVPN_SingleInstance.sock";
}

bool requestRunningInstanceShow() {
    const std::string path = instanceSocketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    bool delivered = false;
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0) {
        static const char request[] = "show\n";
        delivered = send(fd, request, sizeof(request) - 1, MSG_NOSIGNAL) ==
                    static_cast<ssize_t>(sizeof(request) - 1);
        if (delivered) {
            // Wait briefly for the first instance to acknowledge, so that it
            // has read the request before this process is gone.
            pollfd reply{fd, POLLIN, 0};
            if (poll(&reply, 1, 2000) > 0) {
                char ack[8];
                (void)recv(fd, ack, sizeof(ack), 0);
            }
        }
    }
    close(fd);
    return delivered;
}

std::vector<std::string> displayEnvironment() {
    static const char *const names[] = {"DISPLAY",          "WAYLAND_DISPLAY",
                                        "XAUTHORITY",       "XDG_RUNTIME_DIR",
                                        "XDG_SESSION_TYPE", "DBUS_SESSION_BUS_ADDRESS",
                                        "QT_QPA_PLATFORM",  "LANG",
                                        "LANGUAGE",         "LC_ALL",
                                        "LC_MESSAGES"};
    std::vector<std::string> entries;
    bool haveXauthority = false;
    for (const char *name : names) {
        const char *value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            entries.push_back(std::string(name) + "=" + value);
            haveXauthority = haveXauthority || std::strcmp(name, "XAUTHORITY") == 0;
        }
    }
    // The elevated copy gets another home folder; point it at this user's
    // X cookie when the session relies on the default place.
    const char *home = std::getenv("HOME");
    if (!haveXauthority && home != nullptr && *home != '\0') {
        const std::string cookie = std::string(home) + "/.Xauthority";
        struct stat info {};
        if (stat(cookie.c_str(), &info) == 0) {
            entries.push_back("XAUTHORITY=" + cookie);
        }
    }
    return entries;
}

PosixHostPlatform::PosixHostPlatform() = default;
PosixHostPlatform::~PosixHostPlatform() = default;

bool PosixHostPlatform::isElevated() {
    return geteuid() == 0 || hasEffectiveNetAdmin();
}

bool PosixHostPlatform::relaunchElevated(const std::vector<std::string> &arguments) {
    const std::string executable = ownExecutable();
    if (executable.empty()) {
        return false;
    }
    // pkexec clears the environment, so the display variables travel as
    // arguments of env; no shell is involved anywhere.
    std::vector<std::string> command = {"pkexec", "env"};
    for (const std::string &entry : displayEnvironment()) {
        command.push_back(entry);
    }
    command.push_back(executable);
    command.insert(command.end(), arguments.begin(), arguments.end());

    std::vector<char *> argv;
    for (std::string &part : command) {
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    return posix_spawnp(&child, "pkexec", nullptr, nullptr, argv.data(), environ) == 0;
}

InstanceClaim PosixHostPlatform::claimSingleInstance() {
    auto lock = std::make_unique<QLockFile>(QString::fromStdString(instanceLockPath()));
    // Only a live owner counts: a lock left by a crashed instance is taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return InstanceClaim::First;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        requestRunningInstanceShow();
        return InstanceClaim::AlreadyRunning;
    }
    // No usable temporary folder: run without the guard.
    return InstanceClaim::Unguarded;
}

}  // namespace corvane::host
