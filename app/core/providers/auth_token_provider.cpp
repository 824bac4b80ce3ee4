/*
 * Defines authTokenProvider: it takes the store from secureStorageProvider and yields whatever the
 * store holds under the access-token key, absence included.
 */
#include "core/providers/auth_token_provider.h"

#include "core/constants/storage.h"
#include "core/storage/secure_store.h"

namespace corvane {

namespace {

QCoro::Task<std::optional<QString>> readAuthToken(Ref ref) {
    std::shared_ptr<SecureStore> store = ref.watch(secureStorageProvider);
    std::optional<QString> token = co_await store->read(StorageKeys::accessToken);
    co_return token;
}

}  // namespace

const AsyncProvider<std::optional<QString>> authTokenProvider{QStringLiteral("authTokenProvider"),
                                                              readAuthToken};

}  // namespace corvane
