#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <coroutine>
#include <deque>
#include <memory>

#include "features/keys/models/external_vpn_key.h"

namespace corvane {

class SecureStore;

// Keeps the imported keys as one JSON text under one key of the secure store.
// Holds no copy of the list between calls: every operation reads the store.
class KeyStorageService : public std::enable_shared_from_this<KeyStorageService> {
public:
    explicit KeyStorageService(std::shared_ptr<SecureStore> store);

    // The stored keys, newest first. Stored data that does not read gives an
    // empty list, and a record that does not read is left out; a store that
    // cannot be read at all raises its error.
    QCoro::Task<QList<ExternalVpnKey>> loadAll();
    // Replaces the whole stored list. Write failures of the store propagate.
    QCoro::Task<void> saveAll(QList<ExternalVpnKey> keys);
    // Puts key at the front, replacing every record with its id.
    QCoro::Task<void> add(ExternalVpnKey key);
    // Drops every record with the id.
    QCoro::Task<void> remove(QString id);
    // Renames every record with the id; everything else stays.
    QCoro::Task<void> updateName(QString id, QString name);

private:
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
    bool m_changing = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};

}  // namespace corvane
