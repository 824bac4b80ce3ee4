#include "features/keys/providers/keys_providers.h"

#include <QCoreApplication>

#include "core/storage/secure_store.h"
#include "features/keys/services/key_storage_service.h"

namespace corvane {
namespace {

std::shared_ptr<KeyStorageService> createKeyStorage(Ref ref) {
    auto storage = std::make_shared<KeyStorageService>(ref.watch(secureStorageProvider));
    // Changes are written in the background: when the container goes (the
    // application quits) or the store is replaced, the last ones are
    // written before the service is let go, so none is lost.
    const std::weak_ptr<KeyStorageService> weak = storage;
    const auto flush = [weak] {
        if (const std::shared_ptr<KeyStorageService> pending = weak.lock()) {
            pending->waitForWrites();
        }
    };
    // On quitting while every window and service still exists; the
    // disposal below is the backstop for a container that goes otherwise.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        QObject::connect(application, &QCoreApplication::aboutToQuit, flush);
    }
    ref.onDispose(flush);
    return storage;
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
