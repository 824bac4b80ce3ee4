#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

#include "core/async/async_mutex.h"
#include "core/storage/secure_store.h"
#include "core/storage/store_key_source.h"

namespace corvane {

// The secure store as one encrypted file.
//
// File: "CVSS", a format version byte, a 24-byte random nonce, then the
// XChaCha20-Poly1305 ciphertext (with tag) of a compact JSON object of
// strings; magic and version are the associated data. Every change writes a
// new file atomically (QSaveFile) with a fresh nonce, readable by the owner
// only, in a folder only the owner may enter.
//
// The 32-byte key comes from a StoreKeySource; a key is created on the first
// write when none exists. A file that cannot be decrypted (wrong or missing
// key, damaged or unknown content) is never overwritten: it is renamed to
// "<file>.unreadable-<UTC time>" and the operation that found it fails with a
// FileSystemError naming that path. Later operations start from an empty
// store. A credential store that cannot be asked fails the operation and
// leaves the file alone.
//
// Create it with std::make_shared: each operation holds on to the store
// until it finished.
class EncryptedFileStore final : public SecureStore,
                                 public std::enable_shared_from_this<EncryptedFileStore> {
public:
    static constexpr int keySize = 32;
    static constexpr quint8 formatVersion = 1;

    // <per-user application data folder>/secure_store.bin
    static QString defaultFilePath();

    EncryptedFileStore(QString filePath, std::shared_ptr<StoreKeySource> keySource);
    ~EncryptedFileStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    const QString &filePath() const { return m_filePath; }

private:
    QCoro::Task<void> load();
    QCoro::Task<void> ensureKey();
    QCoro::Task<void> store(QHash<QString, QString> values);
    void save(const QHash<QString, QString> &values) const;
    [[noreturn]] void setAside(const QString &reason);
    void forgetKey();

    QString m_filePath;
    std::shared_ptr<StoreKeySource> m_keySource;
    AsyncMutex m_turns;
    std::optional<QHash<QString, QString>> m_values;
    QByteArray m_key;
};

}  // namespace corvane
