#include "features/keys/providers/keys_providers.h"

#include "core/storage/secure_store.h"
#include "features/keys/services/key_storage_service.h"

namespace corvane {
namespace {

std::shared_ptr<KeyStorageService> createKeyStorage(Ref ref) {
    return std::make_shared<KeyStorageService>(ref.watch(secureStorageProvider));
}

QCoro::Task<QList<ExternalVpnKey>> loadExternalKeys(Ref ref) {
    const std::shared_ptr<KeyStorageService> storage = ref.watch(keyStorageProvider);
    co_return co_await storage->loadAll();
}

}  // namespace

const Provider<std::shared_ptr<KeyStorageService>> keyStorageProvider{
    QStringLiteral("keyStorageProvider"), createKeyStorage};

const AsyncProvider<QList<ExternalVpnKey>> externalKeysProvider{
    QStringLiteral("externalKeysProvider"), loadExternalKeys};

}  // namespace corvane
