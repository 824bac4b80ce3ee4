#pragma once

#include "core/container/provider_container.h"
#include "core/json/ordered_json.h"

namespace corvane {

// The referral record ("referral_code", "total_referred", ...).
extern const AsyncProvider<JsonObject> referralStatsProvider;
// The partner record; {"is_partner": false, "partner_status": "none"} for an
// account that is not a partner.
extern const AsyncProvider<JsonObject> partnerMeProvider;

}  // namespace corvane
