/*
 * Declares the two asynchronous records of the referral screen. Each loader takes the API service
 * from the container through ref.watch and awaits a single request for its record.
 */
#include "features/referral/providers/referral_providers.h"

#include "core/api/vpn_api_providers.h"

namespace corvane {

namespace {

QCoro::Task<JsonObject> loadReferralStats(Ref ref) {
    // The shared_ptr lives in the coroutine frame, so the service stays alive until the reply is
    // awaited.
    const std::shared_ptr<VpnApiService> api = ref.watch(vpnApiServiceProvider);
    co_return co_await api->getReferralStats();
}

QCoro::Task<JsonObject> loadPartnerMe(Ref ref) {
    const std::shared_ptr<VpnApiService> api = ref.watch(vpnApiServiceProvider);
    co_return co_await api->getPartnerMe();
}

}  // namespace

const AsyncProvider<JsonObject> referralStatsProvider{QStringLiteral("referralStatsProvider"),
                                                      loadReferralStats};
const AsyncProvider<JsonObject> partnerMeProvider{QStringLiteral("partnerMeProvider"),
                                                  loadPartnerMe};

}  // namespace corvane
