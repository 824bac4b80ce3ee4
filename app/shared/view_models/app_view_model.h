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

// What the view-models of the screens share. A screen hands its view-model
// the application root (`app: App`); through it the view-model reaches the
// provider container, the router of the moment, the connection controller
// and the snack bars. `textsChanged` fires when the language changes, so
// texts built here are read again, and (through follow()) when a followed
// provider changes.
//
// Subclasses name this base with its namespace (`public
// corvane::AppViewModel`): Qt 6.4's type registrar loses an unqualified
// base, and QML would see none of the properties declared here.
//
// Texts are looked up with QCoreApplication::translate and the class name
// as context: tr() of a class in a namespace would ask for
// "corvane::ClassName", a context the translation file does not have.
//
// The view-model lives exactly as long as its screen (or sheet): a
// coroutine checks a QPointer to it after every co_await and treats a
// destroyed view-model as "the screen is no longer shown": no snack bar, no
// navigation.
class AppViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QObject *app READ app WRITE setApp NOTIFY appChanged)

public:
    ~AppViewModel() override;

    QObject *app() const;
    void setApp(QObject *app);

    // The router's push, for rows that lead to other screens.
    Q_INVOKABLE void push(const QString &location) const;

signals:
    void appChanged();
    void textsChanged();

protected:
    explicit AppViewModel(QObject *parent = nullptr);

    CorvaneVpnApp *application() const;
    // Null while no application is set (or it is gone).
    ProviderContainer *container() const;
    Router *router() const;
    // The connection controller of the moment; null without a container.
    VpnNotifier *vpn() const;
    SnackBarService *snackBars() const;
    bool russian() const;

    void go(const QString &location) const;

    void showFailure(const QString &text) const;
    void showSuccess(const QString &text) const;
    void showInformation(const QString &text) const;
    void showNeutral(const QString &text, int durationMs = 4000) const;
    // Copies a text the user asked for as it is (a link, a code): the one
    // kind of clipboard text that is not redacted.
    void copyExactly(const QString &text) const;

    // Runs onChange after every change of provider for as long as the
    // application stays set.
    template <class P>
    void follow(const P &provider, std::function<void()> onChange) {
        if (ProviderContainer *providers = container()) {
            m_subscriptions.push_back(providers->listenChanges(provider, std::move(onChange)));
        }
    }
    // Emits textsChanged after every change of provider. The signal comes
    // once the current event is done: a property read may itself start a
    // load, and a change reported inside that read would re-enter the
    // binding reading it.
    template <class P>
    void follow(const P &provider) {
        follow(provider, [this] { textsChangedLater(); });
    }
    void textsChangedLater();
    // Runs `then` once the current event is done, once however often it is
    // asked meanwhile; `pending` is the caller's flag for that request.
    void onceLater(bool &pending, std::function<void()> then);
    void keep(Subscription subscription) { m_subscriptions.push_back(std::move(subscription)); }

    // Called once the application (and so the container) is set; the
    // first textsChanged follows it.
    virtual void attached() {}
    // The language changed; textsChanged follows.
    virtual void languageChanged() {}

private:
    QPointer<CorvaneVpnApp> m_app;
    std::vector<Subscription> m_subscriptions;
    bool m_textsChangePending = false;
};

}  // namespace corvane
