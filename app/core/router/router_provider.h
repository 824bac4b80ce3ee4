#pragma once

#include <QString>
#include <memory>

#include "core/container/provider_container.h"

namespace corvane {

class Router;

// The start location the platform hands to the application ("/" on a
// normal start, which the router turns into "/home").
extern const Provider<QString> startLocationProvider;

// The router. It watches authStateProvider and onboardingDoneProvider, so a
// new router is built, at the initial location, every time either changes
// state (also when it starts reloading); each value is read as
// value-or-nothing.
extern const Provider<std::shared_ptr<Router>> routerProvider;

}  // namespace corvane
