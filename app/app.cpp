#include "app.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <cstdio>

#include "core/api/vpn_api_providers.h"
#include "core/config/app_version.h"
#include "core/container/provider_container.h"
#include "core/logging/log.h"
#include "core/router/route_table.h"
#include "core/router/router.h"
#include "core/router/router_provider.h"
#include "corvane_product.h"
#include "l10n/language_installer.h"
#include "shared/controls/dialog_service.h"
#include "shared/controls/sheet_service.h"
#include "shared/controls/snack_bar_service.h"

namespace corvane {

namespace {
constexpr char kEngineProperty[] = "corvaneApp";

// With CORVANE_STARTUP_TRACE=1 each location the window comes to is printed
// with the time, so scripts/bench-startup.sh can tell when a returning user
// reaches "/home". Only the path: a query may carry a link or an address.
void traceLocation(const Router &router) {
    static const bool trace = qEnvironmentVariableIntValue("CORVANE_STARTUP_TRACE") != 0;
    if (!trace || router.isWaiting()) {
        return;
    }
    std::printf("route-epoch-ms=%lld %s\n",
                static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                qPrintable(locationPath(router.location())));
    std::fflush(stdout);
}

// Where the user is, for diagnostics ("corvane.router.info=true"). Locations
// carry e-mail addresses and share links in their queries: those stay out.
void logLocation(const Router &router) {
    // The redaction compiles its patterns on first use: a start with the
    // category off (the default) must not pay for a line nobody prints.
    if (!lcRouter().isInfoEnabled()) {
        return;
    }
    logInfo(lcRouter(), QStringLiteral("location ") + locationForLog(router.location()));
}
}  // namespace

CorvaneVpnApp::CorvaneVpnApp(ProviderContainer *container, QObject *parent)
    : QObject(parent), m_container(container) {}

CorvaneVpnApp::~CorvaneVpnApp() = default;

CorvaneVpnApp *CorvaneVpnApp::create(QQmlEngine *qmlEngine, QJSEngine *) {
    auto *app =
        qobject_cast<CorvaneVpnApp *>(qmlEngine->property(kEngineProperty).value<QObject *>());
    if (app != nullptr) {
        // The root belongs to the program, not to the QML engine.
        QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
    }
    return app;
}

void CorvaneVpnApp::install(QQmlEngine *engine, CorvaneVpnApp *app) {
    engine->setProperty(kEngineProperty, QVariant::fromValue<QObject *>(app));
    if (app == nullptr) {
        return;
    }
    // Texts written with qsTr() follow the language too: the translator is
    // in place by the time languageChanged is emitted.
    QObject::connect(app, &CorvaneVpnApp::languageChanged, engine,
                     [engine] { engine->retranslate(); });
}

void CorvaneVpnApp::bindToProviders() {
    if (!m_container) {
        return;
    }
    QPointer<CorvaneVpnApp> self(this);
    m_subscriptions.push_back(m_container->listen(
        routerProvider,
        [self](const std::shared_ptr<Router> &router) {
            if (self) {
                self->setRouter(router);
            }
        },
        true));
    m_languageInstaller = new LanguageInstaller(*m_container, this);
    connect(m_languageInstaller, &LanguageInstaller::languageChanged, this,
            [this] { setLanguage(m_languageInstaller->language()); });
    setLanguage(m_languageInstaller->language());
}

QObject *CorvaneVpnApp::routerObject() const {
    return m_router.get();
}

QVariantList CorvaneVpnApp::tabs() const {
    QVariantList result;
    for (const ShellTab &tab : shellTabs()) {
        QVariantMap entry;
        entry.insert(QStringLiteral("path"), tab.path);
        entry.insert(QStringLiteral("label"), QCoreApplication::translate("MainShell", tab.label));
        // A picture that is not there falls to the icon without a load error.
        entry.insert(QStringLiteral("picture"), assetUrl(tab.picture));
        entry.insert(QStringLiteral("fallbackIcon"), tab.fallbackIcon);
        result.append(entry);
    }
    return result;
}

QObject *CorvaneVpnApp::snackBars() const {
    if (!m_container) {
        return nullptr;
    }
    // The container owns the queue for as long as the application lives.
    return m_container->read(snackBarServiceProvider).get();
}

QObject *CorvaneVpnApp::dialogs() const {
    if (!m_container) {
        return nullptr;
    }
    return m_container->read(dialogServiceProvider).get();
}

QObject *CorvaneVpnApp::sheets() const {
    if (!m_container) {
        return nullptr;
    }
    return m_container->read(sheetServiceProvider).get();
}

QString CorvaneVpnApp::title() const {
    return QStringLiteral(CORVANE_PRODUCT_NAME);
}

QString CorvaneVpnApp::version() const {
    return appVersion();
}

void CorvaneVpnApp::setRouter(std::shared_ptr<Router> router) {
    if (router == m_router) {
        return;
    }
    // The router provider's routers delete themselves after the current
    // event, so pages that still read the old one during it are safe.
    if (m_router) {
        disconnect(m_router.get(), nullptr, this, nullptr);
    }
    m_router = std::move(router);
    if (m_router) {
        logLocation(*m_router);
        traceLocation(*m_router);
        connect(m_router.get(), &Router::pagesChanged, this, [this] {
            logLocation(*m_router);
            traceLocation(*m_router);
        });
    }
    emit routerChanged();
}

void CorvaneVpnApp::readAheadForStart() {
    // Home shows the account and its subscription first, and its own reads
    // wait for its first frame: when the start lands there, they go out now,
    // while the page is still being built, so that its first frame already
    // shows them. The providers keep the values, so the page finds them.
    if (!m_container || !m_router || m_router->isWaiting() ||
        locationPath(m_router->location()) != QLatin1String("/home")) {
        return;
    }
    m_container->read(meProvider);
    m_container->read(currentSubscriptionProvider);
    // A home page built ahead of the router follows them now.
    emit accountReadAhead();
}

QVariantList CorvaneVpnApp::signedInStartPages() const {
    if (!m_container) {
        return {};
    }
    const Router router(m_container->read(startLocationProvider), true, true);
    return router.rootPages();
}

void CorvaneVpnApp::setLanguage(const QString &language) {
    const QString active = language == QLatin1String("ru") ? language : QStringLiteral("en");
    if (active == m_language) {
        return;
    }
    m_language = active;
    emit languageChanged();
}

QString CorvaneVpnApp::assetUrl(const QString &relativePath) const {
    // The pictures live in the data folder beside the application library;
    // a missing one gives an empty URL.
    const QString dataDir = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
    const QString path = QDir(dataDir).filePath(relativePath);
    if (!QFileInfo::exists(path)) {
        return QString();
    }
    return QUrl::fromLocalFile(path).toString();
}

}  // namespace corvane
