#include "core/router/router_provider.h"

#include <QPointer>

#include "core/providers/onboarding_provider.h"
#include "core/router/router.h"
#include "features/auth/providers/auth_providers.h"

namespace corvane {
namespace {

// The value when there is one (also while it reloads), nothing while it
// loads for the first time or failed without an earlier value.
std::optional<bool> valueOrNothing(const AsyncValue<bool> &value) {
    if (const bool *data = value.valueOrNull()) {
        return *data;
    }
    return std::nullopt;
}

}  // namespace

const Provider<QString> startLocationProvider{QStringLiteral("startLocationProvider"),
                                              [](Ref) { return QStringLiteral("/"); }};

const Provider<std::shared_ptr<Router>> routerProvider{
    "router", [](Ref ref) {
        const auto signedIn = valueOrNothing(ref.watch(authStateProvider));
        const auto onboarded = valueOrNothing(ref.watch(onboardingDoneProvider));
        const QString start = ref.watch(startLocationProvider);
        // QML may still hold the router for the rest of this event when the
        // provider replaces it, so it goes after the event.
        return std::shared_ptr<Router>(new Router(start, signedIn, onboarded),
                                       [](Router *router) { router->deleteLater(); });
    }};

}  // namespace corvane
