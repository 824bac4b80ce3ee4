#pragma once

#include <optional>

#include "core/container/provider_container.h"
#include "features/regions/models/region_rules.h"

namespace corvane {

// The service's regions, every one of them, ranked by rankRegions. Loads
// again whenever regionsApiProvider is invalidated.
extern const AsyncProvider<QList<RegionWithPing>> regionsWithPingProvider;

// The region "Auto" stands for: the first active region of the ranked list.
// None before the first load, after a failed load and when no region is
// active; while a reload runs the previous list still answers, so "Auto"
// does not flicker on a refresh.
extern const Provider<std::optional<RegionWithPing>> bestRegionProvider;

}  // namespace corvane
