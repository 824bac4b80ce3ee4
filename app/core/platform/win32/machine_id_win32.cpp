/*
 * Reads this computer's identifier from a registry value in the 64-bit view, giving nothing when
 * the value cannot be read or is empty.
 */
#include <windows.h>

#include "core/platform/machine_id.h"

namespace corvane::platform {

std::optional<QString> readMachineId() {
    wchar_t buffer[256] = {};
    // RegGetValueW counts in bytes, so the size is the buffer's 512 bytes, not its 256 characters.
    DWORD size = sizeof(buffer);
    const LSTATUS status =
        RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\SQMClient", L"MachineId",
                     RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, buffer, &size);
    if (status != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const QString value = QString::fromWCharArray(buffer);
    if (value.isEmpty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace corvane::platform
