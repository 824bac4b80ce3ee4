#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLibrary>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QSystemTrayIcon>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app_entry.h"
#include "corvane_product.h"
#include "startup.h"
#include "startup_trace.h"

#ifdef _WIN32
#include <QAbstractNativeEventFilter>

#include "platform/win32/win32_host_platform.h"
#include "platform/win32/win32_window_theme.h"
#else
#include "platform/posix/instance_server.h"
#include "platform/posix/posix_host_platform.h"
#endif

namespace {

QString applicationLibraryPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app"));
}

std::vector<std::string> programArguments(int argc, char *argv[]) {
#ifdef _WIN32
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return corvane::host::commandLineArgumentsUtf8();
#else
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
}

// Shows the window the way a second start asks for: restored when
// minimised, then raised and focused.
void raiseWindow(QQuickView &window) {
    if (window.windowStates() & Qt::WindowMinimized) {
        window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    }
    window.show();
    window.raise();
    window.requestActivate();
}

#ifdef _WIN32
// Follows the system's app theme in the title bar while the program runs.
class TitleBarThemeFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
        if (type == "windows_generic_MSG") {
            const MSG *msg = static_cast<const MSG *>(message);
            corvane::host::handleTitleBarMessage(msg->hwnd, msg->message);
        }
        return false;
    }
};
#endif

}  // namespace

int main(int argc, char *argv[]) {
    using namespace corvane::host;

    const StartupOptions options = parseStartupOptions(programArguments(argc, argv));
#ifdef _WIN32
    Win32HostPlatform platform;
#else
    PosixHostPlatform platform;
#endif
    const StartupDecision decision = runHostStartup(platform, options);
    if (!decision.proceed) {
        return decision.exitCode;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral(CORVANE_PRODUCT_NAME));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION_STRING));

    int exitCode = 0;
    {
        // Created hidden; the application shows it once its content is loaded.
        QQuickView window;
        window.setTitle(QStringLiteral(CORVANE_PRODUCT_NAME));
        window.setGeometry(10, 10, CORVANE_WINDOW_WIDTH, CORVANE_WINDOW_HEIGHT);
        window.setColor(QColor::fromRgb(CORVANE_BACKGROUND_RGB));
        installStartupTrace(&window);

        // Qt Quick's own types register on the engine's loader thread while
        // the application library loads below: every screen imports them.
        // The document only imports Qt Quick; it goes once it is loaded.
        auto *quickTypes = new QQmlComponent(
            window.engine(), QUrl(QStringLiteral("qrc:/CorvaneHost/resources/QuickTypes.qml")),
            QQmlComponent::Asynchronous, &window);
        QObject::connect(quickTypes, &QQmlComponent::statusChanged, quickTypes,
                         &QObject::deleteLater);

        // The application library is large: it loads on a thread of its own
        // while this one makes the instance server and the tray icon and
        // reads the system's fonts. It starts after the window:
        // the window's engine starts a thread, which would wait for the load.
        QLibrary library(applicationLibraryPath());
        std::thread loading([&library] { library.load(); });

#ifdef _WIN32
        corvane::host::applyTitleBarTheme(reinterpret_cast<void *>(window.winId()));
        TitleBarThemeFilter titleBarFilter;
        application.installNativeEventFilter(&titleBarFilter);
#else
        InstanceServer instanceServer;
        if (!instanceServer.start()) {
            std::fprintf(stderr, "A later start will not be able to raise this window\n");
        }
        const bool trace = qEnvironmentVariableIntValue("CORVANE_STARTUP_TRACE") != 0;
        QObject::connect(&instanceServer, &InstanceServer::showRequested, &window,
                         [&window, trace] {
                             if (trace) {
                                 std::printf("instance-show-requested\n");
                                 std::fflush(stdout);
                             }
                             raiseWindow(window);
                         });
#endif

        QSystemTrayIcon *tray = nullptr;
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            tray = new QSystemTrayIcon(&application);
        }

        // The system's fonts are read while the library loads, rather than
        // when the application adds its own fonts.
        (void)QFontDatabase::families();
        loading.join();
        if (!library.isLoaded()) {
            std::fprintf(stderr, "Cannot load the application library: %s\n",
                         qPrintable(library.errorString()));
            return 1;
        }
        const auto entry = reinterpret_cast<CorvaneAppEntry>(library.resolve(kCorvaneAppEntryName));
        if (entry == nullptr) {
            std::fprintf(stderr, "The application library has no entry point\n");
            return 1;
        }

        CorvaneHostContext context;
        context.window = &window;
        context.engine = window.engine();
        context.trayIcon = tray;
#ifdef _WIN32
        context.backdrop = &corvane::host::corvaneSetWindowBackdrop;
#endif
        context.executableDir = QCoreApplication::applicationDirPath();
        context.version = QStringLiteral(CORVANE_VERSION_STRING);
        for (const std::string &argument : options.arguments) {
            context.arguments.append(QString::fromStdString(argument));
        }
        if (context.engine == nullptr || entry(&context) != 0) {
            return 1;
        }
        // The application's "quit" from QML ends the loop as well.
        QObject::connect(window.engine(), &QQmlEngine::quit, &application, &QCoreApplication::quit);
        exitCode = QApplication::exec();
        delete tray;
    }
    platform.shutdownComponents();
    return exitCode;
}
