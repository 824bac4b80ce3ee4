#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "core/platform/tray_service.h"

namespace corvane {

class ProviderContainer;
class WindowManager;
class BackdropService;

// The native services the desktop shell works with.
struct ShellServices {
    WindowManager *window = nullptr;
    TrayService *tray = nullptr;
    BackdropService *backdrop = nullptr;
    // Folder of the running executable; the tray icon is looked up there.
    QString executableDir;
};

// The tray menu: "show", "hide", a separator and "quit", with Russian labels
// in every language and identifiers from ids.
QList<TrayMenuItem> buildTrayMenu(TrayMenuIds &ids);

// Prepares window, backdrop and tray, one step after the other. Never fails:
// a refused backdrop is ignored; a missing icon file or a refused tray step
// leaves the tray (or its remaining steps) out.
QCoro::Task<void> initWindowsShell(ShellServices services);

// Turns window and tray events into the desktop behaviour: closing and
// minimising hide the window, a left click on the icon toggles it, a right
// click pops the menu up, and the menu shows, hides or quits.
class WindowsTrayHandler : public QObject {
    Q_OBJECT

public:
    WindowsTrayHandler(WindowManager *window, TrayService *tray, QObject *parent = nullptr);

    void onWindowClose();
    void onWindowMinimize();
    void onTrayIconMouseDown();
    void onTrayIconRightMouseDown();
    // Acts on the key of the item with this identifier in the menu installed
    // last; unknown identifiers do nothing. Completes when the action has.
    QCoro::Task<void> onTrayMenuItemClick(int id);

signals:
    // The quit sequence stopped because a step failed; the application goes on.
    void quitFailed(const QString &errorText);

protected:
    // Runs before the tray icon and the window go on quit; an error stops
    // the quit.
    virtual QCoro::Task<void> beforeTrayQuit() = 0;

    WindowManager *windowManager() const { return m_window; }
    TrayService *trayService() const { return m_tray; }

private:
    void toggleWindow();
    void showWindow();
    QCoro::Task<void> quit();

    QPointer<WindowManager> m_window;
    QPointer<TrayService> m_tray;
    bool m_quitting = false;
};

// The root of the desktop shell: listens to the tray and the window for as
// long as it lives and keeps the window from closing. Quitting first awaits
// the beforeQuit hook (the tunnel engine's disconnect).
class WindowsAppWrapper final : public WindowsTrayHandler {
    Q_OBJECT

public:
    using QuitHook = std::function<QCoro::Task<void>()>;

    WindowsAppWrapper(WindowManager *window, TrayService *tray, QuitHook beforeQuit,
                      QObject *parent = nullptr);
    ~WindowsAppWrapper() override;

protected:
    QCoro::Task<void> beforeTrayQuit() override;

private:
    QuitHook m_beforeQuit;
    QList<QMetaObject::Connection> m_connections;
};

// The running application's quit hook: awaits the disconnect of the tunnel
// engine the connection controller uses (vpnEngineProvider of the container),
// which ends the core process and removes its session folder. Does nothing
// once the container is gone.
WindowsAppWrapper::QuitHook tunnelQuitHook(ProviderContainer *container);

}  // namespace corvane
