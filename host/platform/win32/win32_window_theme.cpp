/*
 * Gives the main window its dark title bar and Mica backdrop through DWM window attributes. The
 * title bar follows the app theme read from the registry, and the backdrop function has C linkage
 * so the host can pass it on as a plain function pointer.
 */
#include "platform/win32/win32_window_theme.h"

#include <windows.h>

#include <dwmapi.h>

namespace corvane::host {
namespace {

constexpr DWORD kUseImmersiveDarkMode = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE
constexpr DWORD kSystemBackdropType = 38;    // DWMWA_SYSTEMBACKDROP_TYPE
constexpr int kBackdropMainWindow = 2;       // DWMSBT_MAINWINDOW (Mica)
constexpr int kEffectMica = 5;

}  // namespace

void applyTitleBarTheme(void *window) {
    DWORD light = 1;
    DWORD size = sizeof(light);
    // Only a DWORD value is accepted; any failure leaves the title bar as it is.
    const LSTATUS status = RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
    if (status != ERROR_SUCCESS) {
        return;
    }
    const BOOL dark = light == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(static_cast<HWND>(window), kUseImmersiveDarkMode, &dark, sizeof(dark));
}

bool handleTitleBarMessage(void *window, unsigned int message) {
    // This message arrives when the system's colourisation changes, and the registry setting is
    // then read again.
    if (message == WM_DWMCOLORIZATIONCOLORCHANGED) {
        applyTitleBarTheme(window);
        return true;
    }
    return false;
}

extern "C" bool corvaneSetWindowBackdrop(void *window, int effect, unsigned int, bool dark) {
    if (window == nullptr || effect != kEffectMica) {
        return false;
    }
    HWND handle = static_cast<HWND>(window);
    const BOOL darkMode = dark ? TRUE : FALSE;
    DwmSetWindowAttribute(handle, kUseImmersiveDarkMode, &darkMode, sizeof(darkMode));
    const int type = kBackdropMainWindow;
    // The result reports only whether the backdrop attribute was accepted.
    return SUCCEEDED(DwmSetWindowAttribute(handle, kSystemBackdropType, &type, sizeof(type)));
}

}  // namespace corvane::host
