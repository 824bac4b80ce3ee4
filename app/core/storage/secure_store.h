#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/container/provider_container.h"

namespace corvane {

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
};

// The store of this user on this machine (EncryptedFileStore in the per-user
// application data folder, its key in the OS credential store). Tests
// override it with an InMemorySecureStore.
extern const Provider<std::shared_ptr<SecureStore>> secureStorageProvider;

}  // namespace corvane
