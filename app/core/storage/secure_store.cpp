#include "core/storage/secure_store.h"

#include <QCoreApplication>

#include "core/constants/storage.h"
#include "core/storage/encrypted_file_store.h"
#include "core/storage/keychain_key_source.h"

namespace corvane {

const Provider<std::shared_ptr<SecureStore>> secureStorageProvider{
    QStringLiteral("secureStorageProvider"), [](Ref) -> std::shared_ptr<SecureStore> {
        return std::make_shared<EncryptedFileStore>(EncryptedFileStore::defaultFilePath(),
                                                    std::make_shared<KeychainKeySource>());
    }};

QString StoreResetNotice::text() const {
    // The reason is one of the store's fixed English phrases; the user reads
    // it in the active language.
    const QByteArray reasonSource = reason.toUtf8();
    return QCoreApplication::translate(
               "SecureStore",
               "The secure store could not be read (%1), so the app started over with empty "
               "settings and keys. The old file was kept at %2.")
        .arg(QCoreApplication::translate("SecureStore", reasonSource.constData()), asidePath);
}

}  // namespace corvane
