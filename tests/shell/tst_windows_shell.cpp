/*
 * Runs the Windows shell setup and the tray and window wrapper against fakes that all append
 * strings to one shared QStringList, so a test can compare the exact order of calls across window,
 * tray, backdrop and engine. initWindowsShell takes window, tray and backdrop pointers plus a
 * folder to look in for app_icon.ico, and tests pass null for the services a case does not use.
 * WindowsAppWrapper is built on a window, a tray and a quit hook that returns a task. Tests emit
 * the fakes' signals or call onTrayMenuItemClick, then check toggling, menu handling and the quit
 * sequence. The last two tests use the real Qt window manager and tray service.
 */
#include <QAction>
#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QMenu>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/container/provider_container.h"
#include "core/errors/errors.h"
#include "core/platform/backdrop_service.h"
#include "core/platform/qt_tray_service.h"
#include "core/platform/qt_window_manager.h"
#include "core/platform/window_manager.h"
#include "features/vpn/services/vpn_engine.h"
#include "features/vpn/services/vpn_service.h"
#include "fixtures/await_task.h"
#include "windows_shell.h"

using namespace corvane;

namespace {

// Records every call in one shared log, so the order across services shows.
class FakeWindow final : public WindowManager {
public:
    // The log is borrowed, not owned. Every test declares the list before the fakes, so the list
    // is destroyed after them.
    explicit FakeWindow(QStringList *log) : m_log(log) {}

    // Both setup coroutines finish without suspending, so the awaits in initWindowsShell complete
    // at once and the log entries stay in call order.
    QCoro::Task<void> ensureInitialized() override {
        m_log->append("window.init");
        co_return;
    }
    QCoro::Task<void> waitUntilReadyToShow() override {
        m_log->append("window.ready");
        co_return;
    }
    void setTitleBarStyleNormal() override { m_log->append("window.titleBar"); }
    bool isFullScreen() const override { return fullScreen; }
    void setFullScreen(bool on) override {
        fullScreen = on;
        // The bool is formatted as an integer, so entries read =0 or =1, as in the expected
        // window.fullScreen=0.
        m_log->append(QStringLiteral("window.fullScreen=%1").arg(on));
    }
    bool isMaximized() const override { return maximized; }
    void unmaximize() override {
        maximized = false;
        m_log->append("window.unmaximize");
    }
    bool isMinimized() const override { return minimizedState; }
    void restore() override {
        minimizedState = false;
        m_log->append("window.restore");
    }
    void setSize(QSize size) override {
        m_log->append(QStringLiteral("window.size=%1x%2").arg(size.width()).arg(size.height()));
    }
    void center() override { m_log->append("window.center"); }
    void setMinimumSize(QSize size) override {
        m_log->append(QStringLiteral("window.minimum=%1x%2").arg(size.width()).arg(size.height()));
    }
    void setBackgroundColor(QColor color) override {
        // Only the alpha channel is logged, so tests check the transparency without depending on
        // the colour's other channels. Setup is expected to log alpha 0.
        m_log->append(QStringLiteral("window.background.alpha=%1").arg(color.alpha()));
    }
    void setSkipTaskbar(bool skip) override {
        m_log->append(QStringLiteral("window.skipTaskbar=%1").arg(skip));
    }
    void setTitle(const QString &title) override { m_log->append("window.title=" + title); }
    void show() override {
        visible = true;
        m_log->append("window.show");
    }
    void hide() override {
        visible = false;
        m_log->append("window.hide");
    }
    void focus() override { m_log->append("window.focus"); }
    bool isVisible() const override { return visible; }
    // The flag is kept as well as logged, so the wrapper test can check that constructing the
    // wrapper alone turned close prevention on.
    void setPreventClose(bool prevent) override {
        preventClose = prevent;
        m_log->append(QStringLiteral("window.preventClose=%1").arg(prevent));
    }
    void destroy() override { m_log->append("window.destroy"); }

    // These flags are public so a test can set the starting state before a call, and read the
    // state the shell left behind afterwards.
    bool fullScreen = false;
    bool maximized = false;
    bool minimizedState = false;
    bool visible = false;
    bool preventClose = false;

private:
    QStringList *m_log;
};

class FakeTray final : public TrayService {
public:
    explicit FakeTray(QStringList *log) : m_log(log) {}

    void setIcon(const QString &path) override {
        // Only the file name is logged, so expected entries do not depend on the temporary
        // folder's path. The full path is kept in iconPath for the absolute-path check.
        m_log->append("tray.icon=" + QFileInfo(path).fileName());
        iconPath = path;
        // The call is logged and the path stored before the throw, so a refused icon still leaves
        // exactly one tray.icon entry, as refusedTrayIconSkipsTheRest expects.
        if (failIcon) {
            throw FileSystemError("Cannot read the tray icon", path);
        }
    }
    void setToolTip(const QString &toolTip) override { m_log->append("tray.toolTip=" + toolTip); }
    void setContextMenu(const QList<TrayMenuItem> &items) override {
        m_log->append("tray.menu");
        // The items are stored so that contextMenu() returns them and tests can look up
        // identifiers by key with idOf.
        menu = items;
    }
    QList<TrayMenuItem> contextMenu() const override { return menu; }
    void popUpContextMenu() override { m_log->append("tray.popUp"); }
    void destroy() override { m_log->append("tray.destroy"); }

    bool failIcon = false;
    QString iconPath;
    QList<TrayMenuItem> menu;

private:
    QStringList *m_log;
};

class FakeBackdrop final : public BackdropService {
public:
    // supported decides whether initialize throws, so one fake covers both the swallowed-failure
    // case and the case where the effect is applied.
    explicit FakeBackdrop(QStringList *log, bool supported) : m_log(log), m_supported(supported) {}
    QCoro::Task<void> initialize() override {
        m_log->append("backdrop.init");
        if (!m_supported) {
            // The throw comes after the log entry, so the log shows that initialisation was
            // attempted even when it fails.
            throw StateError("Window backdrops are not supported on this platform");
        }
        co_return;
    }
    QCoro::Task<void> setEffect(int effect, quint32 tint, bool dark) override {
        m_log->append(QStringLiteral("backdrop.effect=%1 tint=%2 dark=%3")
                          .arg(effect)
                          .arg(tint, 8, 16, QLatin1Char('0'))
                          .arg(dark));
        co_return;
    }

private:
    QStringList *m_log;
    bool m_supported;
};

// Returns the identifier of the first item whose key matches, or -1 when no item has that key.
int idOf(const QList<TrayMenuItem> &menu, const QString &key) {
    for (const auto &item : menu) {
        if (item.key == key) {
            return item.id;
        }
    }
    return -1;
}

// An engine that only records its disconnects, which take a moment.
class RecordingEngine final : public VpnEngine {
public:
    // The log is borrowed as in the other fakes. connect and getStats do nothing, because only the
    // disconnect order matters here.
    explicit RecordingEngine(QStringList *log) : m_log(log) {}

    QCoro::Task<void> connect(QString) override { co_return; }
    QCoro::Task<void> disconnect() override {
        m_log->append("engine.disconnect.start");
        // The 30 ms sleep makes the disconnect truly suspend. The quit tests can then show that
        // the tray and window are destroyed only after it resumes and logs done.
        co_await QCoro::sleepFor(std::chrono::milliseconds(30));
        m_log->append("engine.disconnect.done");
    }
    VpnStats getStats() const override { return {}; }

private:
    QStringList *m_log;
};

// Records the same start and done entries around a 30 ms sleep as RecordingEngine::disconnect, but
// as a free coroutine that a test can return straight from a quit-hook lambda.
QCoro::Task<void> slowDisconnect(QStringList *log) {
    log->append("engine.disconnect.start");
    co_await QCoro::sleepFor(std::chrono::milliseconds(30));
    log->append("engine.disconnect.done");
}

// Suspends briefly and then throws, so the failure surfaces from a resumed coroutine rather than
// synchronously from the hook call.
QCoro::Task<void> failingDisconnect(QStringList *log) {
    log->append("engine.disconnect.start");
    co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    throw StateError("core did not stop");
}

}  // namespace

class WindowsShellTest : public QObject {
    Q_OBJECT

private:
    // m_withIcon receives app_icon.ico in initTestCase, while m_withoutIcon stays empty so that
    // any lookup of the icon there finds nothing.
    QTemporaryDir m_withIcon;
    QTemporaryDir m_withoutIcon;

private slots:
    void initTestCase() {
        QVERIFY(m_withIcon.isValid());
        QFile icon(m_withIcon.filePath("app_icon.ico"));
        QVERIFY(icon.open(QIODevice::WriteOnly));
        // The content does not matter. FakeTray only logs the name, and the real tray is only
        // asked to load the file from the empty folder.
        icon.write("not really an icon, the fake tray does not read it");
    }

    void prepareWindowAppliesOptionsInOrder() {
        QStringList log;
        FakeWindow window(&log);
        // All three states start true, so the expected log must show setup leaving full screen,
        // unmaximising and restoring before it sizes the window.
        window.fullScreen = true;
        window.maximized = true;
        window.minimizedState = true;
        // Tray and backdrop are null and the icon folder is empty, so only window calls can appear
        // in the log.
        test::await(initWindowsShell({&window, nullptr, nullptr, QString()}));
        // The exact list pins the order: init and ready come before any change, the states are
        // cleared before sizing, then size, center and minimum size follow, and show and focus
        // come last.
        const QStringList expected = {"window.init",
                                      "window.ready",
                                      "window.titleBar",
                                      "window.fullScreen=0",
                                      "window.unmaximize",
                                      "window.restore",
                                      "window.size=480x820",
                                      "window.center",
                                      "window.minimum=400x600",
                                      "window.background.alpha=0",
                                      "window.skipTaskbar=0",
                                      "window.title=Corvane VPN",
                                      "window.show",
                                      "window.focus"};
        QCOMPARE(log, expected);
    }

    void unsupportedBackdropIsSwallowedAndTrayStillInstalled() {
        QStringList log;
        FakeWindow window(&log);
        FakeTray tray(&log);
        FakeBackdrop backdrop(&log, false);
        test::await(initWindowsShell({&window, &tray, &backdrop, m_withIcon.path()}));
        const qsizetype backdropAt = log.indexOf("backdrop.init");
        // Backdrop setup must start only after the window has been shown and focused.
        QVERIFY(backdropAt > log.indexOf("window.focus"));
        // No effect is set once initialize throws, and that exception does not stop the tray steps
        // that follow it.
        QVERIFY(!log.join('\n').contains("backdrop.effect"));
        // After the backdrop entry come exactly the tray's icon, tool tip and menu, in that order.
        QCOMPARE(log.mid(backdropAt + 1),
                 QStringList({"tray.icon=app_icon.ico", "tray.toolTip=Corvane VPN", "tray.menu"}));
        // The folder comes from QTemporaryDir and is joined with the file name. The tray must
        // receive an absolute path.
        QVERIFY(QFileInfo(tray.iconPath).isAbsolute());
    }

    void supportedBackdropGetsMica() {
        QStringList log;
        FakeBackdrop backdrop(&log, true);
        // With no window and no tray, the log can hold only the backdrop's two entries.
        test::await(initWindowsShell({nullptr, nullptr, &backdrop, QString()}));
        // dark=1 is the bool true formatted as an integer.
        QCOMPARE(log, QStringList({"backdrop.init", "backdrop.effect=5 tint=ff0a0e1a dark=1"}));
    }

    void missingIconFileMeansNoTray() {
        QStringList log;
        FakeWindow window(&log);
        FakeTray tray(&log);
        test::await(initWindowsShell({&window, &tray, nullptr, m_withoutIcon.path()}));
        // Without an icon file the tray is never touched, not even for the tool tip or menu, yet
        // the window is still shown.
        QVERIFY(!log.join('\n').contains("tray."));
        QVERIFY(tray.contextMenu().isEmpty());
        QVERIFY(window.visible);
    }

    void refusedTrayIconSkipsTheRest() {
        QStringList log;
        FakeTray tray(&log);
        tray.failIcon = true;
        test::await(initWindowsShell({nullptr, &tray, nullptr, m_withIcon.path()}));
        // The log stops at the icon entry: the tool tip and menu are skipped once setIcon throws.
        QCOMPARE(log, QStringList({"tray.icon=app_icon.ico"}));
    }

    void trayMenuItems() {
        // TrayMenuIds is the counter that buildTrayMenu draws identifiers from. A fresh counter
        // starts at 1024.
        TrayMenuIds ids;
        const QList<TrayMenuItem> menu = buildTrayMenu(ids);
        QCOMPARE(menu.size(), 4);
        QCOMPARE(menu[0].key, QStringLiteral("show"));
        QCOMPARE(menu[0].label, QStringLiteral("Открыть"));
        QCOMPARE(menu[1].key, QStringLiteral("hide"));
        QCOMPARE(menu[1].label, QStringLiteral("Скрыть"));
        QCOMPARE(menu[2].kind, TrayMenuItem::Kind::Separator);
        QVERIFY(!menu[2].enabled);
        QCOMPARE(menu[3].key, QStringLiteral("quit"));
        QCOMPARE(menu[3].label, QStringLiteral("Выход"));
        QCOMPARE(menu[0].id, 1024);
        // Identifiers are consecutive, and the separator takes one too, so a four-item menu uses
        // 1024 to 1027.
        for (int i = 1; i < menu.size(); ++i) {
            QCOMPARE(menu[i].id, menu[i - 1].id + 1);
        }
        // A second menu from the same counter never reuses an identifier.
        QCOMPARE(buildTrayMenu(ids).first().id, 1028);
    }

    // One row closes the window and the other minimises it. Both must end the same way.
    void wrapperPreventsCloseAndHidesOnCloseAndMinimise_data() {
        QTest::addColumn<bool>("minimise");
        QTest::newRow("close") << false;
        QTest::newRow("minimise") << true;
    }

    void wrapperPreventsCloseAndHidesOnCloseAndMinimise() {
        QFETCH(bool, minimise);
        QStringList log;
        FakeWindow window(&log);
        FakeTray tray(&log);
        window.visible = true;
        // {} gives the wrapper no quit hook, because these paths never quit.
        WindowsAppWrapper wrapper(&window, &tray, {});
        // The constructor alone turns on close prevention, before any signal arrives.
        QVERIFY(window.preventClose);
        if (minimise) {
            emit window.minimized();
        } else {
            emit window.closeRequested();
        }
        // Either signal hides the window instead of destroying it.
        QVERIFY(!window.visible);
        QVERIFY(!log.contains("window.destroy"));
    }

    void leftClickTogglesWindow() {
        QStringList log;
        FakeWindow window(&log);
        FakeTray tray(&log);
        WindowsAppWrapper wrapper(&window, &tray, {});
        // Set after construction so the first click sees a visible window and hides it.
        window.visible = true;
        emit tray.leftMouseDown();
        QVERIFY(!window.visible);
        // The window is now hidden and also minimised, so the next click must log restore before
        // show and focus.
        window.minimizedState = true;
        log.clear();
        emit tray.leftMouseDown();
        QVERIFY(window.visible);
        QCOMPARE(log, QStringList({"window.restore", "window.show", "window.focus"}));
        // A third click hides the window again, so the click toggles each time.
        emit tray.leftMouseDown();
        QVERIFY(!window.visible);
    }

    void rightClickPopsMenu() {
        QStringList log;
        FakeTray tray(&log);
        // A null window is accepted when only the tray's right click is exercised.
        WindowsAppWrapper wrapper(nullptr, &tray, {});
        emit tray.rightMouseDown();
        QCOMPARE(log, QStringList({"tray.popUp"}));
    }

    void menuShowAndHideAndUnknown() {
        QStringList log;
        FakeWindow window(&log);
        FakeTray tray(&log);
        TrayMenuIds ids;
        // The menu is built before the wrapper, so the identifiers the wrapper reacts to already
        // exist.
        tray.setContextMenu(buildTrayMenu(ids));
        WindowsAppWrapper wrapper(&window, &tray, {});
        window.minimizedState = true;
        // Clearing the log drops the tray.menu entry, leaving only what each click causes.
        log.clear();
        test::await(wrapper.onTrayMenuItemClick(idOf(tray.menu, "show")));
        QCOMPARE(log, QStringList({"window.restore", "window.show", "window.focus"}));
        log.clear();
        test::await(wrapper.onTrayMenuItemClick(idOf(tray.menu, "hide")));
        QCOMPARE(log, QStringList({"window.hide"}));
        log.clear();
        // 999 matches no item, and the separator's identifier is real but has no action. Neither
        // may touch the window or the tray.
        test::await(wrapper.onTrayMenuItemClick(999));
        test::await(wrapper.onTrayMenuItemClick(tray.menu[2].id));  // the separator
        QVERIFY(log.isEmpty());
    }

    void quitStopsEngineBeforeTrayAndWindow() {
        QStringList log;
        FakeWindow window(&log);
        FakeTray tray(&log);
        TrayMenuIds ids;
        tray.setContextMenu(buildTrayMenu(ids));
        // The hook is a callable that returns the disconnect task. The tray and window must be
        // torn down only after that task completes.
        WindowsAppWrapper wrapper(&window, &tray, [&log] { return slowDisconnect(&log); });
        log.clear();
        // The quit goes through the tray signal rather than an awaited call, so QTRY_VERIFY spins
        // the event loop until the 30 ms disconnect and the teardown have run.
        emit tray.menuItemClicked(idOf(tray.menu, "quit"));
        QTRY_VERIFY(log.contains("window.destroy"));
        QCOMPARE(log, QStringList({"engine.disconnect.start", "engine.disconnect.done",
                                   "tray.destroy", "window.destroy"}));
    }

    // The application's hook stops the engine the connection controller
    // uses, not an engine of its own.
    void quitHookStopsTheControllersEngine() {
        QStringList log;
        FakeWindow window(&log);
        FakeTray tray(&log);
        TrayMenuIds ids;
        tray.setContextMenu(buildTrayMenu(ids));
        ProviderContainer container;
        auto engine = std::make_shared<RecordingEngine>(&log);
        // The engine provider is overridden with RecordingEngine, so a logged disconnect shows
        // that the hook reached the container's engine.
        container.overrideWithValue(vpnEngineProvider, std::shared_ptr<VpnEngine>(engine));
        WindowsAppWrapper wrapper(&window, &tray, tunnelQuitHook(&container));
        log.clear();
        emit tray.menuItemClicked(idOf(tray.menu, "quit"));
        QTRY_VERIFY(log.contains("window.destroy"));
        QCOMPARE(log, QStringList({"engine.disconnect.start", "engine.disconnect.done",
                                   "tray.destroy", "window.destroy"}));
    }

    void quitHookWithoutContainerStillQuits() {
        QStringList log;
        FakeWindow window(&log);
        FakeTray tray(&log);
        TrayMenuIds ids;
        tray.setContextMenu(buildTrayMenu(ids));
        // The container is deleted right after the hook is built, so the hook must cope with it
        // being gone.
        auto *container = new ProviderContainer;
        WindowsAppWrapper wrapper(&window, &tray, tunnelQuitHook(container));
        delete container;
        log.clear();
        test::await(wrapper.onTrayMenuItemClick(idOf(tray.menu, "quit")));
        // With no container left, no disconnect is logged, but tray and window are still
        // destroyed.
        QCOMPARE(log, QStringList({"tray.destroy", "window.destroy"}));
    }

    void failedDisconnectKeepsTrayAndWindow() {
        QStringList log;
        FakeWindow window(&log);
        FakeTray tray(&log);
        TrayMenuIds ids;
        tray.setContextMenu(buildTrayMenu(ids));
        WindowsAppWrapper wrapper(&window, &tray, [&log] { return failingDisconnect(&log); });
        // The spy uses the signal as declared on WindowsTrayHandler and receives it from the
        // wrapper.
        QSignalSpy failed(&wrapper, &WindowsTrayHandler::quitFailed);
        log.clear();
        test::await(wrapper.onTrayMenuItemClick(idOf(tray.menu, "quit")));
        // Nothing after the failing disconnect runs, so the tray and window stay.
        QCOMPARE(log, QStringList({"engine.disconnect.start"}));
        QCOMPARE(failed.size(), 1);
        // The signal's first argument carries the exception's message text.
        QVERIFY(failed.first().first().toString().contains("core did not stop"));
        // The quit can be tried again.
        test::await(wrapper.onTrayMenuItemClick(idOf(tray.menu, "quit")));
        // The second attempt starts a new disconnect, so a failed quit leaves the wrapper ready to
        // quit again.
        QCOMPARE(log.count("engine.disconnect.start"), 2);
    }

    void destroyedWrapperStopsListening() {
        QStringList log;
        FakeWindow window(&log);
        FakeTray tray(&log);
        window.visible = true;
        { WindowsAppWrapper wrapper(&window, &tray, {}); }
        // The wrapper was destroyed inside the block, so neither signal may reach it. The window
        // stays visible.
        emit window.closeRequested();
        emit tray.leftMouseDown();
        QVERIFY(window.visible);
    }

    // The Qt window management on a real (offscreen) window.
    void qtWindowRefusesCloseWhilePrevented() {
        QQuickWindow window;
        QtWindowManager manager(&window);
        QSignalSpy closeRequested(&manager, &WindowManager::closeRequested);
        manager.setSize(QSize(480, 820));
        manager.show();
        // Waiting until the window is exposed makes close() act on a window that is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        manager.setPreventClose(true);
        // While close is prevented, close() returns false, the manager emits closeRequested once,
        // and the window keeps both its visibility and the size set earlier.
        QVERIFY(!window.close());
        QCOMPARE(closeRequested.size(), 1);
        QVERIFY(window.isVisible());
        QCOMPARE(window.size(), QSize(480, 820));
        manager.setPreventClose(false);
        // Once prevention is lifted, the same call closes and hides the window.
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }

    void qtTrayMenuReportsIdentifiers() {
        QtTrayService tray;
        TrayMenuIds ids;
        tray.setContextMenu(buildTrayMenu(ids));
        QSignalSpy clicked(&tray, &TrayService::menuItemClicked);
        // The real tray builds one QAction per item, and the separator is one of them.
        const QList<QAction *> actions = tray.menu()->actions();
        QCOMPARE(actions.size(), 4);
        QCOMPARE(actions[0]->text(), QStringLiteral("Открыть"));
        QVERIFY(actions[2]->isSeparator());
        actions[3]->trigger();
        QCOMPARE(clicked.size(), 1);
        // Triggering the fourth action emits its identifier: 1024 + 3 = 1027 for a fresh counter.
        QCOMPARE(clicked.first().first().toInt(), 1027);
        // The real tray throws FileSystemError for an icon file that does not exist.
        QVERIFY_THROWS_EXCEPTION(FileSystemError,
                                 tray.setIcon(m_withoutIcon.filePath("app_icon.ico")));
    }
};

// The full test main is used, not the GUI-less one, because the last tests create a real window
// and a tray.
QTEST_MAIN(WindowsShellTest)
#include "tst_windows_shell.moc"
