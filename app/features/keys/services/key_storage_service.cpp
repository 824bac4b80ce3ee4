#include "features/keys/services/key_storage_service.h"

#include <QSet>

#include "core/constants/storage.h"
#include "core/storage/secure_store.h"
#include "features/keys/services/key_list_codec.h"

namespace corvane {
namespace {

bool hasRepeatedIds(const QList<ExternalVpnKey> &keys) {
    QSet<QString> seen;
    seen.reserve(keys.size());
    for (const ExternalVpnKey &key : keys) {
        if (seen.contains(key.id)) {
            return true;
        }
        seen.insert(key.id);
    }
    return false;
}

}  // namespace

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
    co_return co_await current();
}

QCoro::Task<QList<ExternalVpnKey>> KeyStorageService::current() {
    // A store that cannot be read raises: shown as "no keys" the user would
    // think them gone, and a change built on that empty list would drop them.
    const std::optional<QString> read = co_await m_store->read(StorageKeys::externalKeys);
    QString stored = read.value_or(QString());
    // The kept string stays alive, so no other text can sit at its address:
    // the same data pointer and length mean the very same text.
    if (m_snapshot && m_snapshot->stored.constData() == stored.constData() &&
        m_snapshot->stored.size() == stored.size()) {
        // A named copy: GCC 12 moves from a member named in co_return,
        // which would empty the kept list.
        QList<ExternalVpnKey> kept = m_snapshot->keys;
        co_return kept;
    }
    QList<ExternalVpnKey> keys = decodeKeyList(stored);
    m_snapshot = Snapshot{std::move(stored), keys};
    co_return keys;
}

QCoro::Task<void> KeyStorageService::saveAll(QList<ExternalVpnKey> keys) {
    auto self = shared_from_this();
    co_await waitForTurn();
    const Turn turn(this);
    QString stored = QString::fromUtf8(encodeKeyList(keys));
    co_await m_store->write(StorageKeys::externalKeys, stored);
    // Any order and repeated ids may come in here: the next read decodes.
    m_snapshot.reset();
}

QCoro::Task<void> KeyStorageService::write(QList<ExternalVpnKey> written,
                                           QList<ExternalVpnKey> sorted) {
    QString stored = QString::fromUtf8(encodeKeyList(written));
    co_await m_store->write(StorageKeys::externalKeys, stored);
    if (hasRepeatedIds(sorted)) {
        // Only a hand-edited store repeats an id; writing kept one record of
        // them, which the next read decodes.
        m_snapshot.reset();
    } else {
        m_snapshot = Snapshot{std::move(stored), std::move(sorted)};
    }
}

QCoro::Task<void> KeyStorageService::add(ExternalVpnKey key) {
    auto self = shared_from_this();
    co_await waitForTurn();
    const Turn turn(this);
    QList<ExternalVpnKey> sorted = co_await current();
    sorted.removeIf([&key](const ExternalVpnKey &stored) { return stored.id == key.id; });
    // Stored at the front, as it was added; listed where its time puts it,
    // as the next read of the store would list it.
    QList<ExternalVpnKey> written = sorted;
    written.prepend(key);
    insertNewestFirst(sorted, std::move(key));
    co_await write(std::move(written), std::move(sorted));
}

QCoro::Task<void> KeyStorageService::remove(QString id) {
    auto self = shared_from_this();
    co_await waitForTurn();
    const Turn turn(this);
    QList<ExternalVpnKey> keys = co_await current();
    keys.removeIf([&id](const ExternalVpnKey &stored) { return stored.id == id; });
    QList<ExternalVpnKey> written = keys;
    co_await write(std::move(written), std::move(keys));
}

QCoro::Task<void> KeyStorageService::updateName(QString id, QString name) {
    auto self = shared_from_this();
    co_await waitForTurn();
    const Turn turn(this);
    QList<ExternalVpnKey> keys = co_await current();
    for (ExternalVpnKey &stored : keys) {
        if (stored.id == id) {
            stored = stored.copyWith(name);
        }
    }
    QList<ExternalVpnKey> written = keys;
    co_await write(std::move(written), std::move(keys));
}

}  // namespace corvane
