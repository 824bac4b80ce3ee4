#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "core/api/plan_model.h"
#include "core/api/region_model.h"
#include "core/api/subscription_model.h"
#include "core/api/telegram_bind_models.h"
#include "core/api/user_model.h"
#include "core/api/vpn_access_model.h"
#include "core/json/ordered_json.h"

namespace corvane {

class HttpClient;

// The service's account, subscription, region, VPN-access and extras
// endpoints over the shared HTTP client. Stateless besides the client.
//
// Failures reach the caller unchanged (HttpError of any kind, 401 and 403
// included, and FormatError for an answer of the wrong shape) except where an
// operation says otherwise. Each operation only touches the service object
// before its request goes out, so the service may be dropped while requests
// are running.
class VpnApiService {
public:
    explicit VpnApiService(std::shared_ptr<HttpClient> client);

    const std::shared_ptr<HttpClient> &client() const { return m_client; }
    // The client's base URL without a trailing "/api": the root of the
    // service's site (the speed test lives there).
    QString baseUrl() const;

    QCoro::Task<QList<RegionModel>> getRegions();
    QCoro::Task<UserModel> getMe();
    // None when the service answers 404 (no subscription).
    QCoro::Task<std::optional<SubscriptionModel>> getCurrentSubscription();
    // None when the service answers 404 (no access yet).
    QCoro::Task<std::optional<VpnAccessModel>> getCurrentVpnAccess();
    QCoro::Task<VpnAccessModel> createVpnAccess(qint64 regionId);
    // None when the service answers 404.
    QCoro::Task<std::optional<VpnExportModel>> getVpnExport();
    QCoro::Task<JsonObject> getQrData();
    QCoro::Task<JsonObject> getBalance();
    QCoro::Task<TelegramBindStatus> telegramBindStatus();
    QCoro::Task<TelegramBindStart> telegramBindStart();
    // "was_bound" of the answer; false when the answer is empty or lacks it.
    QCoro::Task<bool> telegramUnlink();
    QCoro::Task<void> requestEmailBinding(QString email);
    QCoro::Task<void> confirmEmailBinding(QString email, QString code);
    QCoro::Task<QList<PlanModel>> getPlans();
    QCoro::Task<JsonObject> validatePromo(QString code);
    // "device_fingerprint" is sent only when a non-empty one is given.
    QCoro::Task<JsonObject> redeemPromo(QString code, std::optional<QString> deviceFingerprint);
    // 404 and 401 mean "not a partner": {"is_partner": false, "partner_status": "none"}.
    QCoro::Task<JsonObject> getPartnerMe();
    QCoro::Task<JsonObject> getReferralStats();
    // Never fails on HTTP: any HTTP failure, or an empty answer, gives none.
    QCoro::Task<std::optional<JsonObject>> getCurrentAd(QString platform,
                                                        std::optional<qint64> userId);
    // Never fails on HTTP: any HTTP failure gives an empty list.
    QCoro::Task<QList<JsonObject>> listActiveAds();
    // Never fails at all.
    QCoro::Task<void> recordAdImpression(qint64 adId, std::optional<qint64> userId);
    // None when the service answers 404 or sends an empty answer.
    QCoro::Task<std::optional<JsonObject>> getAppVersion(QString currentVersion, QString platform);
    QCoro::Task<JsonObject> runLeakTest();
    QCoro::Task<JsonObject> getTrafficStats(int days);

    // The platform that listActiveAds and recordAdImpression report on
    // every build (the service keys its ad inventory by it).
    static QString adPlatform() { return QStringLiteral("android"); }

private:
    std::shared_ptr<HttpClient> m_client;
};

}  // namespace corvane
