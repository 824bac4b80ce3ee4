/*
 * Calls a backdrop function handed in by the host. A null function makes both operations throw
 * StateError. Otherwise setEffect passes the native window handle, effect, tint and dark flag, and
 * turns a false result into StateError. Because these are coroutines, each error reaches whoever
 * awaits the task.
 */
#include "core/platform/host_backdrop_service.h"

#include <QWindow>

#include "core/errors/errors.h"

namespace corvane {

HostBackdropService::HostBackdropService(CorvaneBackdropFunction function, QWindow *window)
    : m_function(function), m_window(window) {}

QCoro::Task<void> HostBackdropService::initialize() {
    if (m_function == nullptr) {
        throw StateError(QStringLiteral("Window backdrops are not supported on this platform"));
    }
    co_return;
}

QCoro::Task<void> HostBackdropService::setEffect(int effect, quint32 tint, bool dark) {
    if (m_function == nullptr) {
        throw StateError(QStringLiteral("Window backdrops are not supported on this platform"));
    }
    // The QPointer becomes null once the window is destroyed.
    if (!m_window) {
        throw StateError(QStringLiteral("The main window is gone"));
    }
    void *native = reinterpret_cast<void *>(m_window->winId());
    if (!m_function(native, effect, tint, dark)) {
        throw StateError(QStringLiteral("The window manager refused the backdrop"));
    }
    co_return;
}

}  // namespace corvane
