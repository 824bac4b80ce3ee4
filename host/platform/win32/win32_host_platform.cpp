/*
 * Carries out the Windows start-up steps: it splits and converts the command line, relaunches
 * through the elevation prompt, guards the single instance with a named mutex and raises the
 * running window, and puts the process into a job that ends its children with it. The mutex and
 * job handles stay in globals for the life of the process.
 */
#include "platform/win32/win32_host_platform.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <iostream>

#include "corvane_product.h"

namespace corvane::host {
namespace {

constexpr wchar_t kMutexName[] = L"Global\\CorvaneVPN_SingleInstance";
constexpr wchar_t kWindowTitle[] = CORVANE_PRODUCT_NAME_WIDE;

// Kept for the whole life of the process and never closed: closing the job
// would end every child at once; the mutex marks this instance.
HANDLE g_instanceMutex = nullptr;
HANDLE g_job = nullptr;

// Converts in two passes: with a length of -1 the size includes the terminator, so L"ab" gives 3
// and the result is cut to 2. Invalid UTF-16 makes the call fail and yields an empty text.
std::string toUtf8(const wchar_t *text) {
    if (text == nullptr || *text == L'\0') {
        return {};
    }
    const int size =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string result(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, result.data(), size, nullptr,
                            nullptr) == 0) {
        return {};
    }
    result.resize(static_cast<size_t>(size) - 1);
    return result;
}

}  // namespace

std::vector<std::string> commandLineArgumentsUtf8() {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t **parts = CommandLineToArgvW(GetCommandLineW(), &count);
    if (parts == nullptr) {
        return arguments;
    }
    // Starts at 1 to skip the program name.
    for (int i = 1; i < count; ++i) {
        arguments.push_back(toUtf8(parts[i]));
    }
    LocalFree(parts);
    return arguments;
}

// For a line made of the quoted "C:\A B\app.exe", two spaces and --x, the closing quote ends the
// name and the spaces are skipped, leaving --x; an unquoted name ends at the first space or tab;
// an unclosed quote leaves nothing.
std::wstring argumentsOfCommandLine(const std::wstring &commandLine) {
    size_t position = 0;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        const size_t closing = commandLine.find(L'"', 1);
        position = closing == std::wstring::npos ? commandLine.size() : closing + 1;
    } else {
        while (position < commandLine.size() && commandLine[position] != L' ' &&
               commandLine[position] != L'\t') {
            ++position;
        }
    }
    while (position < commandLine.size() &&
           (commandLine[position] == L' ' || commandLine[position] == L'\t')) {
        ++position;
    }
    return commandLine.substr(position);
}

bool raiseExistingWindow() {
    HWND window = FindWindowW(nullptr, kWindowTitle);
    if (window == nullptr) {
        return false;
    }
    // A minimised window needs SW_RESTORE; SW_SHOW alone would leave it minimised.
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
    return true;
}

bool Win32HostPlatform::isElevated() {
    return IsUserAnAdmin() != FALSE;
}

bool Win32HostPlatform::relaunchElevated(const std::vector<std::string> &) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return false;
    }
    // The arguments as the system reports them, without the program name
    // (the elevated copy gets its own).
    const std::wstring parameters = argumentsOfCommandLine(GetCommandLineW());
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // The call finishes its work before it returns, because this process exits right afterwards.
    info.fMask = SEE_MASK_NOASYNC;
    info.hwnd = nullptr;
    info.lpVerb = L"runas";
    info.lpFile = path;
    info.lpParameters = parameters.c_str();
    info.lpDirectory = nullptr;
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
}

InstanceClaim Win32HostPlatform::claimSingleInstance() {
    // Asks for ownership at creation; when the mutex exists already, the handle refers to the
    // other instance's mutex and GetLastError reports ERROR_ALREADY_EXISTS.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, kMutexName);
    if (mutex == nullptr) {
        return InstanceClaim::Unguarded;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        raiseExistingWindow();
        CloseHandle(mutex);
        return InstanceClaim::AlreadyRunning;
    }
    g_instanceMutex = mutex;
    return InstanceClaim::First;
}

bool Win32HostPlatform::bindChildProcesses() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) {
        return false;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // When the last handle to the job closes, as it does when this process ends, every process in
    // the job is terminated.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits)) ||
        !AssignProcessToJobObject(job, GetCurrentProcess())) {
        CloseHandle(job);
        return false;
    }
    g_job = job;
    return true;
}

void Win32HostPlatform::attachConsole() {
    // Uses the parent's console when there is one; a new console is made only under a debugger.
    if (AttachConsole(ATTACH_PARENT_PROCESS) || !IsDebuggerPresent()) {
        return;
    }
    if (!AllocConsole()) {
        return;
    }
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) {
        _dup2(_fileno(stdout), 1);
    }
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) {
        _dup2(_fileno(stdout), 2);
    }
    std::ios::sync_with_stdio();
}

void Win32HostPlatform::initializeComponents() {
    // Makes this thread a single-threaded COM apartment.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void Win32HostPlatform::shutdownComponents() {
    CoUninitialize();
}

}  // namespace corvane::host
