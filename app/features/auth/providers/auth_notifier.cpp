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
#include "features/referral/providers/referral_providers.h"
#include "features/traffic/providers/traffic_providers.h"

namespace corvane {
namespace {

// The periods the traffic screen offers; each is its own member of the
// traffic family, and a member never built is skipped by invalidate.
constexpr int kTrafficStatsPeriods[] = {7, 14, 30, 90};

}  // namespace

QString AuthStatus::errorText() const {
    return error ? errorDisplayText(error) : QString();
}

const NotifierProvider<AuthNotifier> authNotifierProvider{
    "authNotifier", [] { return std::make_unique<AuthNotifier>(); }};

// Reset, not just invalidated: a reload keeps showing its previous data, and
// after a sign-out or a sign-in that data is another account's.
void AuthNotifier::invalidateAccount(Ref ref) {
    ref.reset(authTokenProvider);
    ref.reset(meProvider);
    ref.reset(currentSubscriptionProvider);
    ref.reset(telegramBindStatusProvider);
    ref.reset(balanceProvider);
    ref.reset(currentVpnAccessProvider);
    ref.reset(vpnExportProvider);
    // Kept-alive reads of the account outside the core ones: without these
    // the next user would see the previous one's referral code, partner
    // balances, traffic and targeted ad.
    ref.reset(currentAdProvider);
    ref.reset(referralStatsProvider);
    ref.reset(partnerMeProvider);
    for (const int days : kTrafficStatsPeriods) {
        ref.reset(trafficStatsProvider(days));
    }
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

namespace {

std::shared_ptr<AuthService> service(const Ref &ref) {
    return ref.read(authServiceProvider);
}

QCoro::Task<> signInByEmail(Ref ref, QString email, QString password) {
    std::shared_ptr<AuthService> auth = service(ref);
    const QString token = co_await auth->emailLogin(email, password);
    co_await AuthNotifier::saveToken(ref, token);
    co_await AuthNotifier::registerDeviceOrRollback(ref, std::nullopt);
}

QCoro::Task<> registerByEmail(Ref ref, QString email, QString password, QString firstName) {
    std::shared_ptr<AuthService> auth = service(ref);
    // The token of the new account is dropped: the e-mail code signs in.
    co_await auth->emailRegister(email, firstName, password);
}

QCoro::Task<> signInByEmailCode(Ref ref, QString email, QString code,
                                std::optional<QString> deviceId) {
    std::shared_ptr<AuthService> auth = service(ref);
    const QString token = co_await auth->verifyEmailCode(code, deviceId, email);
    co_await AuthNotifier::saveToken(ref, token);
    co_await AuthNotifier::registerDeviceOrRollback(ref, deviceId);
}

QCoro::Task<> askForTelegramCode(Ref ref, QString telegramUsername) {
    std::shared_ptr<AuthService> auth = service(ref);
    co_await auth->requestTelegramCode(telegramUsername);
}

QCoro::Task<> signInByTelegramCode(Ref ref, QString telegramUsername, QString code) {
    std::shared_ptr<AuthService> auth = service(ref);
    const QString token = co_await auth->verifyTelegramCode(code, telegramUsername);
    co_await AuthNotifier::saveToken(ref, token);
    co_await AuthNotifier::registerDeviceOrRollback(ref, std::nullopt);
}

}  // namespace

QCoro::Task<> AuthNotifier::guarded(Operation operation) {
    if (m_inFlight) {
        co_return;  // the running operation owns the state; see the class comment
    }
    QPointer<AuthNotifier> self(this);
    const Ref ref = this->ref();
    m_inFlight = true;
    setState(AuthStatus{AuthStatus::Kind::loading, nullptr});
    std::exception_ptr failure;
    try {
        co_await operation(ref);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    self->m_inFlight = false;
    if (failure) {
        self->setState(AuthStatus{AuthStatus::Kind::error, failure});
    } else {
        self->setState(AuthStatus{AuthStatus::Kind::data, nullptr});
    }
}

// Each operation's arguments live in the frame of its own coroutine; the
// callbacks only hand them over.
QCoro::Task<> AuthNotifier::emailLogin(QString email, QString password) {
    Operation operation = [email, password](Ref ref) {
        return signInByEmail(ref, email, password);
    };
    return guarded(std::move(operation));
}

QCoro::Task<> AuthNotifier::emailRegister(QString email, QString password, QString firstName) {
    Operation operation = [email, password, firstName](Ref ref) {
        return registerByEmail(ref, email, password, firstName);
    };
    return guarded(std::move(operation));
}

QCoro::Task<> AuthNotifier::verifyEmailCode(QString email, QString code,
                                            std::optional<QString> deviceId) {
    Operation operation = [email, code, deviceId](Ref ref) {
        return signInByEmailCode(ref, email, code, deviceId);
    };
    return guarded(std::move(operation));
}

QCoro::Task<> AuthNotifier::requestTelegramCode(QString telegramUsername) {
    Operation operation = [telegramUsername](Ref ref) {
        return askForTelegramCode(ref, telegramUsername);
    };
    return guarded(std::move(operation));
}

QCoro::Task<> AuthNotifier::verifyTelegramCode(QString telegramUsername, QString code) {
    Operation operation = [telegramUsername, code](Ref ref) {
        return signInByTelegramCode(ref, telegramUsername, code);
    };
    return guarded(std::move(operation));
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
