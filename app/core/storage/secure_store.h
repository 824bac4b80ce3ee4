#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/container/provider_container.h"

namespace corvane {

// Told to the user after the secure store had to start over empty: why the
// old file could not be used and where it lies now (it is kept, never
// deleted, so nothing is lost for good).
struct StoreResetNotice {
    QString asidePath;
    QString reason;

    // One paragraph for the user, naming the kept file.
    QString text() const;
    bool operator==(const StoreResetNotice &) const = default;
};

// The application's one encrypted key-value store of strings. A key that was
// never written reads as absent. Operations run one after the other in the
// order they were called; failures are thrown (AppError kinds).
//
// Implementations keep themselves alive while an operation runs, so callers
// may drop their handle after calling.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Removing a key that is not there is not an error.
    virtual QCoro::Task<void> remove(QString key) = 0;

    // Only at the user's request, for a store that stays locked because its
    // key is gone from the credential store: keeps the old file aside and
    // starts over empty with a new key (leaving a reset notice). Does nothing
    // while the key is there.
    virtual QCoro::Task<void> startOver() = 0;

    // Resets nobody was told about yet, oldest first; each is handed out once.
    virtual QList<StoreResetNotice> takeResetNotices() = 0;
    // Called after a reset left a notice, from inside the operation that
    // found it (so the listener should only schedule its reaction). One
    // listener; an empty function removes it.
    virtual void setResetListener(std::function<void()> listener) = 0;
};

// The store of this user on this machine (EncryptedFileStore in the per-user
// application data folder, its key in the OS credential store). Tests
// override it with an InMemorySecureStore.
extern const Provider<std::shared_ptr<SecureStore>> secureStorageProvider;

}  // namespace corvane
