// Runs the secure store against a real Secret Service through QtKeychain.
// CTest starts it inside with_unlocked_keyring.sh (a private D-Bus session
// with a throw-away, unlocked GNOME keyring); see keychain_store.cmake.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/storage/encrypted_file_store.h"
#include "core/storage/keychain_key_source.h"
#include "fixtures/await_task.h"
#include "fixtures/test_support.h"

using namespace corvane;

// Test slots run in declaration order and share m_path and the keychain entry, so each test
// depends on the state left by the one before: no key yet, then a written file, then that same
// file tampered with.
class KeychainStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    QString m_service;

    // A fresh key source is built on every call, so each check asks the keychain again rather than
    // reusing one handle.
    std::shared_ptr<KeychainKeySource> keySource() {
        return std::make_shared<KeychainKeySource>(m_service, KeychainKeySource::defaultEntry());
    }
    std::shared_ptr<EncryptedFileStore> openStore() {
        return std::make_shared<EncryptedFileStore>(m_path, keySource());
    }

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"),
                 "run through with_unlocked_keyring.sh (ctest does)");
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("secure_store.bin"));
        // A service name of its own: nothing of a real installation is touched.
        m_service = QStringLiteral("Corvane VPN test %1").arg(QCoreApplication::applicationPid());
    }

    // The guard skips cleanup when initTestCase failed before m_service was set; otherwise the
    // entry made by the writes is removed.
    void cleanupTestCase() {
        if (!m_service.isEmpty()) {
            test::await(keySource()->removeKey());
        }
    }

    // The middle read shows that reading from an empty store does not create a key: the entry is
    // still absent afterwards.
    void noKeyBeforeTheFirstWrite() {
        QCOMPARE(test::await(keySource()->readKey()), std::nullopt);
        QCOMPARE(test::await(openStore()->read(QStringLiteral("access_token"))), std::nullopt);
        QCOMPARE(test::await(keySource()->readKey()), std::nullopt);
    }

    void valuesSurviveARestartOfTheStore() {
        test::await(openStore()->write(QStringLiteral("access_token"), QStringLiteral("tok-123")));
        // The first write is what creates the key entry, and the key must have the store's key
        // size.
        const std::optional<QByteArray> key = test::await(keySource()->readKey());
        QVERIFY(key.has_value());
        QCOMPARE(key->size(), EncryptedFileStore::keySize);

        // A new store object with a new keychain handle, as after a restart.
        auto reopened = openStore();
        QCOMPARE(test::await(reopened->read(QStringLiteral("access_token"))),
                 std::optional<QString>(QStringLiteral("tok-123")));
        test::await(reopened->write(QStringLiteral("app_language"), QStringLiteral("ru")));
        // The second write through the reopened store must reuse the stored key rather than
        // replace it.
        QCOMPARE(test::await(keySource()->readKey()), key);  // one entry, kept
    }

    // Flipping the low bit of byte 40 in the file left by the previous test is enough to make
    // decryption fail; the size check keeps the index in range.
    void aTamperedFileIsMovedAsideWithAClearError() {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        QVERIFY(bytes.size() > 40);
        bytes[40] = char(bytes[40] ^ 0x01);
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        auto store = openStore();
        const QString text =
            test::raisedText([&] { test::await(store->read(QStringLiteral("access_token"))); });
        QVERIFY2(text.startsWith(QStringLiteral(
                     "FileSystemException: The secure store could not be decrypted")),
                 qPrintable(text));
        // The file is renamed, not deleted: the original path is gone and exactly one copy
        // matching the unreadable-* pattern exists.
        QVERIFY(!QFile::exists(m_path));
        const QStringList aside = QFileInfo(m_path).dir().entryList(
            {QStringLiteral("secure_store.bin.unreadable-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);

        // The store starts over with the key it has.
        QCOMPARE(test::await(store->read(QStringLiteral("access_token"))), std::nullopt);
        test::await(store->write(QStringLiteral("onboarding_done"), QStringLiteral("true")));
        QCOMPARE(test::await(openStore()->read(QStringLiteral("onboarding_done"))),
                 std::optional<QString>(QStringLiteral("true")));
    }
};

QTEST_GUILESS_MAIN(KeychainStoreTest)
#include "tst_keychain_store.moc"
