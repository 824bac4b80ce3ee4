#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "core/container/provider_container.h"

namespace corvane {

class CorvaneVpnApp;
class Router;
class SnackBarService;
class VpnNotifier;

// What the view-models of the main screens (home, regions, news, the
// version tile) share. A screen hands its view-model the application root
// (`app: App`); through it the view-model reaches the provider container,
// the router and the snack bars. `textsChanged` fires when the language
// changes, so texts built here are read again.
//
// Subclasses name this base with its namespace (`public
// corvane::TabViewModel`): Qt 6.4's type registrar loses an unqualified
// base, and QML would see none of the properties declared here.
//
// The view-model lives exactly as long as its screen: a coroutine checks a
// QPointer to it after every co_await and treats a destroyed view-model as
// "the screen is no longer shown".
class TabViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QObject *app READ app WRITE setApp NOTIFY appChanged)

public:
    ~TabViewModel() override;

    QObject *app() const;
    void setApp(QObject *app);

signals:
    void appChanged();
    void textsChanged();

protected:
    explicit TabViewModel(QObject *parent = nullptr);

    CorvaneVpnApp *application() const;
    // Null while no application is set (or it is gone).
    ProviderContainer *container() const;
    Router *router() const;
    // The connection controller of the moment; null without a container.
    VpnNotifier *vpn() const;
    SnackBarService *snackBars() const;
    bool russian() const;

    void go(const QString &location) const;
    void push(const QString &location) const;

    // Runs onChange after every change of provider for as long as the
    // application stays set.
    template <class P>
    void follow(const P &provider, std::function<void()> onChange) {
        if (ProviderContainer *providers = container()) {
            m_subscriptions.push_back(providers->listenChanges(provider, std::move(onChange)));
        }
    }

    // Called once the application (and so the container) is set.
    virtual void attached() {}
    // The language changed; textsChanged follows.
    virtual void languageChanged() {}

private:
    QPointer<CorvaneVpnApp> m_app;
    std::vector<Subscription> m_subscriptions;
};

}  // namespace corvane
