#pragma once

#include <QVariant>
#include <QVariantMap>

#include "shared/view_models/app_view_model.h"

namespace corvane {

// The promo banner of the home screen: one announcement with a close icon.
// Each banner reports one impression to the service, the first time it is
// drawn; closing it hides it for as long as this banner lives (a new home
// screen shows it again and reports again).
//
// For the banner:
//   app           set to App
//   ad            the announcement as HomeViewModel.ad gives it
//   userId        the signed-in user's id, or undefined
//   dismissed     the close icon was used
//   shown()       the banner's first frame is out: sends the impression once
//   dismiss(), openLink()   the close icon and the call to action
class PromoBannerViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QVariantMap ad READ ad WRITE setAd NOTIFY adChanged)
    Q_PROPERTY(QVariant userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(bool dismissed READ dismissed NOTIFY dismissedChanged)
    Q_PROPERTY(bool impressionSent READ impressionSent NOTIFY impressionSentChanged)

public:
    explicit PromoBannerViewModel(QObject *parent = nullptr);

    QVariantMap ad() const { return m_ad; }
    void setAd(const QVariantMap &ad);
    QVariant userId() const { return m_userId; }
    void setUserId(const QVariant &userId);
    bool dismissed() const { return m_dismissed; }
    bool impressionSent() const { return m_impressionSent; }

    Q_INVOKABLE void shown();
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void openLink();

signals:
    void adChanged();
    void userIdChanged();
    void dismissedChanged();
    void impressionSentChanged();

private:
    QVariantMap m_ad;
    QVariant m_userId;
    bool m_dismissed = false;
    bool m_impressionSent = false;
};

}  // namespace corvane
