#pragma once

#include "core/container/provider_container.h"
#include "core/json/ordered_json.h"

namespace corvane {

// Traffic statistics of the last N days ("total_upload_mb", "daily", ...),
// one member per N. Kept: each period is fetched once and then served from
// the cache.
extern const AsyncProviderFamily<JsonObject, int> trafficStatsProvider;

}  // namespace corvane
