/*
 * Implements the shared base of the tool-screen view-models. setApp binds the application root
 * handed over from QML through a QPointer, forwards its languageChanged to textsChanged, and then
 * calls attached() so a subclass can start work once the container exists. The other helpers reach
 * the container, router or snack-bar service through that pointer, and each quietly does nothing
 * while no application is set or it has been destroyed.
 */
#include "features/diagnostics/screens/tool_screen_view_model.h"

#include "app.h"
#include "core/router/router.h"
#include "shared/controls/snack_bar_service.h"

namespace corvane {

ToolScreenViewModel::ToolScreenViewModel(QObject *parent) : QObject(parent) {}

ToolScreenViewModel::~ToolScreenViewModel() = default;

QObject *ToolScreenViewModel::app() const {
    return m_app.data();
}

void ToolScreenViewModel::setApp(QObject *app) {
    // qobject_cast gives null for any object that is not a CorvaneVpnApp, so a wrong value clears
    // the application just as null does.
    auto *typed = qobject_cast<CorvaneVpnApp *>(app);
    // Setting the same application again returns here, so there is no duplicate connection and no
    // second attached() call.
    if (typed == m_app) {
        return;
    }
    if (m_app) {
        // Drops every connection from the old root to this object, so its language changes no
        // longer reach textsChanged.
        disconnect(m_app, nullptr, this, nullptr);
    }
    m_app = typed;
    if (m_app) {
        connect(m_app, &CorvaneVpnApp::languageChanged, this, &ToolScreenViewModel::textsChanged);
    }
    // Both signals fire even when the new value is null; attached() runs only for a non-null
    // application, and only after them.
    emit appChanged();
    emit textsChanged();
    if (m_app) {
        attached();
    }
}

CorvaneVpnApp *ToolScreenViewModel::application() const {
    return m_app.data();
}

ProviderContainer *ToolScreenViewModel::container() const {
    return m_app ? m_app->container() : nullptr;
}

Router *ToolScreenViewModel::router() const {
    return m_app ? m_app->router() : nullptr;
}

bool ToolScreenViewModel::russian() const {
    return m_app && m_app->isRussian();
}

// go and push do nothing while router() is null.
void ToolScreenViewModel::go(const QString &location) const {
    if (Router *current = router()) {
        current->go(location);
    }
}

void ToolScreenViewModel::push(const QString &location) const {
    if (Router *current = router()) {
        current->push(location);
    }
}

void ToolScreenViewModel::showFailure(const QString &text) const {
    if (ProviderContainer *providers = container()) {
        // The snack-bar service is read from the container on each call; without a container the
        // message is dropped.
        providers->read(snackBarServiceProvider)->failure(text);
    }
}

void ToolScreenViewModel::showSuccess(const QString &text) const {
    if (ProviderContainer *providers = container()) {
        providers->read(snackBarServiceProvider)->success(text);
    }
}

void ToolScreenViewModel::showInformation(const QString &text) const {
    if (ProviderContainer *providers = container()) {
        providers->read(snackBarServiceProvider)->information(text);
    }
}

}  // namespace corvane
