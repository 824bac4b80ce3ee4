#pragma once

// The one call that crosses from the host program into the application
// library. The host creates the window and the QML engine, fills this
// structure, calls corvane_app_main once and never calls the library again.

#include <QStringList>

class QQuickView;
class QQmlEngine;

struct CorvaneHostContext {
    QQuickView *window = nullptr;
    QQmlEngine *engine = nullptr;
    QStringList arguments;
};

// Name of the exported entry point, for QLibrary::resolve.
inline constexpr char kCorvaneAppEntryName[] = "corvane_app_main";

// Returns 0 when the application's root was created; non-zero otherwise.
extern "C" using CorvaneAppEntry = int(*)(CorvaneHostContext * context);
