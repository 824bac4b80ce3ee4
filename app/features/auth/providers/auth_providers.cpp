#include "features/auth/providers/auth_providers.h"

#include "core/constants/storage.h"
#include "core/http/http_client_provider.h"
#include "core/storage/secure_store.h"
#include "features/auth/services/auth_service.h"
#include "features/auth/services/device_service.h"

namespace corvane {
namespace {

// Registers this computer until a registration attempt has returned
// normally; a device-limit refusal leaves the flag unset so that the next
// evaluation tries again. Nothing here may change the signed-in answer.
QCoro::Task<> registerDeviceOnce(Ref ref, std::shared_ptr<SecureStore> store) {
    try {
        const std::optional<QString> flag = co_await store->read(StorageKeys::deviceRegistered);
        if (flag == QStringLiteral("true")) {
            co_return;
        }
        std::shared_ptr<DeviceService> devices = ref.read(deviceServiceProvider);
        std::shared_ptr<AuthService> service = ref.read(authServiceProvider);
        const std::optional<QString> deviceId = co_await devices->getDeviceId();
        co_await service->registerCurrentDevice(deviceId);
        // A sign-out (or a newer evaluation) while the request was out has
        // replaced this computation; the flag belongs to the session now
        // current, which registers for itself.
        if (!ref.mounted()) {
            co_return;
        }
        co_await store->write(StorageKeys::deviceRegistered, QStringLiteral("true"));
    } catch (...) {
    }
}

QCoro::Task<bool> evaluateAuthState(Ref ref) {
    std::shared_ptr<SecureStore> store = ref.watch(secureStorageProvider);
    const std::optional<QString> token = co_await store->read(StorageKeys::accessToken);
    const bool signedIn = token.has_value() && !token->isEmpty();
    if (signedIn) {
        co_await registerDeviceOnce(ref, store);
    }
    co_return signedIn;
}

}  // namespace

const Provider<std::shared_ptr<DeviceService>> deviceServiceProvider{
    "deviceService", [](Ref) { return std::make_shared<DeviceService>(); }};

const Provider<std::shared_ptr<AuthService>> authServiceProvider{
    "authService",
    [](Ref ref) { return std::make_shared<AuthService>(ref.watch(httpClientProvider)); }};

const AsyncProvider<bool> authStateProvider{QStringLiteral("authStateProvider"),
                                            &evaluateAuthState};

}  // namespace corvane
