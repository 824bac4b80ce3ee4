#pragma once

#include <memory>

#include "core/container/provider_container.h"
#include "core/providers/session_provider.h"

namespace corvane {

class AuthService;
class DeviceService;

// authStateProvider (declared in core/providers/session_provider.h) is
// defined here: evaluating it while signed in also registers this computer
// with the service once (until "device_registered_v1" is "true"); failures
// of that are swallowed.

// The sign-in requests, over the shared HTTP client.
extern const Provider<std::shared_ptr<AuthService>> authServiceProvider;

// The machine's device id and fingerprint.
extern const Provider<std::shared_ptr<DeviceService>> deviceServiceProvider;

}  // namespace corvane
