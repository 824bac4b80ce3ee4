// corvane-core-launcher: starts the tunnel core with the three network
// capabilities it needs and nothing else, as the user who runs it.
//
// Installed root:corvane-vpn, mode 0750, with the file capabilities
// cap_net_admin,cap_net_bind_service,cap_net_raw+ep. It runs only the core
// at its installed path, raises the three capabilities into the ambient set
// (a file-capability core would lose the parent-death signal at exec; an
// ambient one keeps it), drops every other one and execs the core, which
// then dies with the program that started the launcher.

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/platform/core_launcher_codes.h"
#include "core_launcher.h"

extern char **environ;

namespace {

using namespace corvane::launcher;

constexpr int kNetworkCapabilities[] = {CAP_NET_ADMIN, CAP_NET_BIND_SERVICE, CAP_NET_RAW};

int refuse(int code, const std::string &message) {
    std::fprintf(stderr, "corvane-core-launcher: %s\n", message.c_str());
    return code;
}

struct CapabilitySets {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
};

bool readCapabilities(CapabilitySets &sets) {
    return syscall(SYS_capget, &sets.header, sets.data) == 0;
}

bool permitted(const CapabilitySets &sets, int capability) {
    return (sets.data[capability / 32].permitted & (1u << (capability % 32))) != 0;
}

// Keeps exactly the network capabilities (none for a command that needs no
// rights) in the permitted and inheritable sets, raises them into the
// ambient set, and drops everything else.
bool keepOnlyNetworkCapabilities(bool keep) {
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0) {
        return false;
    }
    CapabilitySets sets;
    if (keep) {
        for (const int capability : kNetworkCapabilities) {
            const unsigned bit = 1u << (capability % 32);
            sets.data[capability / 32].permitted |= bit;
            sets.data[capability / 32].inheritable |= bit;
        }
    }
    if (syscall(SYS_capset, &sets.header, sets.data) != 0) {
        return false;
    }
    if (keep) {
        for (const int capability : kNetworkCapabilities) {
            if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, capability, 0, 0) != 0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char *argv[]) {
    // The parent-death signal first: exec of this file-capability program
    // cleared the one the parent had set for us.
    const pid_t parentAtStart = getppid();
    if (prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0) {
        return refuse(kParentGone, "cannot tie the core to its parent");
    }
    const std::optional<pid_t> parent =
        expectedParent(std::getenv(kParentEnvironment), parentAtStart);
    if (!parent || getppid() != *parent || *parent <= 1) {
        return refuse(kParentGone, "the program that started the core is gone");
    }

    const std::optional<Request> request =
        parseArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (!request) {
        return refuse(kUsage, "usage: corvane-core-launcher run -c FILE | check -c FILE | version");
    }

    const bool root = getuid() == 0;
    if (!root) {
        struct stat self {};
        if (stat("/proc/self/exe", &self) != 0 || !inGroup(self.st_gid)) {
            return refuse(kNotInGroup, std::string("your account is not in the group ") +
                                           kGroupName + "; add it (sudo adduser $USER " +
                                           kGroupName + ") and sign in again");
        }
        CapabilitySets sets;
        if (!readCapabilities(sets)) {
            return refuse(kNoCapabilities, "cannot read the launcher's capabilities");
        }
        for (const int capability : kNetworkCapabilities) {
            if (!permitted(sets, capability)) {
                return refuse(kNoCapabilities,
                              "the launcher was not granted its network capabilities; "
                              "reinstall the corvane-vpn package");
            }
        }
    }

    int code = 0;
    const std::optional<std::string> core =
        resolveCorePath(kSettingsPath, kDefaultCorePath, 0, &code);
    if (!core) {
        switch (code) {
            case kCoreMissing:
                return refuse(code, std::string("no tunnel core at ") + kDefaultCorePath);
            case kBadSettings:
                return refuse(code, std::string(kSettingsPath) +
                                        " must belong to root and name the core as core=/PATH");
            default:
                return refuse(code, "the tunnel core or a folder above it is not root's alone");
        }
    }
    if (!root && !keepOnlyNetworkCapabilities(request->command == Command::Run)) {
        return refuse(kNoCapabilities, "cannot hand the network capabilities to the core");
    }
    // Last look before the core takes over this process.
    if (getppid() != *parent) {
        return refuse(kParentGone, "the program that started the core is gone");
    }

    std::vector<std::string> arguments = coreArguments(*request);
    std::vector<char *> argumentList;
    for (std::string &argument : arguments) {
        argumentList.push_back(argument.data());
    }
    argumentList.push_back(nullptr);
    std::vector<std::string> environment = cleanEnvironment(environ);
    std::vector<char *> environmentList;
    for (std::string &entry : environment) {
        environmentList.push_back(entry.data());
    }
    environmentList.push_back(nullptr);
    // By its resolved path: only root may change the file or a folder above it.
    execve(core->c_str(), argumentList.data(), environmentList.data());
    return refuse(kExecFailed, "cannot run the tunnel core " + *core);
}
