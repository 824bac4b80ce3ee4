#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include "core/container/provider_container.h"

namespace corvane {

class AuthNotifier;
class CorvaneVpnApp;
class Router;

// What the view-models of the sign-in screens share. A screen hands its
// view-model the application root (`app: App`); through it the view-model
// reaches the provider container, the router of the moment and the snack
// bars. `busy` follows the sign-in notifier (an operation is running) unless
// a screen keeps its own. `textsChanged` fires when the language changes, so
// texts built here are read again.
//
// Subclasses name this base with its namespace (`public
// corvane::AuthViewModel`): Qt 6.4's type registrar loses an unqualified base,
// and QML would see none of the properties declared here.
//
// The view-model lives exactly as long as its screen: a coroutine that
// awaits something checks a QPointer to it afterwards and treats a
// destroyed view-model as "the screen is no longer shown".
class AuthViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QObject *app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    ~AuthViewModel() override;

    QObject *app() const;
    void setApp(QObject *app);
    virtual bool busy() const { return m_notifierBusy; }

signals:
    void appChanged();
    void busyChanged();
    void textsChanged();

protected:
    explicit AuthViewModel(QObject *parent = nullptr);

    CorvaneVpnApp *application() const;
    // Null while no application is set (or it is gone).
    ProviderContainer *container() const;
    AuthNotifier *notifier() const;
    Router *router() const;

    void go(const QString &location) const;
    void push(const QString &location) const;
    // The back arrow: pop, or go home when there is nothing below (which
    // the router sends to sign-in while signed out).
    void back() const;
    void showFailure(const QString &text) const;
    void showInformation(const QString &text) const;

    // Called once the application (and so the container) is set.
    virtual void attached() {}
    // The notifier's busy flag changed; `busy` was notified already.
    virtual void notifierBusyChanged() {}

private:
    void followNotifier();

    QPointer<CorvaneVpnApp> m_app;
    Subscription m_notifierSubscription;
    bool m_notifierBusy = false;
};

// A value for a query parameter of a sign-in route; every reserved
// character is escaped, so the router reads back exactly the text.
QString encodeRouteQueryValue(const QString &value);

}  // namespace corvane
