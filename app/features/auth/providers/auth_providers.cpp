#include "features/auth/providers/auth_providers.h"

#include "core/constants/storage.h"
#include "core/storage/secure_store.h"
#include "features/auth/services/device_service.h"

namespace corvane {
namespace {

QCoro::Task<bool> evaluateAuthState(Ref ref) {
    std::shared_ptr<SecureStore> store = ref.watch(secureStorageProvider);
    const std::optional<QString> token = co_await store->read(StorageKeys::accessToken);
    co_return token.has_value() && !token->isEmpty();
}

}  // namespace

const Provider<std::shared_ptr<DeviceService>> deviceServiceProvider{
    "deviceService", [](Ref) { return std::make_shared<DeviceService>(); }};

const AsyncProvider<bool> authStateProvider{"authState", &evaluateAuthState};

}  // namespace corvane
