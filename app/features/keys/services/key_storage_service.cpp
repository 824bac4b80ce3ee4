#include "features/keys/services/key_storage_service.h"

#include "core/constants/storage.h"
#include "core/storage/secure_store.h"
#include "features/keys/services/key_list_codec.h"

namespace corvane {

// Ends the turn when the operation leaves, normally or by an exception.
class KeyStorageService::Turn {
public:
    explicit Turn(KeyStorageService *service) : m_service(service) {}
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;
    ~Turn() { m_service->endTurn(); }

private:
    KeyStorageService *m_service;
};

bool KeyStorageService::TurnAwaiter::await_ready() {
    if (!service->m_changing) {
        service->m_changing = true;
        return true;
    }
    return false;
}

void KeyStorageService::TurnAwaiter::await_suspend(std::coroutine_handle<> waiter) {
    service->m_waiting.push_back(waiter);
}

void KeyStorageService::endTurn() {
    if (m_waiting.empty()) {
        m_changing = false;
        return;
    }
    // The turn passes straight to the next waiter, which runs up to its first
    // await of the store.
    const std::coroutine_handle<> next = m_waiting.front();
    m_waiting.pop_front();
    next.resume();
}

KeyStorageService::KeyStorageService(std::shared_ptr<SecureStore> store)
    : m_store(std::move(store)) {}

QCoro::Task<QList<ExternalVpnKey>> KeyStorageService::loadAll() {
    auto self = shared_from_this();
    // A store that cannot be read raises: shown as "no keys" the user would
    // think them gone, and a change built on that empty list would drop them.
    const std::optional<QString> stored = co_await m_store->read(StorageKeys::externalKeys);
    co_return decodeKeyList(stored.value_or(QString()));
}

QCoro::Task<void> KeyStorageService::saveAll(QList<ExternalVpnKey> keys) {
    auto self = shared_from_this();
    co_await m_store->write(StorageKeys::externalKeys, QString::fromUtf8(encodeKeyList(keys)));
}

QCoro::Task<void> KeyStorageService::add(ExternalVpnKey key) {
    auto self = shared_from_this();
    co_await waitForTurn();
    const Turn turn(this);
    QList<ExternalVpnKey> keys = co_await loadAll();
    keys.removeIf([&key](const ExternalVpnKey &stored) { return stored.id == key.id; });
    keys.prepend(std::move(key));
    co_await saveAll(std::move(keys));
}

QCoro::Task<void> KeyStorageService::remove(QString id) {
    auto self = shared_from_this();
    co_await waitForTurn();
    const Turn turn(this);
    QList<ExternalVpnKey> keys = co_await loadAll();
    keys.removeIf([&id](const ExternalVpnKey &stored) { return stored.id == id; });
    co_await saveAll(std::move(keys));
}

QCoro::Task<void> KeyStorageService::updateName(QString id, QString name) {
    auto self = shared_from_this();
    co_await waitForTurn();
    const Turn turn(this);
    QList<ExternalVpnKey> keys = co_await loadAll();
    for (ExternalVpnKey &stored : keys) {
        if (stored.id == id) {
            stored = stored.copyWith(name);
        }
    }
    co_await saveAll(std::move(keys));
}

}  // namespace corvane
