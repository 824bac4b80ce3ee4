/*
 * Implements the shared base of the account view-models. setApp binds the view-model to an
 * application root, rewires the language signal and the provider subscriptions, and then calls
 * attached(). The other helpers reach the router, snack bars and clipboard through that root, and
 * do nothing while no root is set.
 */
#include "features/profile/screens/account_view_model.h"

#include "app.h"
#include "core/platform/clipboard.h"
#include "core/router/router.h"
#include "shared/controls/snack_bar_service.h"

namespace corvane {

AccountViewModel::AccountViewModel(QObject *parent) : QObject(parent) {}

AccountViewModel::~AccountViewModel() = default;

QObject *AccountViewModel::app() const {
    return m_app.data();
}

void AccountViewModel::setApp(QObject *app) {
    // Anything that is not the application casts to null and so unsets it; setting the same root
    // again does nothing.
    auto *typed = qobject_cast<CorvaneVpnApp *>(app);
    if (typed == m_app) {
        return;
    }
    if (m_app) {
        disconnect(m_app, nullptr, this, nullptr);
    }
    // The subscriptions belong to the old container, so they are dropped before the switch, and
    // attached() rebuilds them for the new one.
    m_subscriptions.clear();
    m_app = typed;
    if (m_app) {
        connect(m_app, &CorvaneVpnApp::languageChanged, this, &AccountViewModel::textsChanged);
    }
    emit appChanged();
    if (m_app) {
        attached();
    }
    // Emitted even when the root becomes null, so bound texts are read again.
    emit textsChanged();
}

CorvaneVpnApp *AccountViewModel::application() const {
    return m_app.data();
}

ProviderContainer *AccountViewModel::container() const {
    return m_app ? m_app->container() : nullptr;
}

Router *AccountViewModel::router() const {
    return m_app ? m_app->router() : nullptr;
}

void AccountViewModel::textsChangedLater() {
    // Coalesces: several provider changes within one event produce a single queued textsChanged.
    if (m_textsChangePending) {
        return;
    }
    m_textsChangePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before emitting, so a change caused by the signal's handlers schedules a new
            // signal.
            m_textsChangePending = false;
            emit textsChanged();
        },
        Qt::QueuedConnection);
}

void AccountViewModel::push(const QString &location) const {
    if (Router *current = router()) {
        current->push(location);
    }
}

void AccountViewModel::showFailure(const QString &text) const {
    if (ProviderContainer *providers = container()) {
        providers->read(snackBarServiceProvider)->failure(text);
    }
}

void AccountViewModel::showSuccess(const QString &text) const {
    if (ProviderContainer *providers = container()) {
        providers->read(snackBarServiceProvider)->success(text);
    }
}

void AccountViewModel::showInformation(const QString &text) const {
    if (ProviderContainer *providers = container()) {
        providers->read(snackBarServiceProvider)->information(text);
    }
}

void AccountViewModel::copyExactly(const QString &text) const {
    if (ProviderContainer *providers = container()) {
        copyExactText(*providers->read(clipboardProvider), text);
    }
}

}  // namespace corvane
