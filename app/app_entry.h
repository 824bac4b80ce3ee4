#pragma once

// The one call that crosses from the host program into the application
// library. The host creates the window, the QML engine and its native
// services, fills this structure, calls corvane_app_main once and never calls
// the library again.

#include <QString>
#include <QStringList>

class QQuickView;
class QQmlEngine;
class QSystemTrayIcon;

// Puts a backdrop material on a native window (a HWND on Windows). Returns
// false when the window manager refuses it.
// (clang-format 14 misreads a function pointer type after extern "C".)
// clang-format off
extern "C" using CorvaneBackdropFunction = bool (*)(void *nativeWindow, int effect,
                                                    unsigned int tint, bool dark);
// clang-format on

struct CorvaneHostContext {
    // The main window, created hidden; the application shows it.
    QQuickView *window = nullptr;
    QQmlEngine *engine = nullptr;
    // The host's notification-area icon, not shown yet; null when the
    // platform has no tray.
    QSystemTrayIcon *trayIcon = nullptr;
    // Null when the platform has no backdrop materials.
    CorvaneBackdropFunction backdrop = nullptr;
    // Folder of the running executable ("app_icon.ico" is looked up there).
    QString executableDir;
    // The program's version, the same text as in its version block.
    QString version;
    // Command-line arguments without the program name.
    QStringList arguments;
};

// Name of the exported entry point, for QLibrary::resolve.
inline constexpr char kCorvaneAppEntryName[] = "corvane_app_main";

// Returns 0 when the application's root was created; non-zero otherwise.
// clang-format off
extern "C" using CorvaneAppEntry = int (*)(CorvaneHostContext *context);
// clang-format on
