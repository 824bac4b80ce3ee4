#pragma once

#include <QString>

#include "core/json/ordered_json.h"

namespace corvane {

// Turns a VLESS profile link (vless://UUID@HOST:PORT?query#name) into the
// "proxy" outbound of the tunnel configuration. The link is checked strictly
// first; a bad link raises FormatError with a short message that is shown to
// the user as it stands. Pure: no state, no I/O.
JsonObject buildVlessOutbound(const QString &uri);

}  // namespace corvane
