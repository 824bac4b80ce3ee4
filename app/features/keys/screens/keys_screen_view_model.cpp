/*
 * Implements the shared base of the key and QR screen view-models. It keeps a weak pointer to the
 * application and resolves the container, the router and the snack bars through it on every call.
 * setApp() moves the languageChanged connection over to the new application, emits appChanged and
 * textsChanged, and then calls attached() so a subclass can subscribe once a container exists.
 */
#include "features/keys/screens/keys_screen_view_model.h"

#include "app.h"
#include "core/container/provider_container.h"
#include "shared/controls/snack_bar_service.h"

namespace corvane {

KeysScreenViewModel::KeysScreenViewModel(QObject *parent) : QObject(parent) {}

KeysScreenViewModel::~KeysScreenViewModel() = default;

QObject *KeysScreenViewModel::app() const {
    return m_app.data();
}

// An object that is not a CorvaneVpnApp counts as null. Setting the same application again returns
// early, so attached() does not run twice for it. Setting null drops the connection and emits both
// signals without calling attached().
void KeysScreenViewModel::setApp(QObject *app) {
    auto *typed = qobject_cast<CorvaneVpnApp *>(app);
    if (typed == m_app) {
        return;
    }
    if (m_app) {
        disconnect(m_app, nullptr, this, nullptr);
    }
    m_app = typed;
    if (m_app) {
        connect(m_app, &CorvaneVpnApp::languageChanged, this, &KeysScreenViewModel::textsChanged);
    }
    emit appChanged();
    emit textsChanged();
    if (m_app) {
        attached();
    }
}

CorvaneVpnApp *KeysScreenViewModel::application() const {
    return m_app.data();
}

ProviderContainer *KeysScreenViewModel::container() const {
    return m_app ? m_app->container() : nullptr;
}

Router *KeysScreenViewModel::router() const {
    return m_app ? m_app->router() : nullptr;
}

// With no application every show* helper does nothing, because this returns null.
SnackBarService *KeysScreenViewModel::snackBars() const {
    ProviderContainer *providers = container();
    return providers != nullptr ? providers->read(snackBarServiceProvider).get() : nullptr;
}

void KeysScreenViewModel::showFailure(const QString &text) const {
    if (SnackBarService *bar = snackBars()) {
        bar->failure(text);
    }
}

void KeysScreenViewModel::showSuccess(const QString &text) const {
    if (SnackBarService *bar = snackBars()) {
        bar->success(text);
    }
}

void KeysScreenViewModel::showNeutral(const QString &text, int durationMs) const {
    if (SnackBarService *bar = snackBars()) {
        bar->post(SnackBarMessage(text, SnackBarMessage::Kind::Neutral, durationMs));
    }
}

}  // namespace corvane
