#include "core/router/router_provider.h"

#include <QPointer>

#include "core/providers/onboarding_provider.h"
#include "core/providers/session_provider.h"
#include "core/router/router.h"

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

// Known: a value, or an error (an error counts as an answer).
bool settled(const AsyncValue<bool> &value) {
    return value.hasValue() || value.hasError();
}

}  // namespace

const Provider<QString> startLocationProvider{QStringLiteral("startLocationProvider"),
                                              [](Ref) { return QStringLiteral("/"); }};

const Provider<std::shared_ptr<Router>> routerProvider{
    "router", [](Ref ref) {
        const AsyncValue<bool> &session = ref.watch(authStateProvider);
        const AsyncValue<bool> &onboarding = ref.watch(onboardingDoneProvider);
        const QString start = ref.watch(startLocationProvider);
        // QML may still hold the router for the rest of this event when the
        // provider replaces it, so it goes after the event.
        const auto later = [](Router *router) { router->deleteLater(); };
        if (!settled(session) || !settled(onboarding)) {
            return std::shared_ptr<Router>(Router::waiting(), later);
        }
        return std::shared_ptr<Router>(
            new Router(start, valueOrNothing(session), valueOrNothing(onboarding)), later);
    }};

}  // namespace corvane
