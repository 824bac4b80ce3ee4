/*
 * Holds the state of one home-screen promo banner for QML: the ad and user id set from outside,
 * plus flags for dismissal and for the single impression report. shown() marks the impression as
 * sent before it looks for an id, so a banner whose ad has no impressionId still counts as sent
 * and never tries again. The report itself runs as a detached coroutine on the API service read
 * from the provider container. openLink hands the ad's trimmed ctaUrl to the link opener from the
 * same container.
 */
#include "features/home/widgets/promo_banner_view_model.h"

#include <QCoreApplication>

#include "core/api/vpn_api_providers.h"
#include "core/api/vpn_api_service.h"
#include "core/platform/link_opener.h"

namespace corvane {

namespace {

// Not awaited by the banner: the report outlives a banner closed at once,
// and its outcome changes nothing on screen.
QCoro::Task<void> reportImpression(std::shared_ptr<VpnApiService> api, qint64 adId,
                                   std::optional<qint64> userId) {
    try {
        co_await api->recordAdImpression(adId, userId);
    } catch (...) {
        // A lost impression is not worth a word.
    }
}

}  // namespace

PromoBannerViewModel::PromoBannerViewModel(QObject *parent) : AppViewModel(parent) {}

void PromoBannerViewModel::setAd(const QVariantMap &ad) {
    if (ad == m_ad) {
        return;
    }
    m_ad = ad;
    emit adChanged();
}

void PromoBannerViewModel::setUserId(const QVariant &userId) {
    if (userId == m_userId) {
        return;
    }
    m_userId = userId;
    emit userIdChanged();
}

void PromoBannerViewModel::shown() {
    ProviderContainer *providers = container();
    // Nothing is marked while there is no container or no ad yet, so a later shown() call, once
    // both are present, can still report.
    if (m_impressionSent || providers == nullptr || m_ad.isEmpty()) {
        return;
    }
    m_impressionSent = true;
    emit impressionSentChanged();
    const QVariant id = m_ad.value(QStringLiteral("impressionId"));
    if (!id.isValid() || id.isNull()) {
        return;
    }
    std::optional<qint64> user;
    // An unset or null user id sends the impression without a user.
    if (m_userId.isValid() && !m_userId.isNull()) {
        user = m_userId.toLongLong();
    }
    try {
        std::shared_ptr<VpnApiService> api = providers->read(vpnApiServiceProvider);
        // The application object, not this banner, is the context of the empty continuation, so
        // finishing the report does not depend on the banner still existing.
        QCoro::connect(reportImpression(api, id.toLongLong(), user), QCoreApplication::instance(),
                       [] {});
    } catch (...) {
        // No service to tell.
    }
}

void PromoBannerViewModel::dismiss() {
    if (m_dismissed) {
        return;
    }
    m_dismissed = true;
    emit dismissedChanged();
}

void PromoBannerViewModel::openLink() {
    ProviderContainer *providers = container();
    const QString url = m_ad.value(QStringLiteral("ctaUrl")).toString().trimmed();
    if (providers == nullptr || url.isEmpty()) {
        return;
    }
    try {
        openServiceLink(*providers->read(linkOpenerProvider), url);
    } catch (...) {
        // Links that cannot be opened are ignored.
    }
}

}  // namespace corvane
