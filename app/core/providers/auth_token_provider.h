#pragma once

#include <QString>
#include <optional>

#include "core/container/provider_container.h"

namespace corvane {

// The text under "access_token", or absent. The session code invalidates it
// whenever it writes or removes the token.
extern const AsyncProvider<std::optional<QString>> authTokenProvider;

}  // namespace corvane
