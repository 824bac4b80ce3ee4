/*
 * Drives the application's one QQuickWindow through the WindowManager interface. The window is
 * held by a guarded pointer, so once it is gone every action does nothing and every query answers
 * false. The constructor installs this object as the window's event filter. The filter turns a
 * close into closeRequested() while prevent-close is on, and reports minimising through
 * minimized(). destroy() lifts prevent-close before it closes the window, so its own close is not
 * swallowed, and then quits.
 */
#include "core/platform/qt_window_manager.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include "core/errors/errors.h"

namespace corvane {

QtWindowManager::QtWindowManager(QQuickWindow *window, QObject *parent)
    : WindowManager(parent), m_window(window) {
    if (m_window) {
        // Seen before the window's own close handling, so a refused close never
        // reaches QML or the application's last-window logic.
        m_window->installEventFilter(this);
    }
}

// A close is swallowed only while prevent-close is on. Every other event, and a close when it is
// off, goes on to the base filter and then to the window.
bool QtWindowManager::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window) {
        if (event->type() == QEvent::Close && m_preventClose) {
            // Ignoring the event and returning true together keep the window open: the event is
            // marked not accepted and stops here.
            event->ignore();
            emit closeRequested();
            return true;
        }
        // Fires on every state change that leaves the minimised flag set, not only on the change
        // into it.
        if (event->type() == QEvent::WindowStateChange &&
            (m_window->windowStates() & Qt::WindowMinimized)) {
            emit minimized();
        }
    }
    return WindowManager::eventFilter(watched, event);
}

QCoro::Task<void> QtWindowManager::ensureInitialized() {
    if (!m_window) {
        // m_window reads null once the window has been destroyed, so awaiting callers get this
        // error instead of acting on a dead window.
        throw StateError(QStringLiteral("The main window is gone"));
    }
    co_return;
}

QCoro::Task<void> QtWindowManager::waitUntilReadyToShow() {
    // The host loads the content before it starts the application, so the
    // window can be shown at once.
    co_return;
}

void QtWindowManager::setTitleBarStyleNormal() {
    if (!m_window) {
        return;
    }
    Qt::WindowFlags flags = m_window->flags();
    // The frameless and customise hints hide or replace the system title bar, so they are cleared
    // before the standard title and button hints are added.
    flags &= ~(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    flags |= Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    m_window->setFlags(flags);
}

bool QtWindowManager::isFullScreen() const {
    return m_window && (m_window->windowStates() & Qt::WindowFullScreen);
}

void QtWindowManager::setState(Qt::WindowState state, bool on) {
    if (!m_window) {
        return;
    }
    // Reads the whole set so only the one flag changes: unmaximize() on a window that is both
    // maximised and full-screen leaves it full-screen.
    Qt::WindowStates states = m_window->windowStates();
    states.setFlag(state, on);
    m_window->setWindowStates(states);
}

void QtWindowManager::setFullScreen(bool fullScreen) {
    setState(Qt::WindowFullScreen, fullScreen);
}

bool QtWindowManager::isMaximized() const {
    return m_window && (m_window->windowStates() & Qt::WindowMaximized);
}

void QtWindowManager::unmaximize() {
    setState(Qt::WindowMaximized, false);
}

bool QtWindowManager::isMinimized() const {
    return m_window && (m_window->windowStates() & Qt::WindowMinimized);
}

void QtWindowManager::restore() {
    setState(Qt::WindowMinimized, false);
}

void QtWindowManager::setSize(QSize size) {
    if (m_window) {
        m_window->resize(size);
    }
}

void QtWindowManager::center() {
    if (!m_window) {
        return;
    }
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    // Example: an available area at (0, 0) of 1920x1040 and a window of 800x600 put the window at
    // (560, 220). A window larger than the area gets a negative offset and overhangs it on both
    // sides.
    const QRect area = screen->availableGeometry();
    const QSize size = m_window->size();
    m_window->setPosition(area.x() + (area.width() - size.width()) / 2,
                          area.y() + (area.height() - size.height()) / 2);
}

void QtWindowManager::setMinimumSize(QSize size) {
    if (m_window) {
        m_window->setMinimumSize(size);
    }
}

void QtWindowManager::setBackgroundColor(QColor color) {
    if (m_window) {
        m_window->setColor(color);
    }
}

void QtWindowManager::setSkipTaskbar(bool skip) {
    if (!m_window) {
        return;
    }
    // Qt has no portable "skip taskbar" flag; a tool window is the closest.
    Qt::WindowFlags flags = m_window->flags();
    flags.setFlag(Qt::Tool, skip);
    m_window->setFlags(flags);
}

void QtWindowManager::setTitle(const QString &title) {
    if (m_window) {
        m_window->setTitle(title);
    }
}

void QtWindowManager::show() {
    if (!m_window) {
        return;
    }
    // A minimised window would stay minimised through show(), so its minimised flag is cleared
    // first.
    if (isMinimized()) {
        restore();
    }
    m_window->show();
}

void QtWindowManager::hide() {
    if (m_window) {
        m_window->hide();
    }
}

void QtWindowManager::focus() {
    if (m_window) {
        m_window->raise();
        m_window->requestActivate();
    }
}

bool QtWindowManager::isVisible() const {
    return m_window && m_window->isVisible();
}

void QtWindowManager::setPreventClose(bool prevent) {
    m_preventClose = prevent;
}

void QtWindowManager::destroy() {
    // Cleared first so that the close below passes the event filter instead of turning into
    // another closeRequested().
    m_preventClose = false;
    if (m_window) {
        m_window->close();
    }
    // A hidden window closing is not "the last window closed", so the
    // process is ended explicitly, as the host's quit-on-destroy would.
    QCoreApplication::quit();
}

}  // namespace corvane
