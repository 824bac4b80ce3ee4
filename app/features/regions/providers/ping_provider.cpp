/*
 * Two providers over the regions API. The async one awaits the raw regions and ranks them. The
 * synchronous one watches that result and gives the first active region, so it is recomputed when
 * the ranked list changes.
 */
#include "features/regions/providers/ping_provider.h"

#include "core/api/vpn_api_providers.h"

namespace corvane {
namespace {

QCoro::Task<QList<RegionWithPing>> loadRankedRegions(Ref ref) {
    const QList<RegionModel> regions = co_await ref.future(regionsApiProvider);
    co_return rankRegions(regions);
}

std::optional<RegionWithPing> pickBestRegion(Ref ref) {
    const AsyncValue<QList<RegionWithPing>> ranked = ref.watch(regionsWithPingProvider);
    const QList<RegionWithPing> *list = ranked.valueOrNull();
    // An error yields no region, even when an older list is still held.
    if (ranked.hasError() || list == nullptr) {
        return std::nullopt;
    }
    return firstActiveRegion(*list);
}

}  // namespace

const AsyncProvider<QList<RegionWithPing>> regionsWithPingProvider{
    QStringLiteral("regionsWithPingProvider"), loadRankedRegions};

const Provider<std::optional<RegionWithPing>> bestRegionProvider{
    QStringLiteral("bestRegionProvider"), pickBestRegion};

}  // namespace corvane
