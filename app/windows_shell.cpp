/*
 * Sets up the desktop shell at start-up. initWindowsShell() prepares the window, applies the
 * backdrop and installs the tray icon and menu in that order; a failure in any step is logged and
 * does not stop the steps after it. WindowsTrayHandler hides the window on close and minimize,
 * toggles it on a tray click, and maps menu items by key to show, hide and quit. Its quit() awaits
 * beforeTrayQuit() and then destroys the tray and the window. WindowsAppWrapper connects tray and
 * window signals to these handlers and takes beforeTrayQuit() from a hook; tunnelQuitHook() builds
 * a hook that disconnects the VPN engine.
 */
#include "windows_shell.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QSize>

#include "core/container/provider_container.h"
#include "core/errors/errors.h"
#include "core/logging/log.h"
#include "core/platform/backdrop_service.h"
#include "core/platform/window_manager.h"
#include "corvane_product.h"
#include "features/vpn/services/vpn_engine.h"
#include "features/vpn/services/vpn_service.h"

namespace corvane {
namespace {

// Passed as the tint of the Mica effect in applyBackdrop().
constexpr quint32 kBackdropTint = 0xFF0A0E1A;

// The window options applied once at start-up.
QCoro::Task<void> prepareWindow(WindowManager *window) {
    // Both awaits finish before any window state is read or changed.
    co_await window->ensureInitialized();
    co_await window->waitUntilReadyToShow();
    window->setTitleBarStyleNormal();
    // Full-screen, maximized and minimized states are undone first, so the size and centring below
    // apply to a normal window.
    if (window->isFullScreen()) {
        window->setFullScreen(false);
    }
    if (window->isMaximized()) {
        window->unmaximize();
    }
    if (window->isMinimized()) {
        window->restore();
    }
    window->setSize(QSize(CORVANE_WINDOW_WIDTH, CORVANE_WINDOW_HEIGHT));
    window->center();
    window->setMinimumSize(QSize(CORVANE_WINDOW_MIN_WIDTH, CORVANE_WINDOW_MIN_HEIGHT));
    // Alpha 0 leaves the window background fully transparent.
    window->setBackgroundColor(QColor(0, 0, 0, 0));
    window->setSkipTaskbar(false);
    window->setTitle(QStringLiteral(CORVANE_PRODUCT_NAME));
    if (window->isMinimized()) {
        window->restore();
    }
    window->show();
    window->focus();
}

QCoro::Task<void> applyBackdrop(BackdropService *backdrop) {
    co_await backdrop->initialize();
    co_await backdrop->setEffect(kBackdropMica, kBackdropTint, true);
}

}  // namespace

// ids.next() gives the items consecutive ids in this order; clicks are later matched by id and
// then acted on by key. The separator has an empty key and is disabled. The labels are fixed
// strings and are not translated.
QList<TrayMenuItem> buildTrayMenu(TrayMenuIds &ids) {
    QList<TrayMenuItem> items;
    items.append({ids.next(), QStringLiteral("show"), QStringLiteral("Открыть"),
                  TrayMenuItem::Kind::Normal, true});
    items.append({ids.next(), QStringLiteral("hide"), QStringLiteral("Скрыть"),
                  TrayMenuItem::Kind::Normal, true});
    items.append({ids.next(), QString(), QString(), TrayMenuItem::Kind::Separator, false});
    items.append({ids.next(), QStringLiteral("quit"), QStringLiteral("Выход"),
                  TrayMenuItem::Kind::Normal, true});
    return items;
}

// The steps run one after another; each is awaited before the next starts.
QCoro::Task<void> initWindowsShell(ShellServices services) {
    if (services.window != nullptr) {
        try {
            co_await prepareWindow(services.window);
        } catch (const std::exception &error) {
            // The error is logged and start-up goes on to the backdrop and the tray.
            logWarning(lcShell(),
                       QStringLiteral("Preparing the window failed: ") + errorDisplayText(error));
        }
    }

    if (services.backdrop != nullptr) {
        try {
            co_await applyBackdrop(services.backdrop);
        } catch (const std::exception &error) {
            // Expected everywhere but on Windows; the window keeps its colour.
            logDebug(lcShell(), QStringLiteral("No backdrop: ") + errorDisplayText(error));
        }
    }

    // Without a tray service or an executable directory, the tray is skipped entirely.
    if (services.tray == nullptr || services.executableDir.isEmpty()) {
        co_return;
    }
    const QString iconPath =
        QFileInfo(QDir(services.executableDir).filePath(QStringLiteral("app_icon.ico")))
            .absoluteFilePath();
    // A missing icon file means no tray icon, tooltip or menu at all.
    if (!QFileInfo(iconPath).isFile()) {
        co_return;
    }
    try {
        services.tray->setIcon(iconPath);
        services.tray->setToolTip(QStringLiteral(CORVANE_PRODUCT_NAME));
        TrayMenuIds ids;
        services.tray->setContextMenu(buildTrayMenu(ids));
    } catch (const std::exception &error) {
        logWarning(lcShell(), QStringLiteral("The tray is incomplete: ") + errorDisplayText(error));
    }
}

// --- WindowsTrayHandler ------------------------------------------------------

WindowsTrayHandler::WindowsTrayHandler(WindowManager *window, TrayService *tray, QObject *parent)
    : QObject(parent), m_window(window), m_tray(tray) {}

// Closing only hides the window; the wrapper sets setPreventClose(true), so closeRequested arrives
// here instead of the window closing.
void WindowsTrayHandler::onWindowClose() {
    if (m_window) {
        m_window->hide();
    }
}

void WindowsTrayHandler::onWindowMinimize() {
    if (m_window) {
        m_window->hide();
    }
}

void WindowsTrayHandler::onTrayIconMouseDown() {
    toggleWindow();
}

void WindowsTrayHandler::onTrayIconRightMouseDown() {
    if (m_tray) {
        m_tray->popUpContextMenu();
    }
}

void WindowsTrayHandler::showWindow() {
    if (!m_window) {
        return;
    }
    if (m_window->isMinimized()) {
        m_window->restore();
    }
    m_window->show();
    m_window->focus();
}

void WindowsTrayHandler::toggleWindow() {
    if (!m_window) {
        return;
    }
    if (m_window->isVisible()) {
        m_window->hide();
    } else {
        showWindow();
    }
}

QCoro::Task<void> WindowsTrayHandler::onTrayMenuItemClick(int id) {
    if (!m_tray) {
        co_return;
    }
    QString key;
    // The id is looked up in the menu currently set on the tray; an unknown id leaves the key
    // empty, which matches no branch, so nothing happens.
    for (const TrayMenuItem &item : m_tray->contextMenu()) {
        if (item.id == id) {
            key = item.key;
            break;
        }
    }
    if (key == QLatin1String("show")) {
        showWindow();
    } else if (key == QLatin1String("hide")) {
        if (m_window) {
            m_window->hide();
        }
    } else if (key == QLatin1String("quit")) {
        co_await quit();
    }
}

QCoro::Task<void> WindowsTrayHandler::quit() {
    // A second quit while the first is still awaiting returns at once.
    if (m_quitting) {
        co_return;  // the first click's sequence is still running
    }
    m_quitting = true;
    // The handler may be destroyed during the await, so members are reached only after this guard
    // is checked.
    QPointer<WindowsTrayHandler> self(this);
    try {
        co_await beforeTrayQuit();
    } catch (const std::exception &error) {
        // The flag is reset so a later quit can try again, and quitFailed carries the error text.
        if (self) {
            self->m_quitting = false;
            logWarning(lcShell(), QStringLiteral("Quit stopped: ") + errorDisplayText(error));
            emit self->quitFailed(errorDisplayText(error));
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    // This is reached only after the hook succeeded: the tray is destroyed first, then the window.
    if (m_tray) {
        m_tray->destroy();
    }
    if (m_window) {
        m_window->destroy();
    }
}

// --- WindowsAppWrapper -------------------------------------------------------

WindowsAppWrapper::WindowsAppWrapper(WindowManager *window, TrayService *tray, QuitHook beforeQuit,
                                     QObject *parent)
    : WindowsTrayHandler(window, tray, parent), m_beforeQuit(std::move(beforeQuit)) {
    // Without a tray service, no tray signals are connected.
    if (tray != nullptr) {
        m_connections.append(connect(tray, &TrayService::leftMouseDown, this,
                                     &WindowsTrayHandler::onTrayIconMouseDown));
        m_connections.append(connect(tray, &TrayService::rightMouseDown, this,
                                     &WindowsTrayHandler::onTrayIconRightMouseDown));
        m_connections.append(connect(tray, &TrayService::menuItemClicked, this, [this](int id) {
            // The task holds a guard of its own; nothing here outlives it.
            QCoro::connect(onTrayMenuItemClick(id), this, [] {});
        }));
    }
    if (window != nullptr) {
        m_connections.append(connect(window, &WindowManager::closeRequested, this,
                                     &WindowsTrayHandler::onWindowClose));
        m_connections.append(connect(window, &WindowManager::minimized, this,
                                     &WindowsTrayHandler::onWindowMinimize));
        // This makes a close request emit closeRequested, handled by onWindowClose(), instead of
        // closing the window.
        window->setPreventClose(true);
    }
}

WindowsAppWrapper::~WindowsAppWrapper() {
    // Every connection made in the constructor is undone explicitly.
    for (const auto &connection : m_connections) {
        disconnect(connection);
    }
}

QCoro::Task<void> WindowsAppWrapper::beforeTrayQuit() {
    // Without a hook, quitting goes straight on to destroying the tray and the window.
    if (m_beforeQuit) {
        co_await m_beforeQuit();
    }
}

namespace {

QCoro::Task<void> disconnectTunnel(QPointer<ProviderContainer> container) {
    // If the container is already gone at quit time, there is nothing to disconnect.
    if (!container) {
        co_return;
    }
    const std::shared_ptr<VpnEngine> engine = container->read(vpnEngineProvider);
    if (engine) {
        co_await engine->disconnect();
    }
}

}  // namespace

WindowsAppWrapper::QuitHook tunnelQuitHook(ProviderContainer *container) {
    QPointer<ProviderContainer> guard(container);
    // The lambda captures the guard rather than the raw pointer; each call starts a new disconnect
    // task.
    return [guard] { return disconnectTunnel(guard); };
}

}  // namespace corvane
