#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "core/container/provider_container.h"

namespace corvane {

class CorvaneVpnApp;
class Router;

// What the view-models of the account screens (profile, plans, promo code,
// referral, the binding sheets) share. A screen hands its view-model the
// application root (`app: App`); through it the view-model reaches the
// provider container, the router and the snack bars. `textsChanged` fires
// when the language changes, so texts built here are read again, and
// whenever a followed provider changes.
//
// Subclasses name this base with its namespace (`public
// corvane::AccountViewModel`): Qt 6.4's type registrar loses an unqualified
// base, and QML would see none of the properties declared here.
//
// The view-model lives exactly as long as its screen (or sheet): coroutines
// check a QPointer to it after every co_await and treat a destroyed
// view-model as "no longer shown".
class AccountViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QObject *app READ app WRITE setApp NOTIFY appChanged)

public:
    ~AccountViewModel() override;

    QObject *app() const;
    void setApp(QObject *app);

    // The router's push, for rows that lead to other screens.
    Q_INVOKABLE void push(const QString &location) const;

signals:
    void appChanged();
    void textsChanged();

protected:
    explicit AccountViewModel(QObject *parent = nullptr);

    CorvaneVpnApp *application() const;
    // Null while no application is set (or it is gone).
    ProviderContainer *container() const;
    Router *router() const;

    void showFailure(const QString &text) const;
    void showSuccess(const QString &text) const;
    void showInformation(const QString &text) const;
    // Copies a text the user asked for as it is (a link, a code).
    void copyExactly(const QString &text) const;

    // Emits textsChanged after every change of the provider while this
    // view-model lives (call from attached()). The signal comes once the
    // current event is done: a property read may itself start a load, and a
    // change reported inside that read would re-enter the binding reading it.
    template <class P>
    void follow(const P &provider) {
        if (ProviderContainer *providers = container()) {
            m_subscriptions.push_back(
                providers->listenChanges(provider, [this] { textsChangedLater(); }));
        }
    }
    void textsChangedLater();
    void keep(Subscription subscription) { m_subscriptions.push_back(std::move(subscription)); }

    // Called once the application (and so the container) is set.
    virtual void attached() {}

private:
    QPointer<CorvaneVpnApp> m_app;
    std::vector<Subscription> m_subscriptions;
    bool m_textsChangePending = false;
};

}  // namespace corvane
