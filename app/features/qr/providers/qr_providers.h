#pragma once

#include "core/container/provider_container.h"
#include "core/json/ordered_json.h"

namespace corvane {

// The current access as QR data ("uri", "qr_base64", "share_url", ...).
// Auto-disposed: loaded afresh every time the share screen opens.
extern const AsyncProvider<JsonObject> qrDataProvider;

}  // namespace corvane
