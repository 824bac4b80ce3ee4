/*
 * Defines the provider for the endpoint class and one asynchronous provider per common read. Each
 * provider is backed by a free load coroutine that gets the service from its Ref and awaits a
 * single call. The account reads go through readAccount with a callable that holds the service.
 * The ad read turns any failure into none.
 */
#include "core/api/vpn_api_providers.h"

#include "core/http/http_client_provider.h"
#include "core/utils/retry_api_read.h"

namespace corvane {

namespace {

// Provider bodies are free functions taking everything by value: a
// coroutine's captures would not survive its first suspension.

QCoro::Task<QList<RegionModel>> loadRegions(Ref ref) {
    // The shared_ptr lives in the coroutine frame, so the service stays alive across the co_await.
    const std::shared_ptr<VpnApiService> api = ref.watch(vpnApiServiceProvider);
    co_return co_await api->getRegions();
}

QCoro::Task<UserModel> loadMe(Ref ref) {
    const std::shared_ptr<VpnApiService> api = ref.watch(vpnApiServiceProvider);
    // The lambda carries its own reference to the service, so every call readAccount makes on it
    // reaches a live object.
    std::function<QCoro::Task<UserModel>()> read = [api] { return api->getMe(); };
    co_return co_await readAccount<UserModel>(ref, std::move(read));
}

QCoro::Task<std::optional<SubscriptionModel>> loadSubscription(Ref ref) {
    const std::shared_ptr<VpnApiService> api = ref.watch(vpnApiServiceProvider);
    std::function<QCoro::Task<std::optional<SubscriptionModel>>()> read = [api] {
        return api->getCurrentSubscription();
    };
    co_return co_await readAccount<std::optional<SubscriptionModel>>(ref, std::move(read));
}

QCoro::Task<std::optional<VpnAccessModel>> loadCurrentAccess(Ref ref) {
    const std::shared_ptr<VpnApiService> api = ref.watch(vpnApiServiceProvider);
    co_return co_await api->getCurrentVpnAccess();
}

QCoro::Task<std::optional<VpnExportModel>> loadExport(Ref ref) {
    const std::shared_ptr<VpnApiService> api = ref.watch(vpnApiServiceProvider);
    co_return co_await api->getVpnExport();
}

QCoro::Task<JsonObject> loadBalance(Ref ref) {
    const std::shared_ptr<VpnApiService> api = ref.watch(vpnApiServiceProvider);
    co_return co_await api->getBalance();
}

QCoro::Task<TelegramBindStatus> loadBindStatus(Ref ref) {
    const std::shared_ptr<VpnApiService> api = ref.watch(vpnApiServiceProvider);
    co_return co_await api->telegramBindStatus();
}

QCoro::Task<QList<PlanModel>> loadPlans(Ref ref) {
    const std::shared_ptr<VpnApiService> api = ref.watch(vpnApiServiceProvider);
    co_return co_await api->getPlans();
}

QCoro::Task<std::optional<JsonObject>> loadCurrentAd(Ref ref) {
    const std::shared_ptr<VpnApiService> api = ref.read(vpnApiServiceProvider);
    // userId is set only if meProvider already holds a value; otherwise the ad is asked for
    // without user_id.
    const AsyncValue<UserModel> me = ref.read(meProvider);
    std::optional<qint64> userId;
    if (const UserModel *user = me.valueOrNull()) {
        userId = user->id;
    }
    // getCurrentAd already swallows HttpError; this also swallows the FormatError its body check
    // can throw, and any other exception.
    try {
        co_return co_await api->getCurrentAd(QStringLiteral("windows"), userId);
    } catch (...) {
        // Also an answer of the wrong shape: no ad rather than an error.
    }
    co_return std::nullopt;
}

}  // namespace

// Builds the service on the client that httpClientProvider gives, handed over as a shared_ptr.
const Provider<std::shared_ptr<VpnApiService>> vpnApiServiceProvider{
    QStringLiteral("vpnApiServiceProvider"),
    [](Ref ref) { return std::make_shared<VpnApiService>(ref.watch(httpClientProvider)); }};

// Each provider below pairs its label with one of the load coroutines above.
const AsyncProvider<QList<RegionModel>> regionsApiProvider{QStringLiteral("regionsApiProvider"),
                                                           loadRegions};
const AsyncProvider<UserModel> meProvider{QStringLiteral("meProvider"), loadMe};
const AsyncProvider<std::optional<SubscriptionModel>> currentSubscriptionProvider{
    QStringLiteral("currentSubscriptionProvider"), loadSubscription};
const AsyncProvider<std::optional<VpnAccessModel>> currentVpnAccessProvider{
    QStringLiteral("currentVpnAccessProvider"), loadCurrentAccess};
const AsyncProvider<std::optional<VpnExportModel>> vpnExportProvider{
    QStringLiteral("vpnExportProvider"), loadExport};
const AsyncProvider<JsonObject> balanceProvider{QStringLiteral("balanceProvider"), loadBalance};
const AsyncProvider<TelegramBindStatus> telegramBindStatusProvider{
    QStringLiteral("telegramBindStatusProvider"), loadBindStatus};
const AsyncProvider<QList<PlanModel>> plansProvider{QStringLiteral("plansProvider"), loadPlans};
const AsyncProvider<std::optional<JsonObject>> currentAdProvider{
    QStringLiteral("currentAdProvider"), loadCurrentAd};

}  // namespace corvane
