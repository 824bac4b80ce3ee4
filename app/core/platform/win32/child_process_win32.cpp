#include "core/platform/child_process.h"

#include <windows.h>

namespace corvane::platform {

const char *coreProgramFileName() {
    return "sing-box.exe";
}

std::function<void()> childLifetimeHook() {
    // The host puts the whole process tree into a job object that ends every
    // member with the host.
    return {};
}

bool requestTermination(std::int64_t pid) {
    HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) {
        return false;
    }
    const BOOL ended = ::TerminateProcess(process, 1);
    ::CloseHandle(process);
    return ended != FALSE;
}

std::vector<std::string> forceTermination(std::int64_t pid) {
    return {"taskkill.exe", "/F", "/PID", std::to_string(pid)};
}

bool restrictToOwner(const std::filesystem::path &path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace corvane::platform
