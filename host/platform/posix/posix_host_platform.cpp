#include "platform/posix/posix_host_platform.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QLockFile>
#include <QString>
#include <cerrno>
#include <cstdlib>
#include <cstring>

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

PosixHostPlatform::PosixHostPlatform() = default;
PosixHostPlatform::~PosixHostPlatform() = default;

bool PosixHostPlatform::isElevated() {
    // The window never needs rights of its own here: the core launcher hands
    // the network capabilities to the tunnel core alone.
    return true;
}

bool PosixHostPlatform::relaunchElevated(const std::vector<std::string> &) {
    return false;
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
