#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

namespace corvane {

class CorvaneVpnApp;
class ProviderContainer;
class Router;

// What the view-models of the tool screens (diagnostics, tests, traffic,
// support) share: the screen hands it the application root (`app: App`),
// through which it reaches the provider container, the router of the moment
// and the snack bars. `textsChanged` fires when the language changes, so
// texts built here with tr() are read again.
//
// Subclasses name this base with its namespace (`public
// corvane::ToolScreenViewModel`): Qt 6.4's type registrar loses an
// unqualified base.
//
// The view-model lives exactly as long as its screen: a coroutine checks a
// QPointer to it after every suspension and treats a destroyed view-model as
// "the screen is no longer shown".
class ToolScreenViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QObject *app READ app WRITE setApp NOTIFY appChanged)

public:
    ~ToolScreenViewModel() override;

    QObject *app() const;
    void setApp(QObject *app);

signals:
    void appChanged();
    void textsChanged();

protected:
    explicit ToolScreenViewModel(QObject *parent = nullptr);

    CorvaneVpnApp *application() const;
    // Null while no application is set (or it is gone).
    ProviderContainer *container() const;
    Router *router() const;
    bool russian() const;

    void go(const QString &location) const;
    void push(const QString &location) const;
    void showFailure(const QString &text) const;
    void showSuccess(const QString &text) const;
    void showInformation(const QString &text) const;

    // Called once the application (and so the container) is set.
    virtual void attached() {}

private:
    QPointer<CorvaneVpnApp> m_app;
};

}  // namespace corvane
