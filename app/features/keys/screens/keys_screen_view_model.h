#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

namespace corvane {

class CorvaneVpnApp;
class ProviderContainer;
class Router;
class SnackBarService;

// What the view-models of the key and QR screens share. A screen hands its
// view-model the application root (`app: App`); through it the view-model
// reaches the provider container, the router of the moment and the snack
// bars. `textsChanged` fires when the language changes, so texts built here
// are read again.
//
// Subclasses name this base with its namespace (`public
// corvane::KeysScreenViewModel`): Qt 6.4's type registrar loses an
// unqualified base.
//
// Texts are looked up with QCoreApplication::translate and the class name
// as context: tr() of a class in a namespace would ask for
// "corvane::ClassName", a context the translation file does not have.
//
// The view-model lives exactly as long as its screen: a coroutine checks a
// QPointer to it after every await, and a destroyed view-model means "the
// screen is no longer shown": no snack bar, no navigation.
class KeysScreenViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QObject *app READ app WRITE setApp NOTIFY appChanged)

public:
    ~KeysScreenViewModel() override;

    QObject *app() const;
    void setApp(QObject *app);

signals:
    void appChanged();
    void textsChanged();

protected:
    explicit KeysScreenViewModel(QObject *parent = nullptr);

    CorvaneVpnApp *application() const;
    // Null while no application is set (or it is gone).
    ProviderContainer *container() const;
    Router *router() const;
    SnackBarService *snackBars() const;

    void showFailure(const QString &text) const;
    void showSuccess(const QString &text) const;
    void showNeutral(const QString &text, int durationMs = 4000) const;

    // Called once the application (and so the container) is set.
    virtual void attached() {}

private:
    QPointer<CorvaneVpnApp> m_app;
};

}  // namespace corvane
