#include "features/auth/providers/auth_notifier.h"

#include <QPointer>

#include "core/api/vpn_api_providers.h"
#include "core/constants/storage.h"
#include "core/providers/auth_token_provider.h"
#include "core/storage/secure_store.h"
#include "core/utils/retry_api_read.h"
#include "features/auth/models/auth_exception.h"
#include "features/auth/providers/auth_providers.h"
#include "features/auth/services/auth_service.h"
#include "features/auth/services/device_service.h"

namespace corvane {

QString AuthStatus::errorText() const {
    return error ? errorDisplayText(error) : QString();
}

const NotifierProvider<AuthNotifier> authNotifierProvider{
    "authNotifier", [] { return std::make_unique<AuthNotifier>(); }};

void AuthNotifier::invalidateAccount(Ref ref) {
    ref.invalidate(authTokenProvider);
    ref.invalidate(meProvider);
    ref.invalidate(currentSubscriptionProvider);
    ref.invalidate(telegramBindStatusProvider);
    ref.invalidate(balanceProvider);
    ref.invalidate(currentVpnAccessProvider);
    ref.invalidate(vpnExportProvider);
}

QCoro::Task<> AuthNotifier::saveToken(Ref ref, QString token) {
    cancelAccountReadRetries(ref);
    std::shared_ptr<SecureStore> store = ref.read(secureStorageProvider);
    co_await store->write(StorageKeys::accessToken, token);
    invalidateAccount(ref);
    ref.invalidate(authStateProvider);
}

QCoro::Task<> AuthNotifier::registerDeviceOrRollback(Ref ref, std::optional<QString> fingerprint) {
    std::shared_ptr<AuthService> service = ref.read(authServiceProvider);
    if (!fingerprint) {
        std::shared_ptr<DeviceService> devices = ref.read(deviceServiceProvider);
        fingerprint = co_await devices->getDeviceId();
    }
    try {
        co_await service->registerCurrentDevice(fingerprint);
    } catch (const DeviceLimitException &) {
        // The sign-in stays complete; the next evaluation of the session
        // state tries again.
    }
}

QCoro::Task<> AuthNotifier::runOperation(Ref ref, Operation operation, QString first,
                                         QString second, std::optional<QString> third) {
    std::shared_ptr<AuthService> service = ref.read(authServiceProvider);
    switch (operation) {
        case Operation::emailLogin: {
            const QString token = co_await service->emailLogin(first, second);
            co_await saveToken(ref, token);
            co_await registerDeviceOrRollback(ref, std::nullopt);
            break;
        }
        case Operation::emailRegister:
            // third holds the first name.
            co_await service->emailRegister(first, third.value_or(QString()), second);
            break;
        case Operation::verifyEmailCode: {
            const QString token = co_await service->verifyEmailCode(second, third, first);
            co_await saveToken(ref, token);
            co_await registerDeviceOrRollback(ref, third);
            break;
        }
        case Operation::requestTelegramCode:
            co_await service->requestTelegramCode(first);
            break;
        case Operation::verifyTelegramCode: {
            const QString token = co_await service->verifyTelegramCode(second, first);
            co_await saveToken(ref, token);
            co_await registerDeviceOrRollback(ref, std::nullopt);
            break;
        }
    }
}

QCoro::Task<> AuthNotifier::guarded(Operation operation, QString first, QString second,
                                    std::optional<QString> third) {
    QPointer<AuthNotifier> self(this);
    const Ref ref = this->ref();
    setState(AuthStatus{AuthStatus::Kind::loading, nullptr});
    std::exception_ptr failure;
    try {
        co_await runOperation(ref, operation, first, second, third);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        self->setState(AuthStatus{AuthStatus::Kind::error, failure});
    } else {
        self->setState(AuthStatus{AuthStatus::Kind::data, nullptr});
    }
}

QCoro::Task<> AuthNotifier::emailLogin(QString email, QString password) {
    return guarded(Operation::emailLogin, email, password, std::nullopt);
}

QCoro::Task<> AuthNotifier::emailRegister(QString email, QString password, QString firstName) {
    return guarded(Operation::emailRegister, email, password, firstName);
}

QCoro::Task<> AuthNotifier::verifyEmailCode(QString email, QString code,
                                            std::optional<QString> deviceId) {
    return guarded(Operation::verifyEmailCode, email, code, deviceId);
}

QCoro::Task<> AuthNotifier::requestTelegramCode(QString telegramUsername) {
    return guarded(Operation::requestTelegramCode, telegramUsername, QString(), std::nullopt);
}

QCoro::Task<> AuthNotifier::verifyTelegramCode(QString telegramUsername, QString code) {
    return guarded(Operation::verifyTelegramCode, telegramUsername, code, std::nullopt);
}

QCoro::Task<> AuthNotifier::logout() {
    const Ref ref = this->ref();
    cancelAccountReadRetries(ref);
    std::shared_ptr<SecureStore> store = ref.read(secureStorageProvider);
    co_await store->remove(StorageKeys::accessToken);
    co_await store->remove(StorageKeys::deviceRegistered);
    invalidateAccount(ref);
    ref.invalidate(authStateProvider);
}

}  // namespace corvane
