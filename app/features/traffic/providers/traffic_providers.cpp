/*
 * Defines trafficStatsProvider; its member for each day count loads the statistics object from the
 * VPN API service obtained with ref.watch.
 */
#include "features/traffic/providers/traffic_providers.h"

#include "core/api/vpn_api_providers.h"

namespace corvane {

namespace {

QCoro::Task<JsonObject> loadTrafficStats(Ref ref, int days) {
    const std::shared_ptr<VpnApiService> api = ref.watch(vpnApiServiceProvider);
    co_return co_await api->getTrafficStats(days);
}

}  // namespace

const AsyncProviderFamily<JsonObject, int> trafficStatsProvider{
    QStringLiteral("trafficStatsProvider"), loadTrafficStats};

}  // namespace corvane
