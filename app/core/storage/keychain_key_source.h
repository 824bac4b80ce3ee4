#pragma once

#include <QString>
#include <chrono>

#include "core/storage/store_key_source.h"

namespace corvane {

// Keeps the secure store's key in the OS credential store through QtKeychain
// (Windows Credential Manager, the Secret Service on Linux), as one entry.
// There is no plain-text fallback: without a credential store the key
// cannot be read or written and the store reports that.
//
// Every request has a time limit: a credential store that never answers (a
// hung Secret Service, an unlock prompt nobody sees) would otherwise hold up
// the secure store, and with it every request of the app, for good.
class KeychainKeySource final : public StoreKeySource {
public:
    static constexpr std::chrono::milliseconds defaultTimeLimit{10'000};

    static QString defaultService();
    static QString defaultEntry();

    explicit KeychainKeySource(QString service = defaultService(), QString entry = defaultEntry(),
                               std::chrono::milliseconds timeLimit = defaultTimeLimit);

    QCoro::Task<std::optional<QByteArray>> readKey() override;
    QCoro::Task<void> writeKey(QByteArray key) override;

    // Removes the entry (tests clean up with it).
    QCoro::Task<void> removeKey();

private:
    QString m_service;
    QString m_entry;
    std::chrono::milliseconds m_timeLimit;
};

}  // namespace corvane
