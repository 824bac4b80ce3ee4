#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantMap>

#include "shared/view_models/app_view_model.h"

namespace corvane {

// The home screen ("/home"): the protection badge, the round connect
// button, the region card, the subscription line, the live figures, the
// Clean Mode chip, the error or expired notice, and the update and promo
// banners.
//
// For the screen:
//   app                     set to App
//   status                  "disconnected", "connecting", "connected",
//                           "disconnecting" or "error"
//   badgeText, badgeColor   the protection pill
//   buttonLabel, buttonColor, buttonIcon, buttonGlow, buttonDarkDisc,
//   buttonRing, buttonAcceptsTap   the connect button
//   showCancel              "Cancel connection" is offered (connecting)
//   connected               the region card is highlighted, the figures show
//   uploadText, downloadText, durationText   the figures ("1.0 KB", "01:05");
//                           they stand still while the screen item that
//                           holds the view-model is hidden (the shell keeps
//                           Home's page while another tab shows) and catch
//                           up as soon as it shows again
//   regionLine, regionCountry  the region card ("" for no second line)
//   vip                     the VIP pill
//   subscriptionShown, subscriptionText, subscriptionColor
//   cleanMode               the ad blocker is on
//   expired                 the subscription-expired notice
//   errorText               the red notice of the last failure ("" for none)
//   updateShown, updateRequired, updateVersion   the update banner
//   adShown, ad, userId     the promo banner: its announcement and the user
//   tap()                   the connect button
//   cancelConnection(), openNews(), openPlans(), openRegions(),
//   openDiagnostics(), downloadUpdate(), showUpdateDetails()
//   loadAccount()           starts the account's reads (user, subscription,
//                           regions, release, ad); the screen calls it once
//                           its first frame is out, so a start draws home
//                           before any request goes out
class HomeViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString status READ status NOTIFY vpnChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY vpnChanged)
    Q_PROPERTY(QColor badgeColor READ badgeColor NOTIFY vpnChanged)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY vpnChanged)
    Q_PROPERTY(QColor buttonColor READ buttonColor NOTIFY vpnChanged)
    Q_PROPERTY(QString buttonIcon READ buttonIcon NOTIFY vpnChanged)
    Q_PROPERTY(bool buttonGlow READ buttonGlow NOTIFY vpnChanged)
    Q_PROPERTY(bool buttonDarkDisc READ buttonDarkDisc NOTIFY vpnChanged)
    Q_PROPERTY(bool buttonRing READ buttonRing NOTIFY vpnChanged)
    Q_PROPERTY(bool buttonAcceptsTap READ buttonAcceptsTap NOTIFY vpnChanged)
    Q_PROPERTY(bool showCancel READ showCancel NOTIFY vpnChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY vpnChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY vpnChanged)
    Q_PROPERTY(bool expired READ expired NOTIFY vpnChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY vpnChanged)
    Q_PROPERTY(QString uploadText READ uploadText NOTIFY statsChanged)
    Q_PROPERTY(QString downloadText READ downloadText NOTIFY statsChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY statsChanged)
    Q_PROPERTY(QString regionLine READ regionLine NOTIFY regionChanged)
    Q_PROPERTY(QString regionCountry READ regionCountry NOTIFY regionChanged)
    Q_PROPERTY(bool vip READ vip NOTIFY accountChanged)
    Q_PROPERTY(QVariant userId READ userId NOTIFY accountChanged)
    Q_PROPERTY(bool subscriptionShown READ subscriptionShown NOTIFY accountChanged)
    Q_PROPERTY(QString subscriptionText READ subscriptionText NOTIFY accountChanged)
    Q_PROPERTY(QColor subscriptionColor READ subscriptionColor NOTIFY accountChanged)
    Q_PROPERTY(bool cleanMode READ cleanMode NOTIFY cleanModeChanged)
    Q_PROPERTY(bool updateShown READ updateShown NOTIFY updateChanged)
    Q_PROPERTY(bool updateRequired READ updateRequired NOTIFY updateChanged)
    Q_PROPERTY(QString updateVersion READ updateVersion NOTIFY updateChanged)
    Q_PROPERTY(bool adShown READ adShown NOTIFY adChanged)
    Q_PROPERTY(QVariantMap ad READ ad NOTIFY adChanged)

public:
    explicit HomeViewModel(QObject *parent = nullptr);
    ~HomeViewModel() override;

    QString status() const;
    QString badgeText() const;
    QColor badgeColor() const;
    QString buttonLabel() const;
    QColor buttonColor() const;
    QString buttonIcon() const;
    bool buttonGlow() const;
    bool buttonDarkDisc() const;
    bool buttonRing() const;
    bool buttonAcceptsTap() const;
    bool showCancel() const;
    bool connected() const;
    bool busy() const { return m_busy; }
    bool expired() const;
    QString errorText() const;
    QString uploadText() const;
    QString downloadText() const;
    QString durationText() const;
    QString regionLine() const;
    QString regionCountry() const;
    bool vip() const;
    QVariant userId() const;
    bool subscriptionShown() const;
    QString subscriptionText() const;
    QColor subscriptionColor() const;
    bool cleanMode() const;
    bool updateShown() const;
    bool updateRequired() const;
    QString updateVersion() const;
    bool adShown() const;
    QVariantMap ad() const;

    Q_INVOKABLE void tap();
    Q_INVOKABLE void cancelConnection();
    Q_INVOKABLE void openNews();
    Q_INVOKABLE void openPlans();
    Q_INVOKABLE void openRegions();
    Q_INVOKABLE void openDiagnostics();
    Q_INVOKABLE void downloadUpdate();
    Q_INVOKABLE void showUpdateDetails();
    Q_INVOKABLE void loadAccount();

signals:
    void vpnChanged();
    void statsChanged();
    void regionChanged();
    void accountChanged();
    void cleanModeChanged();
    void updateChanged();
    void adChanged();

protected:
    void attached() override;
    void languageChanged() override;

private:
    struct Snapshot;

    void refreshVpn();
    // Follows the account and its subscription (the subscription line).
    void followAccountLine();
    // Emits accountChanged (and adChanged when `ad`) once control is back
    // in the event loop: a provider may rebuild, and call its listeners,
    // inside a read by one of this model's getters, and a change signal
    // then would re-enter the binding that is reading.
    void accountChangedLater(bool ad);
    // Reads the subscription again once the service has called it expired.
    void rereadSubscriptionLater();
    // Follows the visibility of the screen item that holds this view-model.
    void followScreen();
    void setBusy(bool busy);
    void showFailure(const std::exception_ptr &error);
    void showDownloadFailure();
    QCoro::Task<void> runTap();
    QCoro::Task<void> runCancel();
    QCoro::Task<void> runUpdateDetails();

    bool m_busy = false;
    bool m_accountLoading = false;
    bool m_accountLineFollowed = false;
    bool m_accountChangePending = false;
    bool m_subscriptionRereadPending = false;
    bool m_adChangePending = false;
    std::unique_ptr<Snapshot> m_shown;
};

}  // namespace corvane
