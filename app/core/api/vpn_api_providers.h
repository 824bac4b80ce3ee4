#pragma once

#include <QList>
#include <memory>
#include <optional>

#include "core/api/vpn_api_service.h"
#include "core/container/provider_container.h"
#include "core/json/ordered_json.h"

namespace corvane {

// The service's endpoint class, built on the client of httpClientProvider.
extern const Provider<std::shared_ptr<VpnApiService>> vpnApiServiceProvider;

// The service's most used reads. Each watches vpnApiServiceProvider, calls
// its operation once per load and keeps its last value until invalidated.
// meProvider and currentSubscriptionProvider read through readAccount, so a
// transient failure is retried once unless the identity changed meanwhile.
extern const AsyncProvider<QList<RegionModel>> regionsApiProvider;
extern const AsyncProvider<UserModel> meProvider;
extern const AsyncProvider<std::optional<SubscriptionModel>> currentSubscriptionProvider;
extern const AsyncProvider<std::optional<VpnAccessModel>> currentVpnAccessProvider;
extern const AsyncProvider<std::optional<VpnExportModel>> vpnExportProvider;
extern const AsyncProvider<JsonObject> balanceProvider;
extern const AsyncProvider<TelegramBindStatus> telegramBindStatusProvider;
extern const AsyncProvider<QList<PlanModel>> plansProvider;

// The home screen's ad: read once per life of the provider (it reads, not
// watches, the service and the loaded user); any failure gives none.
extern const AsyncProvider<std::optional<JsonObject>> currentAdProvider;

}  // namespace corvane
