/*
 * Defines onboardingDoneProvider: it reads the onboarding flag from the secure store. Only the
 * exact text "true" counts as done, so an absent value, "True" or "1" give false.
 */
#include "core/providers/onboarding_provider.h"

#include "core/constants/storage.h"
#include "core/storage/secure_store.h"

namespace corvane {

namespace {

QCoro::Task<bool> readOnboardingDone(Ref ref) {
    std::shared_ptr<SecureStore> store = ref.watch(secureStorageProvider);
    const std::optional<QString> stored = co_await store->read(StorageKeys::onboardingDone);
    co_return stored == QStringLiteral("true");
}

}  // namespace

const AsyncProvider<bool> onboardingDoneProvider{QStringLiteral("onboardingDoneProvider"),
                                                 readOnboardingDone};

}  // namespace corvane
