/*
 * Gives screen view-models a guarded pointer to the application root, which is set from QML. The
 * container, router, VPN notifier and snack bar service are worked out from that pointer on every
 * call. Navigation, message and clipboard helpers do nothing while no app is set. setApp() rewires
 * the language signal, drops old subscriptions, then runs attached() and emits textsChanged.
 * onceLater() merges repeated requests into one queued call.
 */
#include "shared/view_models/app_view_model.h"

#include "app.h"
#include "core/platform/clipboard.h"
#include "core/router/router.h"
#include "features/vpn/services/vpn_service.h"
#include "shared/controls/snack_bar_service.h"

namespace corvane {

AppViewModel::AppViewModel(QObject *parent) : QObject(parent) {}

AppViewModel::~AppViewModel() = default;

QObject *AppViewModel::app() const {
    return m_app.data();
}

void AppViewModel::setApp(QObject *app) {
    // qobject_cast yields null for an object of any other type, so such a value is treated like
    // clearing the app.
    auto *typed = qobject_cast<CorvaneVpnApp *>(app);
    // Setting the same app again returns before any signal or re-subscription.
    if (typed == m_app) {
        return;
    }
    if (m_app) {
        disconnect(m_app, nullptr, this, nullptr);
    }
    // Subscriptions made by follow() belong to the previous container, so they are dropped here;
    // attached() runs later and can follow providers of the new container.
    m_subscriptions.clear();
    m_app = typed;
    if (m_app) {
        connect(m_app, &CorvaneVpnApp::languageChanged, this, [this] {
            languageChanged();
            emit textsChanged();
        });
    }
    // The order is appChanged, then attached(), then textsChanged, so texts are read only after
    // the subclass has subscribed.
    emit appChanged();
    if (m_app) {
        attached();
    }
    emit textsChanged();
}

CorvaneVpnApp *AppViewModel::application() const {
    return m_app.data();
}

ProviderContainer *AppViewModel::container() const {
    return m_app ? m_app->container() : nullptr;
}

Router *AppViewModel::router() const {
    return m_app ? m_app->router() : nullptr;
}

VpnNotifier *AppViewModel::vpn() const {
    // The container is looked up anew on each call, so this returns null whenever the app is unset
    // or destroyed.
    ProviderContainer *providers = container();
    return providers != nullptr ? providers->notifier(vpnNotifierProvider) : nullptr;
}

SnackBarService *AppViewModel::snackBars() const {
    ProviderContainer *providers = container();
    return providers != nullptr ? providers->read(snackBarServiceProvider).get() : nullptr;
}

bool AppViewModel::russian() const {
    return m_app && m_app->isRussian();
}

void AppViewModel::go(const QString &location) const {
    if (Router *current = router()) {
        current->go(location);
    }
}

void AppViewModel::push(const QString &location) const {
    if (Router *current = router()) {
        current->push(location);
    }
}

void AppViewModel::textsChangedLater() {
    onceLater(m_textsChangePending, [this] { emit textsChanged(); });
}

void AppViewModel::onceLater(bool &pending, std::function<void()> then) {
    if (pending) {
        return;
    }
    pending = true;
    // With `this` as the context, Qt drops the queued call if the view-model is destroyed first;
    // `pending` is captured by reference, so it must live at least as long as the view-model.
    QMetaObject::invokeMethod(
        this,
        [&pending, then = std::move(then)] {
            // The flag is cleared before `then` runs, so a request made inside `then` schedules
            // another pass instead of being lost.
            pending = false;
            then();
        },
        Qt::QueuedConnection);
}

void AppViewModel::showFailure(const QString &text) const {
    if (SnackBarService *bar = snackBars()) {
        bar->failure(text);
    }
}

void AppViewModel::showSuccess(const QString &text) const {
    if (SnackBarService *bar = snackBars()) {
        bar->success(text);
    }
}

void AppViewModel::showInformation(const QString &text) const {
    if (SnackBarService *bar = snackBars()) {
        bar->information(text);
    }
}

void AppViewModel::showNeutral(const QString &text, int durationMs) const {
    if (SnackBarService *bar = snackBars()) {
        bar->post(SnackBarMessage(text, SnackBarMessage::Kind::Neutral, durationMs));
    }
}

void AppViewModel::copyExactly(const QString &text) const {
    if (ProviderContainer *providers = container()) {
        copyExactText(*providers->read(clipboardProvider), text);
    }
}

}  // namespace corvane
