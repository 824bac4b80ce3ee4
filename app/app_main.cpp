#include <QAccessible>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "app.h"
#include "app_entry.h"
#include "core/container/provider_container.h"
#include "core/logging/log.h"
#include "core/platform/host_backdrop_service.h"
#include "core/platform/qt_tray_service.h"
#include "core/platform/qt_window_manager.h"
#include "core/router/route_table.h"
#include "core/router/router.h"
#include "core/storage/encrypted_file_store.h"
#include "core/theme/app_theme.h"
#include "shared/controls/field_accessible.h"
#include "windows_shell.h"

namespace corvane {
namespace {

// Everything the running application owns, kept alive by the main window.
class ApplicationRoot final : public QObject {
public:
    ApplicationRoot(CorvaneHostContext *context, QObject *parent)
        : QObject(parent),
          container(new ProviderContainer(this)),
          app(new CorvaneVpnApp(container, this)),
          window(new QtWindowManager(context->window, this)),
          tray(context->trayIcon != nullptr ? new QtTrayService(context->trayIcon, this) : nullptr),
          backdrop(std::make_unique<HostBackdropService>(context->backdrop, context->window)),
          executableDir(context->executableDir) {}

    ProviderContainer *container;
    CorvaneVpnApp *app;
    QtWindowManager *window;
    QtTrayService *tray;
    std::unique_ptr<HostBackdropService> backdrop;
    QString executableDir;
    QPointer<WindowsAppWrapper> wrapper;
};

// The asynchronous part of the start: window, backdrop and tray, then the
// wrapper that turns closing into hiding.
QCoro::Task<void> startShell(QPointer<ApplicationRoot> root) {
    // A named value: see core/async/coroutine_traps.h.
    ShellServices services{root->window, root->tray, root->backdrop.get(), root->executableDir};
    co_await initWindowsShell(services);
    if (!root) {
        co_return;
    }
    // Quitting from the tray stops the tunnel first.
    root->wrapper =
        new WindowsAppWrapper(root->window, root->tray, tunnelQuitHook(root->container), root);
}

void reportScreenErrors(const QList<QQmlError> &errors) {
    logWarning(lcShell(), QStringLiteral("The main screen could not be created"));
    for (const auto &error : errors) {
        logWarning(lcShell(), error.toString());
    }
}

// Opens the text font's faces and makes its common sizes ready while this
// thread would only wait: for the engine's loader thread to load the main
// screen's types, or for the stored session. Reading an OpenType face costs
// a few milliseconds, each size a fraction of one, which the first screen
// would otherwise spend while it is built. One step per turn of the event
// loop, and none once the screen is made, so the screen never waits for it.
void prepareFontsUntil(QObject *context, std::shared_ptr<const bool> screenMade) {
    static constexpr QFont::Weight kWeights[] = {QFont::Normal, QFont::DemiBold, QFont::Bold,
                                                 QFont::Medium};
    const AppTheme theme;
    // Body text first: each face once, then the other sizes of the theme.
    const std::vector<int> sizes = {theme.bodySize(), theme.captionSize(), theme.headingSize(),
                                    theme.titleSize(), theme.labelSize()};
    auto *timer = new QTimer(context);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, context,
                     [timer, sizes, screenMade, next = size_t(0)]() mutable {
                         if (*screenMade || next == sizes.size() * std::size(kWeights)) {
                             timer->deleteLater();
                             return;
                         }
                         // The application font, so the faces are the ones
                         // the screens ask for.
                         QFont font = QGuiApplication::font();
                         font.setPixelSize(sizes[next / std::size(kWeights)]);
                         font.setWeight(kWeights[next % std::size(kWeights)]);
                         ++next;
                         (void)QFontMetricsF(font).height();
                     });
    timer->start();
}

long long epochMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// How long the main screen waits for a stored session that is still being
// read when its types are ready. The keychain usually answers within a few
// tens of milliseconds; the first frame then shows the user's page rather
// than the neutral start page just before it. The window is not shown
// before the screen exists, so the wait shows nothing.
constexpr int kSessionGraceMs = 100;

// Runs `then` once the router knows where the session leads, or after the
// grace period, whichever comes first.
void whenSessionKnown(CorvaneVpnApp *app, const std::function<void()> &then) {
    const Router *router = app->router();
    if (router == nullptr || !router->isWaiting()) {
        then();
        return;
    }
    auto *grace = new QTimer(app);
    grace->setSingleShot(true);
    const auto finish = [grace, then] {
        if (!grace->isActive()) {
            return;  // already done
        }
        grace->stop();
        grace->deleteLater();
        then();
    };
    QObject::connect(grace, &QTimer::timeout, app, [grace, then] {
        grace->deleteLater();
        then();
    });
    QObject::connect(app, &CorvaneVpnApp::routerChanged, grace, [app, finish] {
        const Router *current = app->router();
        if (current != nullptr && !current->isWaiting()) {
            finish();
        }
    });
    grace->start(kSessionGraceMs);
}

// The visible item named `name` under `item` whose "text" is not empty.
const QQuickItem *findShownText(const QQuickItem *item, const QString &name) {
    if (item == nullptr || !item->isVisible()) {
        return nullptr;
    }
    if (item->objectName() == name && !item->property("text").toString().isEmpty()) {
        return item;
    }
    for (const QQuickItem *child : item->childItems()) {
        if (const QQuickItem *found = findShownText(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// With CORVANE_STARTUP_TRACE=1 and CORVANE_TRACE_SHOWN=<object name>, the
// first drawn frame in which a visible item of that name shows a text is
// printed ("shown-epoch-ms=<ms> <name>"): scripts/bench-product.sh measures
// how long a returning user waits for home's subscription line with it.
void traceShownText(QQuickView *view) {
    const QString name = qEnvironmentVariable("CORVANE_TRACE_SHOWN");
    if (qEnvironmentVariableIntValue("CORVANE_STARTUP_TRACE") == 0 || name.isEmpty()) {
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(view, &QQuickWindow::frameSwapped, view, [view, name, connection] {
            if (findShownText(view->contentItem(), name) == nullptr) {
                return;
            }
            std::printf("shown-epoch-ms=%lld %s\n", epochMs(), qPrintable(name));
            std::fflush(stdout);
            QObject::disconnect(*connection);
        });
}

// With CORVANE_STARTUP_TRACE=1 the frame drawn after each change of location
// is printed too ("route-frame-epoch-ms=<ms> <path>", after the router's own
// "route-epoch-ms" line), so scripts/bench-first-open.sh can tell how long a
// screen took to appear. With CORVANE_TRACE_OPEN=<location> as well, the app
// goes to that location a while after its first frame and prints when it
// asked ("open-start-epoch-ms") and when the next frame was drawn
// ("open-frame-epoch-ms"). Only paths: a query may carry an address.
void traceScreens(QQuickView *view, CorvaneVpnApp *app) {
    if (qEnvironmentVariableIntValue("CORVANE_STARTUP_TRACE") == 0) {
        return;
    }
    const QPointer<QQuickView> window(view);
    const QPointer<CorvaneVpnApp> root(app);
    const auto armFrame = [window](const QString &path) {
        if (!window) {
            return;
        }
        QObject::connect(
            window.data(), &QQuickWindow::frameSwapped, window.data(),
            [path] {
                std::printf("route-frame-epoch-ms=%lld %s\n", epochMs(), qPrintable(path));
                std::fflush(stdout);
            },
            Qt::SingleShotConnection);
        window->update();
    };
    const auto followRouter = [root, armFrame] {
        Router *router = root ? root->router() : nullptr;
        if (router == nullptr) {
            return;
        }
        const auto arm = [router, armFrame] {
            if (!router->isWaiting()) {
                armFrame(locationPath(router->location()));
            }
        };
        arm();
        QObject::connect(router, &Router::pagesChanged, router, arm);
    };
    QObject::connect(app, &CorvaneVpnApp::routerChanged, app, followRouter);
    followRouter();

    const QString location = qEnvironmentVariable("CORVANE_TRACE_OPEN");
    if (location.isEmpty()) {
        return;
    }
    QObject::connect(
        view, &QQuickWindow::frameSwapped, view,
        [=] {
            // The start settles first: stored values, the router's redirect.
            QTimer::singleShot(800, view, [=] {
                if (!window || !root || root->router() == nullptr) {
                    return;
                }
                QObject::connect(
                    window.data(), &QQuickWindow::frameSwapped, window.data(),
                    [] {
                        std::printf("open-frame-epoch-ms=%lld\n", epochMs());
                        std::fflush(stdout);
                    },
                    Qt::SingleShotConnection);
                std::printf("open-start-epoch-ms=%lld\n", epochMs());
                std::fflush(stdout);
                root->router()->go(location);
                window->update();
            });
        },
        Qt::SingleShotConnection);
}

}  // namespace
}  // namespace corvane

extern "C" Q_DECL_EXPORT int corvane_app_main(CorvaneHostContext *context) {
    using namespace corvane;
    if (context == nullptr || context->window == nullptr || context->engine == nullptr) {
        return 1;
    }
    QQuickView *view = context->window;

    // The text fields' accessibility: installed with the library too, but a
    // library loaded on another thread before the application object may
    // miss Qt's start-up call. Installing it twice does nothing.
    QAccessible::installFactory(&fieldAccessibleFactory);

    // The Corvane module is compiled into this library under qrc:/Corvane.
    context->engine->addImportPath(QStringLiteral("qrc:/"));
    // The main screen's types load on the engine's loader thread while this
    // thread adds the fonts.
    const QUrl mainUrl(QStringLiteral("qrc:/Corvane/Main.qml"));
    auto *component =
        new QQmlComponent(context->engine, mainUrl, QQmlComponent::Asynchronous, view);

    // The providers first: the stored session is read (the keychain answers
    // on its own thread) while this thread adds the fonts and the engine's
    // loader thread loads the types.
    auto *root = new ApplicationRoot(context, view);
    CorvaneVpnApp::install(context->engine, root->app);
    root->app->bindToProviders();

    // The UI bindings: the font. The screens draw every control themselves
    // on plain Qt Quick items, so no Quick Controls style is loaded.
    const QString dataDir = QDir(context->executableDir).filePath(QStringLiteral("data"));
    {
        // No item exists yet, so nothing needs to hear that the font
        // database changed; a window that did hear it would lay out every
        // text of the first screen a second time before its first frame.
        const QSignalBlocker quietFonts(qApp);
        if (loadInterFont(dataDir) > 0) {
            QFont font(AppTheme::dark().fontFamily);
            QGuiApplication::setFont(font);
        } else {
            logWarning(lcShell(),
                       QStringLiteral("The Inter font was not found; using the default font"));
        }
        // The icon font too, though the first screen may not show an icon:
        // a font added later empties Qt's font cache, and every text would
        // load its font again (about 10 ms when home first shows). Here it
        // costs a fraction of a millisecond.
        (void)iconFontFamilyName();
    }

    auto screenMade = std::make_shared<bool>(false);
    if (component->isLoading()) {
        prepareFontsUntil(root, screenMade);
    }

    view->setResizeMode(QQuickView::SizeRootObjectToView);
    traceScreens(view, root->app);
    traceShownText(view);
    QPointer<ApplicationRoot> guard(root);
    // Creates the screen's item, with the pages it holds while the router
    // waits; null when it fails.
    const auto makeScreen = [component, screenMade](const QVariantList &provisional) {
        *screenMade = true;
        if (component->isError()) {
            reportScreenErrors(component->errors());
            return static_cast<QQuickItem *>(nullptr);
        }
        QObject *object = component->createWithInitialProperties(
            QVariantMap{{QStringLiteral("provisionalPages"), provisional}});
        auto *item = qobject_cast<QQuickItem *>(object);
        if (item == nullptr) {
            delete object;
            reportScreenErrors(component->errors());
        }
        return item;
    };
    // Puts the screen into the window and starts the shell.
    const auto showScreen = [view, component, mainUrl, guard](QQuickItem *item) {
        view->setContent(mainUrl, component, item);
        if (guard) {
            QCoro::connect(startShell(guard), guard.data(), [] {});
        }
    };
    if (component->isLoading()) {
        // The start goes on once the types are there; a screen that fails
        // then ends the program with code 1, as an immediate failure does.
        // A loading component changes its status once more: to ready or
        // to failed.
        QObject::connect(
            component, &QQmlComponent::statusChanged, root,
            [makeScreen, showScreen, guard] {
                if (!guard) {
                    return;
                }
                // A returning user (the store has a file) most likely
                // lands on home: its pages are built now, while the
                // keychain is still asked for the store's key, rather
                // than after its answer. A signed-out user's start pays
                // for them once; a new user's start has no file.
                QPointer<QQuickItem> early;
                const Router *router = guard->app->router();
                if (router != nullptr && router->isWaiting() &&
                    QFileInfo::exists(EncryptedFileStore::defaultFilePath())) {
                    early = makeScreen(guard->app->signedInStartPages());
                    if (early == nullptr) {
                        QCoreApplication::exit(1);
                        return;
                    }
                }
                whenSessionKnown(guard->app, [makeScreen, showScreen, guard, early] {
                    if (!guard) {
                        return;
                    }
                    guard->app->readAheadForStart();
                    QQuickItem *item = early;
                    if (item != nullptr) {
                        // Still no answer: the window shows the neutral
                        // start page, never pages the session may not
                        // lead to.
                        const Router *current = guard->app->router();
                        if (current == nullptr || current->isWaiting()) {
                            item->setProperty("provisionalPages", QVariantList());
                        }
                    } else {
                        item = makeScreen({});
                    }
                    if (item == nullptr) {
                        QCoreApplication::exit(1);
                        return;
                    }
                    showScreen(item);
                });
            },
            Qt::SingleShotConnection);
        return 0;
    }
    root->app->readAheadForStart();
    QQuickItem *item = makeScreen({});
    if (item == nullptr) {
        return 1;
    }
    showScreen(item);
    return 0;
}
