/*
 * Holds the plumbing the sign-in view-models share: setApp() stores the application root, and the
 * container, notifier, router and snack bars are looked up through it on every call, so each
 * helper does nothing while no application is set. Setting the app also subscribes to the sign-in
 * notifier so that busy mirrors whether an operation is loading, and forwards language changes as
 * textsChanged. Subclasses hook in through attached() and notifierBusyChanged().
 */
#include "features/auth/screens/auth_view_model.h"

#include <QUrl>

#include "app.h"
#include "core/router/router.h"
#include "features/auth/providers/auth_notifier.h"
#include "shared/controls/snack_bar_service.h"

namespace corvane {

AuthViewModel::AuthViewModel(QObject *parent) : QObject(parent) {}

AuthViewModel::~AuthViewModel() = default;

QObject *AuthViewModel::app() const {
    return m_app.data();
}

void AuthViewModel::setApp(QObject *app) {
    // qobject_cast gives null for any object that is not the application, so a wrong value acts
    // like clearing the app.
    auto *typed = qobject_cast<CorvaneVpnApp *>(app);
    if (typed == m_app) {
        return;
    }
    // The old application's connections and the notifier subscription are dropped before
    // switching, so a previous container no longer drives busy or texts.
    if (m_app) {
        disconnect(m_app, nullptr, this, nullptr);
    }
    m_notifierSubscription.cancel();
    m_app = typed;
    if (m_app) {
        connect(m_app, &CorvaneVpnApp::languageChanged, this, &AuthViewModel::textsChanged);
        followNotifier();
    }
    emit appChanged();
    emit textsChanged();
    // attached() runs after the change signals, so a subclass starting work there already reaches
    // the new container.
    if (m_app) {
        attached();
    }
}

CorvaneVpnApp *AuthViewModel::application() const {
    return m_app.data();
}

ProviderContainer *AuthViewModel::container() const {
    return m_app ? m_app->container() : nullptr;
}

AuthNotifier *AuthViewModel::notifier() const {
    ProviderContainer *providers = container();
    return providers != nullptr ? providers->notifier(authNotifierProvider) : nullptr;
}

Router *AuthViewModel::router() const {
    return m_app ? m_app->router() : nullptr;
}

void AuthViewModel::followNotifier() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    // Emits busyChanged and calls the subclass hook only when the loading flag actually flips, not
    // on every notifier change.
    const auto refresh = [this] {
        AuthNotifier *current = notifier();
        const bool running = current != nullptr && current->state().isLoading();
        if (running != m_notifierBusy) {
            m_notifierBusy = running;
            emit busyChanged();
            notifierBusyChanged();
        }
    };
    m_notifierSubscription = providers->listenChanges(authNotifierProvider, refresh);
    // Run once at once so that a notifier already loading when the app is set shows as busy
    // without waiting for its next change.
    refresh();
}

void AuthViewModel::go(const QString &location) const {
    if (Router *current = router()) {
        current->go(location);
    }
}

void AuthViewModel::push(const QString &location) const {
    if (Router *current = router()) {
        current->push(location);
    }
}

void AuthViewModel::back() const {
    if (Router *current = router()) {
        current->back();
    }
}

void AuthViewModel::showFailure(const QString &text) const {
    if (ProviderContainer *providers = container()) {
        providers->read(snackBarServiceProvider)->failure(text);
    }
}

void AuthViewModel::showInformation(const QString &text) const {
    if (ProviderContainer *providers = container()) {
        providers->read(snackBarServiceProvider)->information(text);
    }
}

// QUrl::toPercentEncoding escapes everything outside the unreserved characters, so "a&b" becomes
// "a%26b".
QString encodeRouteQueryValue(const QString &value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

}  // namespace corvane
