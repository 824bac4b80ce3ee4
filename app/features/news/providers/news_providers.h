#pragma once

#include <QList>

#include "core/container/provider_container.h"
#include "core/json/ordered_json.h"

namespace corvane {

// Every active announcement, in the service's order; kept for the whole run.
// HTTP failures already give an empty list (listActiveAds).
extern const AsyncProvider<QList<JsonObject>> newsListProvider;

}  // namespace corvane
