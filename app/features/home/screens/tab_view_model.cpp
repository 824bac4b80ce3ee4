/*
 * Holds a weak pointer to the application root and reaches the container, router, connection
 * controller and snack bars through it; each is null while no application is set. setApp rebinds:
 * it drops old connections and every provider subscription, then calls attached() so a subclass
 * can follow again. Language changes run languageChanged(), then textsChanged.
 */
#include "features/home/screens/tab_view_model.h"

#include "app.h"
#include "core/router/router.h"
#include "features/vpn/services/vpn_service.h"
#include "shared/controls/snack_bar_service.h"

namespace corvane {

TabViewModel::TabViewModel(QObject *parent) : QObject(parent) {}

TabViewModel::~TabViewModel() = default;

QObject *TabViewModel::app() const {
    return m_app.data();
}

void TabViewModel::setApp(QObject *app) {
    // An object that is not the application counts as null; setting the same one again does
    // nothing.
    auto *typed = qobject_cast<CorvaneVpnApp *>(app);
    if (typed == m_app) {
        return;
    }
    if (m_app) {
        disconnect(m_app, nullptr, this, nullptr);
    }
    // Cleared before the new application's attached() runs, so listeners from the old container do
    // not survive a rebind.
    m_subscriptions.clear();
    m_app = typed;
    if (m_app) {
        connect(m_app, &CorvaneVpnApp::languageChanged, this, [this] {
            languageChanged();
            emit textsChanged();
        });
    }
    emit appChanged();
    if (m_app) {
        attached();
    }
    emit textsChanged();
}

CorvaneVpnApp *TabViewModel::application() const {
    return m_app.data();
}

ProviderContainer *TabViewModel::container() const {
    return m_app ? m_app->container() : nullptr;
}

Router *TabViewModel::router() const {
    return m_app ? m_app->router() : nullptr;
}

VpnNotifier *TabViewModel::vpn() const {
    // Looked up on every call rather than cached, so it returns the controller the container holds
    // now.
    ProviderContainer *providers = container();
    return providers != nullptr ? providers->notifier(vpnNotifierProvider) : nullptr;
}

SnackBarService *TabViewModel::snackBars() const {
    ProviderContainer *providers = container();
    return providers != nullptr ? providers->read(snackBarServiceProvider).get() : nullptr;
}

bool TabViewModel::russian() const {
    return m_app && m_app->isRussian();
}

void TabViewModel::go(const QString &location) const {
    if (Router *current = router()) {
        current->go(location);
    }
}

void TabViewModel::push(const QString &location) const {
    if (Router *current = router()) {
        current->push(location);
    }
}

}  // namespace corvane
