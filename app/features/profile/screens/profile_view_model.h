#pragma once

#include <QCoro/QCoroTask>
#include <optional>

#include "shared/view_models/app_view_model.h"

namespace corvane {

// The profile tab ("/profile"): the account card, the subscription card and
// the settings rows, from the account reads, the language, the settings and
// the Telegram binding; and what the rows do.
//
// For the screen (every text and flag notifies with textsChanged):
//   avatarLetter, name, vip, idLine, statusLine
//   readFailed          a read holds an error: the status line says so and
//                       the retry button shows (retry())
//   refreshEnabled      neither read is loading (refresh())
//   subscriptionShown, badgeText, badgeKind (0 VIP, 1 inactive, 2 active),
//   buyShown, buyText   the subscription card; buy() pushes "/plans"
//   language            the language in use ("en"/"ru"), languageName its name
//   routeGuardSubtitle  in the language chosen for the application
//   adBlocker           the Clean Mode switch; setAdBlocker(on) writes it (a
//                       failed write leaves the switch as it was and says so)
//   emailSubtitle, emailEnabled, telegramState (0 loading, 1 error, 2 bound,
//   3 not bound), telegramText   the binding rows
//   chooseLanguage(code), openNotificationSettings(), openWebAccount(),
//   openPrivacyPolicy(), openEmailSheet(), openTelegramSheet(), signOut()
// Failed reads that may pass by themselves are read again once after the
// screen opened and every time the tunnel comes up.
class ProfileViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString avatarLetter READ avatarLetter NOTIFY textsChanged)
    Q_PROPERTY(QString name READ name NOTIFY textsChanged)
    Q_PROPERTY(bool vip READ vip NOTIFY textsChanged)
    Q_PROPERTY(QString idLine READ idLine NOTIFY textsChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY textsChanged)
    Q_PROPERTY(bool readFailed READ readFailed NOTIFY textsChanged)
    Q_PROPERTY(bool refreshEnabled READ refreshEnabled NOTIFY textsChanged)
    Q_PROPERTY(bool subscriptionShown READ subscriptionShown NOTIFY textsChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY textsChanged)
    Q_PROPERTY(int badgeKind READ badgeKind NOTIFY textsChanged)
    Q_PROPERTY(bool buyShown READ buyShown NOTIFY textsChanged)
    Q_PROPERTY(QString buyText READ buyText NOTIFY textsChanged)
    Q_PROPERTY(QString language READ language NOTIFY textsChanged)
    Q_PROPERTY(QString languageName READ languageName NOTIFY textsChanged)
    Q_PROPERTY(QString routeGuardSubtitle READ routeGuardSubtitle NOTIFY textsChanged)
    Q_PROPERTY(bool adBlocker READ adBlocker NOTIFY textsChanged)
    Q_PROPERTY(QString emailSubtitle READ emailSubtitle NOTIFY textsChanged)
    Q_PROPERTY(bool emailEnabled READ emailEnabled NOTIFY textsChanged)
    Q_PROPERTY(int telegramState READ telegramState NOTIFY textsChanged)
    Q_PROPERTY(QString telegramText READ telegramText NOTIFY textsChanged)

public:
    explicit ProfileViewModel(QObject *parent = nullptr);
    ~ProfileViewModel() override;

    QString avatarLetter() const;
    QString name() const;
    bool vip() const;
    QString idLine() const;
    QString statusLine() const;
    bool readFailed() const;
    bool refreshEnabled() const;
    bool subscriptionShown() const;
    QString badgeText() const;
    int badgeKind() const;
    bool buyShown() const;
    QString buyText() const;
    QString language() const;
    QString languageName() const;
    QString routeGuardSubtitle() const;
    bool adBlocker() const;
    QString emailSubtitle() const;
    bool emailEnabled() const;
    int telegramState() const;
    QString telegramText() const;

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void buy();
    Q_INVOKABLE void setAdBlocker(bool on);
    Q_INVOKABLE void chooseLanguage(const QString &code);
    Q_INVOKABLE void openNotificationSettings();
    Q_INVOKABLE void openWebAccount();
    Q_INVOKABLE void openPrivacyPolicy();
    Q_INVOKABLE void openEmailSheet();
    Q_INVOKABLE void openTelegramSheet();
    Q_INVOKABLE void signOut();

    // Reloads each account read that holds a failure that may pass by itself
    // (a dropped connection, a gateway error) and is not loading.
    void recoverFailedReads();

protected:
    void attached() override;

private:
    void openExternalUrl(const QString &url);
    void followConnection();
    QCoro::Task<void> writeAdBlocker(bool on);
    QCoro::Task<void> writeLanguage(QString code);
    QCoro::Task<void> openSheet(QString file);
    QCoro::Task<void> runSignOut();

    std::optional<bool> m_pendingAdBlocker;
    bool m_wasConnected = false;
};

}  // namespace corvane
