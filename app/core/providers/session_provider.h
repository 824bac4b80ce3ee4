#pragma once

#include "core/container/provider_container.h"

namespace corvane {

// Whether a session exists: true when the secure store holds a non-empty
// "access_token". The router and every account screen read it.
//
// Core only declares it: the sign-in feature defines it
// (features/auth/providers/auth_providers.cpp), because evaluating it while
// signed in also registers this computer with the service. So core code can
// watch the session without depending on the feature that keeps it.
extern const AsyncProvider<bool> authStateProvider;

}  // namespace corvane
