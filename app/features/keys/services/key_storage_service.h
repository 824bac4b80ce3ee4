#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <coroutine>
#include <deque>
#include <memory>
#include <optional>

#include "features/keys/models/external_vpn_key.h"

namespace corvane {

class SecureStore;

// Keeps the imported keys as one JSON text under one key of the secure store.
//
// Every operation reads the store, so a store that cannot be read fails it,
// but the decoded list is kept with the stored text it came from: when the
// store still holds that very text (the same shared string, not merely an
// equal one) the list is used as it is, instead of decoding megabytes of
// JSON again for each change of a long list. A change is applied to that
// list and written; the list takes the change only once the write
// succeeded, so a failed write leaves it as it was.
class KeyStorageService : public std::enable_shared_from_this<KeyStorageService> {
public:
    explicit KeyStorageService(std::shared_ptr<SecureStore> store);

    // The stored keys, newest first. Stored data that does not read gives an
    // empty list, and a record that does not read is left out; a store that
    // cannot be read at all raises its error.
    QCoro::Task<QList<ExternalVpnKey>> loadAll();
    // Replaces the whole stored list. Write failures of the store propagate.
    QCoro::Task<void> saveAll(QList<ExternalVpnKey> keys);
    // saveAll, add, remove and updateName run one at a time, in call order,
    // each on the list its predecessor wrote.
    // Puts key at the front, replacing every record with its id.
    QCoro::Task<void> add(ExternalVpnKey key);
    // Drops every record with the id.
    QCoro::Task<void> remove(QString id);
    // Renames every record with the id; everything else stays.
    QCoro::Task<void> updateName(QString id, QString name);

private:
    // The stored list, newest first, decoded again only when the stored
    // text is no longer the one it came from.
    QCoro::Task<QList<ExternalVpnKey>> current();
    // Writes `written` (in the order it is stored) and, once written, keeps
    // `sorted`: the same records as the next read would list them.
    QCoro::Task<void> write(QList<ExternalVpnKey> written, QList<ExternalVpnKey> sorted);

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
};

}  // namespace corvane
