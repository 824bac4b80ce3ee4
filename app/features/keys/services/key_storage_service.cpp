#include "features/keys/services/key_storage_service.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSet>
#include <QTimer>
#include <algorithm>

#include "core/async/worker_thread.h"
#include "core/constants/storage.h"
#include "core/logging/log.h"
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
    if (m_snapshot && writesPending()) {
        // The store does not hold the newest list yet; the kept one is what
        // it is about to hold.
        QList<ExternalVpnKey> kept = m_snapshot->keys;
        co_return kept;
    }
    // A store that cannot be read raises: shown as "no keys" the user would
    // think them gone, and a change built on that empty list would drop them.
    const std::optional<QString> read = co_await m_store->read(StorageKeys::externalKeys);
    if (m_snapshot && writesPending()) {
        // A change was made while the store answered: what it answered is
        // about to be replaced.
        QList<ExternalVpnKey> kept = m_snapshot->keys;
        co_return kept;
    }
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
    if (writesPending()) {
        // Written after the changes made before it, so theirs cannot land
        // over it. Whether they were stored is their callers' concern.
        try {
            co_await waitUntilWritten(m_changes);
        } catch (...) {
        }
    }
    QString stored = QString::fromUtf8(encodeKeyList(keys));
    co_await m_store->write(StorageKeys::externalKeys, stored);
    // Any order and repeated ids may come in here: the next read decodes.
    m_snapshot.reset();
}

QCoro::Task<void> KeyStorageService::add(ExternalVpnKey key) {
    auto self = shared_from_this();
    quint64 change = 0;
    {
        // The turn covers the change to the kept list, not its write: the
        // next change may build on this one at once.
        co_await waitForTurn();
        const Turn turn(this);
        QList<ExternalVpnKey> sorted = co_await current();
        sorted.removeIf([&key](const ExternalVpnKey &stored) { return stored.id == key.id; });
        // Stored at the front, as it was added; listed where its time puts
        // it, as the next read of the store would list it.
        QList<ExternalVpnKey> written = sorted;
        written.prepend(key);
        insertNewestFirst(sorted, std::move(key));
        change = queueWrite(std::move(written), std::move(sorted));
    }
    co_await waitUntilWritten(change);
}

QCoro::Task<void> KeyStorageService::remove(QString id) {
    auto self = shared_from_this();
    quint64 change = 0;
    {
        co_await waitForTurn();
        const Turn turn(this);
        QList<ExternalVpnKey> keys = co_await current();
        keys.removeIf([&id](const ExternalVpnKey &stored) { return stored.id == id; });
        QList<ExternalVpnKey> written = keys;
        change = queueWrite(std::move(written), std::move(keys));
    }
    co_await waitUntilWritten(change);
}

QCoro::Task<void> KeyStorageService::updateName(QString id, QString name) {
    auto self = shared_from_this();
    quint64 change = 0;
    {
        co_await waitForTurn();
        const Turn turn(this);
        QList<ExternalVpnKey> keys = co_await current();
        for (ExternalVpnKey &stored : keys) {
            if (stored.id == id) {
                stored = stored.copyWith(name);
            }
        }
        QList<ExternalVpnKey> written = keys;
        change = queueWrite(std::move(written), std::move(keys));
    }
    co_await waitUntilWritten(change);
}

quint64 KeyStorageService::queueWrite(QList<ExternalVpnKey> written, QList<ExternalVpnKey> sorted) {
    // No stored text yet: while writes are pending the store is not asked.
    m_snapshot = Snapshot{QString(), std::move(sorted)};
    m_unwritten = std::move(written);
    ++m_changes;
    if (!m_writing) {
        // Runs on by itself (keeping the service alive) until the queue is
        // empty; callers wait for their own change.
        writeQueued();
    }
    return m_changes;
}

QCoro::Task<void> KeyStorageService::writeQueued() {
    auto self = shared_from_this();
    m_writing = true;
    while (m_unwritten) {
        QList<ExternalVpnKey> written = std::move(*m_unwritten);
        m_unwritten.reset();
        const quint64 change = m_changes;
        std::exception_ptr failure;
        QString stored;
        try {
            // Megabytes of JSON for a long list: made off the main thread,
            // so the screen stays responsive while it is written.
            const auto encode = [written] { return QString::fromUtf8(encodeKeyList(written)); };
            stored = co_await onWorkerThread(encode);
            co_await m_store->write(StorageKeys::externalKeys, stored);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // Back to what the store holds: the next read decodes it again.
            // Changes queued meanwhile were built on the lost one and go
            // with it.
            m_unwritten.reset();
            m_snapshot.reset();
            settle(m_changes, failure);
            break;
        }
        if (change == m_changes && m_snapshot) {
            if (hasRepeatedIds(m_snapshot->keys)) {
                // Only a hand-edited store repeats an id; writing kept one
                // record of them, which the next read decodes.
                m_snapshot.reset();
            } else {
                m_snapshot->stored = std::move(stored);
            }
        }
        settle(change, nullptr);
    }
    m_writing = false;
}

void KeyStorageService::settle(quint64 change, const std::exception_ptr &error) {
    m_settled = std::max(m_settled, change);
    std::vector<WrittenAwaiter *> ready;
    std::vector<WrittenAwaiter *> still;
    for (WrittenAwaiter *awaiter : m_writtenWaiters) {
        (awaiter->change <= change ? ready : still).push_back(awaiter);
    }
    m_writtenWaiters.swap(still);
    // Resumed last: a waiter may make the next change right away.
    for (WrittenAwaiter *awaiter : ready) {
        awaiter->error = error;
        awaiter->waiter.resume();
    }
}

void KeyStorageService::WrittenAwaiter::await_suspend(std::coroutine_handle<> handle) {
    waiter = handle;
    service->m_writtenWaiters.push_back(this);
}

void KeyStorageService::WrittenAwaiter::await_resume() const {
    if (error) {
        std::rethrow_exception(error);
    }
}

void KeyStorageService::waitForWrites(std::chrono::milliseconds limit) {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    const QDeadlineTimer deadline(limit);
    // Wakes the wait below even when nothing else happens, so that the
    // limit holds while the key source stays silent.
    QTimer tick;
    tick.start(50);
    while (writesPending() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    }
    if (writesPending()) {
        qCWarning(lcStore) << "Key changes still unwritten when the wait for them ended";
    }
}

}  // namespace corvane
