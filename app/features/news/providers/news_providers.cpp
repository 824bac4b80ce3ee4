/*
 * Exposes the active announcements as one asynchronous provider; loadNews reads the API service
 * from the container and awaits its listActiveAds call.
 */
#include "features/news/providers/news_providers.h"

#include "core/api/vpn_api_providers.h"

namespace corvane {

namespace {

QCoro::Task<QList<JsonObject>> loadNews(Ref ref) {
    const std::shared_ptr<VpnApiService> api = ref.read(vpnApiServiceProvider);
    co_return co_await api->listActiveAds();
}

}  // namespace

const AsyncProvider<QList<JsonObject>> newsListProvider{QStringLiteral("newsListProvider"),
                                                        loadNews};

}  // namespace corvane
