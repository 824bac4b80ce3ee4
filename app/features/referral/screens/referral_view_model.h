#pragma once

#include <QCoro/QCoroTask>
#include <QVariantList>

#include "shared/view_models/app_view_model.h"

namespace corvane {

// The referral screen ("/referral"): the referral programme of an ordinary
// user, or the partner programme when the service says the user is a partner.
//
// For the screen (everything notifies with textsChanged):
//   partner             show the partner view (only a partner record with
//                       "is_partner" true; while it loads or failed: no)
//   title, titleImage, titleIcon   the app bar
//   Referral view: referralLoading, referralError, code, hasCode (Copy and
//     Share work only with a code), bonusDays, invited, rewarded, earned;
//     copyLink() puts the bot link on the clipboard
//   Partner view: percent, status, figures ([{value, label, color, image,
//     icon}]), dashboardText; refreshing / partnerError (a reload failed:
//     the view stays, with the error and retryPartner()); refreshPartner()
//     for pull-to-refresh; openDashboard()
class ReferralViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool partner READ partner NOTIFY textsChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString titleImage READ titleImage NOTIFY textsChanged)
    Q_PROPERTY(QString titleIcon READ titleIcon NOTIFY textsChanged)
    Q_PROPERTY(bool referralLoading READ referralLoading NOTIFY textsChanged)
    Q_PROPERTY(QString referralError READ referralError NOTIFY textsChanged)
    Q_PROPERTY(QString code READ code NOTIFY textsChanged)
    Q_PROPERTY(bool hasCode READ hasCode NOTIFY textsChanged)
    Q_PROPERTY(QString bonusDays READ bonusDays NOTIFY textsChanged)
    Q_PROPERTY(QString invited READ invited NOTIFY textsChanged)
    Q_PROPERTY(QString rewarded READ rewarded NOTIFY textsChanged)
    Q_PROPERTY(QString earned READ earned NOTIFY textsChanged)
    Q_PROPERTY(QString percent READ percent NOTIFY textsChanged)
    Q_PROPERTY(QString status READ status NOTIFY textsChanged)
    Q_PROPERTY(QVariantList figures READ figures NOTIFY textsChanged)
    Q_PROPERTY(QString dashboardText READ dashboardText NOTIFY textsChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY textsChanged)
    Q_PROPERTY(QString partnerError READ partnerError NOTIFY textsChanged)

public:
    explicit ReferralViewModel(QObject *parent = nullptr);
    ~ReferralViewModel() override;

    bool partner() const;
    QString title() const;
    QString titleImage() const;
    QString titleIcon() const;
    bool referralLoading() const;
    QString referralError() const;
    QString code() const;
    bool hasCode() const;
    QString bonusDays() const;
    QString invited() const;
    QString rewarded() const;
    QString earned() const;
    QString percent() const;
    QString status() const;
    QVariantList figures() const;
    QString dashboardText() const;
    bool refreshing() const;
    QString partnerError() const;
    // The link Copy and Share put on the clipboard; empty without a code.
    QString link() const;

    Q_INVOKABLE void copyLink();
    Q_INVOKABLE void refreshPartner();
    Q_INVOKABLE void retryReferral();
    Q_INVOKABLE void openDashboard();

protected:
    void attached() override;
};

}  // namespace corvane
