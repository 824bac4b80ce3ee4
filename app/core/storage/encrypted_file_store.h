#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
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
// The 32-byte key comes from a StoreKeySource. A key is created on the first
// write, and only when nothing an earlier key encrypted can exist: no store
// file and no file moved aside. When the credential store has no usable key
// (none, or a damaged one) while such a file exists, the store is locked:
// every operation fails with a StateError and the files stay as they are, so
// a key that shows up again (a keychain unlocked later, a keyring that starts
// late) opens them again; a fresh key would replace it in the keychain and
// lose them for good. Only startOver(), at the user's request, gives up on
// them (keeping the file aside).
//
// A file that cannot be decrypted with its key (damaged or unknown content)
// is never overwritten: it is renamed to "<file>.unreadable-<UTC time>", the
// operation that found it fails with a FileSystemError naming that path,
// later operations start from an empty store, and a StoreResetNotice waits
// for the app (takeResetNotices), so the user learns it even when the first
// reader swallowed the error. A credential store that cannot be asked fails
// the operation and leaves the file alone.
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
    QCoro::Task<void> startOver() override;
    QList<StoreResetNotice> takeResetNotices() override;
    void setResetListener(std::function<void()> listener) override;

    const QString &filePath() const { return m_filePath; }
    // Files moved aside so far, as full paths.
    QStringList asideFiles() const;

private:
    QCoro::Task<void> load();
    QCoro::Task<void> ensureKey();
    QCoro::Task<void> store(QHash<QString, QString> values);
    void save(const QHash<QString, QString> &values) const;
    [[noreturn]] void setAside(const QString &reason);
    [[noreturn]] void locked(const QString &reason) const;
    QString moveAside(const QString &reason) const;
    void noteReset(const QString &asidePath, const QString &reason);
    void forgetKey();

    QString m_filePath;
    std::shared_ptr<StoreKeySource> m_keySource;
    AsyncMutex m_turns;
    std::optional<QHash<QString, QString>> m_values;
    QByteArray m_key;
    QList<StoreResetNotice> m_notices;
    std::function<void()> m_resetListener;
};

}  // namespace corvane
