#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

#include "core/container/provider_container.h"

class QQmlEngine;
class QJSEngine;

namespace corvane {

class LanguageInstaller;
class Router;

// The application root: the router to show, the title, the shell's tabs and
// the active language. QML reaches it as the App singleton. Screens write
// their texts with qsTr(); the language ("en" / "ru") and `russian` are there
// for the few rules that depend on the language, not for picking texts.
//
// Bound to a provider container (bindToProviders), it installs every router
// routerProvider builds and keeps the texts in the active language (the
// chosen one, else the system's) through a LanguageInstaller.
class CorvaneVpnApp : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON

    Q_PROPERTY(QObject *router READ routerObject NOTIFY routerChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(bool russian READ isRussian NOTIFY languageChanged)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY languageChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    // The window's snack bar queue (SnackBarService), shown by SnackBarHost.
    Q_PROPERTY(QObject *snackBars READ snackBars CONSTANT)
    // The window's dialog queue (DialogService), shown by DialogHost.
    Q_PROPERTY(QObject *dialogs READ dialogs CONSTANT)
    // The window's bottom sheet queue (SheetService), shown by SheetHost.
    Q_PROPERTY(QObject *sheets READ sheets CONSTANT)

public:
    explicit CorvaneVpnApp(ProviderContainer *container, QObject *parent = nullptr);
    ~CorvaneVpnApp() override;

    // The instance QML gets for this engine (see install()).
    static CorvaneVpnApp *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    // Makes app the App singleton of engine and retranslates the engine's
    // qsTr() texts on every language change; call before loading QML.
    static void install(QQmlEngine *engine, CorvaneVpnApp *app);

    // Follows routerProvider and the active language of the container for
    // as long as this object lives.
    void bindToProviders();
    // When the start lands on home, starts the account reads its first frame
    // shows (the entry point calls it just before the main screen is made).
    void readAheadForStart();
    // The window's pages of a start with a stored session and onboarding
    // done: what a returning user's start leads to, so the entry point can
    // build them while the store is still being read.
    Q_INVOKABLE QVariantList signedInStartPages() const;

    ProviderContainer *container() const { return m_container; }
    Router *router() const { return m_router.get(); }
    QObject *routerObject() const;
    QString title() const;
    QString language() const { return m_language; }
    bool isRussian() const { return m_language == QLatin1String("ru"); }
    QVariantList tabs() const;
    QString version() const;
    QObject *snackBars() const;
    QObject *dialogs() const;
    QObject *sheets() const;

    // Installs a new router.
    void setRouter(std::shared_ptr<Router> router);
    // "en" or "ru"; anything else counts as "en". Normally set by the
    // language installer.
    void setLanguage(const QString &language);

    // URL of a picture of the application's assets (beside the library).
    Q_INVOKABLE QString assetUrl(const QString &relativePath) const;

signals:
    void routerChanged();
    // readAheadForStart() started the account reads.
    void accountReadAhead();
    void languageChanged();

private:
    QPointer<ProviderContainer> m_container;
    std::shared_ptr<Router> m_router;
    QString m_language = QStringLiteral("en");
    QPointer<LanguageInstaller> m_languageInstaller;
    std::vector<Subscription> m_subscriptions;
};

}  // namespace corvane
