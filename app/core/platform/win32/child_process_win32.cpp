/*
 * Windows versions of the child-process helpers: the core program's file name, termination by pid,
 * and a session lock held as an exclusively opened file. A SessionLock keeps its handle from
 * construction to destruction. sessionLockHeld detects such a lock from elsewhere by an open that
 * fails with a sharing violation.
 */
#include "core/platform/child_process.h"

#include <windows.h>

namespace corvane::platform {

const char *coreProgramFileName() {
    return "sing-box.exe";
}

bool holdsNetworkRights() {
    return true;
}

// An empty function means no hook runs for the child on this platform.
std::function<void()> childLifetimeHook() {
    // The host puts the whole process tree into a job object that ends every
    // member with the host.
    return {};
}

bool requestTermination(std::int64_t pid) {
    // A pid that cannot be opened (already ended, unknown or not permitted) returns false without
    // any attempt to terminate.
    HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) {
        return false;
    }
    const BOOL ended = ::TerminateProcess(process, 1);
    ::CloseHandle(process);
    return ended != FALSE;
}

std::vector<std::string> forceTermination(std::int64_t pid) {
    // Only builds the argument list for a forced kill; for pid 4321 it is {"taskkill.exe", "/F",
    // "/PID", "4321"}.
    return {"taskkill.exe", "/F", "/PID", std::to_string(pid)};
}

bool restrictToOwner(const std::filesystem::path &path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

SessionLock::SessionLock(const std::filesystem::path &path)
    : m_handle(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {
    // Share mode 0 opens the file exclusively and creates it when it is absent. A failed open
    // leaves INVALID_HANDLE_VALUE, which held() reports as not held.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    m_handle = reinterpret_cast<std::intptr_t>(file);
}

SessionLock::~SessionLock() {
    if (held()) {
        ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    }
}

bool SessionLock::held() const {
    return reinterpret_cast<HANDLE>(m_handle) != INVALID_HANDLE_VALUE;
}

bool sessionLockHeld(const std::filesystem::path &path) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Only a sharing violation means another handle holds the file; a missing file or any
        // other error counts as not held.
        return ::GetLastError() == ERROR_SHARING_VIOLATION;
    }
    ::CloseHandle(file);
    return false;
}

}  // namespace corvane::platform
