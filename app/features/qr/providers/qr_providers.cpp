/*
 * Defines qrDataProvider, an auto-disposed async provider whose loader takes VpnApiService from
 * the container and returns its getQrData() answer as a JSON object.
 */
#include "features/qr/providers/qr_providers.h"

#include "core/api/vpn_api_providers.h"

namespace corvane {

namespace {

QCoro::Task<JsonObject> loadQrData(Ref ref) {
    const std::shared_ptr<VpnApiService> api = ref.read(vpnApiServiceProvider);
    co_return co_await api->getQrData();
}

}  // namespace

const AsyncProvider<JsonObject> qrDataProvider{QStringLiteral("qrDataProvider"), loadQrData,
                                               Lifetime::autoDispose};

}  // namespace corvane
