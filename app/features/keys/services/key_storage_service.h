#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <chrono>
#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "features/keys/models/external_vpn_key.h"

namespace corvane {

class SecureStore;

// Keeps the imported keys as one JSON text under one key of the secure store.
//
// Every read goes to the store while nothing is waiting to be written, so a
// store that cannot be read fails it, but the decoded list is kept with the
// stored text it came from: when the store still holds that very text (the
// same shared string, not merely an equal one) the list is used as it is,
// instead of decoding megabytes of JSON again for each change of a long list.
//
// A change (add, remove, updateName) is applied to the kept list at once, so
// a read right after it (the list on screen) already shows it, and the list
// is written in the background: its JSON is made on a worker thread and then
// handed to the store. Writes run one at a time in order; changes made while
// one runs are written together as the newest list. The change's task ends
// once the list holding it is in the store; when that write fails, every
// change not yet stored is dropped, the kept list goes back to what the
// store holds and each of their tasks raises the error.
class KeyStorageService : public std::enable_shared_from_this<KeyStorageService> {
public:
    explicit KeyStorageService(std::shared_ptr<SecureStore> store);

    // The stored keys, newest first. Stored data that does not read gives an
    // empty list, and a record that does not read is left out; a store that
    // cannot be read at all raises its error.
    QCoro::Task<QList<ExternalVpnKey>> loadAll();
    // Replaces the whole stored list, after the changes queued before it.
    // Write failures of the store propagate.
    QCoro::Task<void> saveAll(QList<ExternalVpnKey> keys);
    // saveAll, add, remove and updateName take effect one at a time, in call
    // order, each on the list its predecessor left.
    // Puts key at the front, replacing every record with its id.
    QCoro::Task<void> add(ExternalVpnKey key);
    // Drops every record with the id.
    QCoro::Task<void> remove(QString id);
    // Renames every record with the id; everything else stays.
    QCoro::Task<void> updateName(QString id, QString name);

    // Whether a change still waits to be stored.
    bool writesPending() const { return m_writing || m_unwritten.has_value(); }
    // Runs the event loop until every change is stored (or failed), or at
    // most `limit`; for shutdown, so that a change made just before quitting
    // is not lost, while a key source that never answers cannot keep the
    // program from ending.
    void waitForWrites(std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    // The stored list, newest first, decoded again only when the stored
    // text is no longer the one it came from.
    QCoro::Task<QList<ExternalVpnKey>> current();
    // Applies a change to the kept list: `sorted` is listed from now on and
    // `written` (the same records in stored order) queued for the store.
    // Returns the change's number, for waitUntilWritten.
    quint64 queueWrite(QList<ExternalVpnKey> written, QList<ExternalVpnKey> sorted);
    // Writes queued lists until none is left; one runs at a time.
    QCoro::Task<void> writeQueued();

    // Waits until the change numbered `change` is stored; raises the write's
    // error when it was dropped.
    struct WrittenAwaiter {
        KeyStorageService *service;
        quint64 change;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;
        bool await_ready() const noexcept { return service->m_settled >= change; }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const;
    };
    WrittenAwaiter waitUntilWritten(quint64 change) {
        return WrittenAwaiter{this, change, nullptr, nullptr};
    }
    // Resumes the waiters of every change up to `change`, with `error` when
    // their changes were dropped.
    void settle(quint64 change, const std::exception_ptr &error);

    // Read-modify-write operations run one at a time, so two changes close
    // together cannot overwrite each other.
    class Turn;
    struct TurnAwaiter {
        KeyStorageService *service;
        bool await_ready();
        void await_suspend(std::coroutine_handle<> waiter);
        void await_resume() const noexcept {}
    };
    TurnAwaiter waitForTurn() { return TurnAwaiter{this}; }
    void endTurn();

    std::shared_ptr<SecureStore> m_store;
    // The text last read or written and the list it decodes to.
    struct Snapshot {
        QString stored;
        QList<ExternalVpnKey> keys;
    };
    std::optional<Snapshot> m_snapshot;
    bool m_changing = false;
    std::deque<std::coroutine_handle<>> m_waiting;
    // The newest list not yet handed to the store, in stored order.
    std::optional<QList<ExternalVpnKey>> m_unwritten;
    // A background write runs.
    bool m_writing = false;
    // Changes are numbered from 1; every change up to m_settled is stored
    // or was dropped.
    quint64 m_changes = 0;
    quint64 m_settled = 0;
    std::vector<WrittenAwaiter *> m_writtenWaiters;
};

}  // namespace corvane
