#pragma once

#include "core/container/provider_container.h"

namespace corvane {

// True exactly when "onboarding_done" holds "true". Cached until
// invalidated: the onboarding screen writes the flag, then invalidates this.
// A failing store read becomes its error state.
extern const AsyncProvider<bool> onboardingDoneProvider;

}  // namespace corvane
