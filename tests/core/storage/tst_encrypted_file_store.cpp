#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/storage/encrypted_file_store.h"
#include "core/storage/store_key_source.h"
#include "fixtures/await_task.h"
#include "fixtures/test_support.h"

using namespace corvane;

namespace {

QByteArray fileBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList asideFiles(const QString &storePath) {
    const QFileInfo info(storePath);
    return info.dir().entryList({info.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
}

}  // namespace

class EncryptedFileStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::shared_ptr<InMemoryKeySource> m_keys;

    std::shared_ptr<EncryptedFileStore> openStore() {
        return std::make_shared<EncryptedFileStore>(m_path, m_keys);
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("data/secure_store.bin"));
        m_keys = std::make_shared<InMemoryKeySource>();
    }

    void valuesSurviveARestart() {
        auto store = openStore();
        test::await(store->write("access_token", "token-1"));
        test::await(store->write("app_language", "ru"));
        test::await(store->write("access_token", "token-2"));
        test::await(store->write("onboarding_done", "true"));
        test::await(store->remove("onboarding_done"));
        test::await(store->remove("never_written"));
        store.reset();

        auto reopened = openStore();
        QCOMPARE(test::await(reopened->read("access_token")), std::optional<QString>("token-2"));
        QCOMPARE(test::await(reopened->read("app_language")), std::optional<QString>("ru"));
        QCOMPARE(test::await(reopened->read("onboarding_done")), std::nullopt);
        QCOMPARE(test::await(reopened->read("setting_protocol")), std::nullopt);
    }

    void emptyAndUnicodeValuesRoundTrip() {
        const QString value = QStringLiteral("Пароль \"quoted\" \\ {json}\n\u00e9");
        auto store = openStore();
        test::await(store->write("empty", QString()));
        test::await(store->write("text", value));
        store.reset();
        auto reopened = openStore();
        QCOMPARE(test::await(reopened->read("empty")), std::optional<QString>(QString()));
        QCOMPARE(test::await(reopened->read("text")), std::optional<QString>(value));
    }

    void theFileIsEncryptedAndPrivate() {
        auto store = openStore();
        test::await(store->write("access_token", "very-secret-token"));
        const QByteArray bytes = fileBytes(m_path);
        QVERIFY(bytes.startsWith(QByteArray("CVSS\x01", 5)));
        QVERIFY(!bytes.contains("very-secret-token"));
        QVERIFY(!bytes.contains("access_token"));

        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
        const QFileDevice::Permissions filePermissions = QFileInfo(m_path).permissions();
        QVERIFY((filePermissions & ownerOnly) == ownerOnly);
        QVERIFY((filePermissions & others) == 0);
        const QString folder = QFileInfo(m_path).absolutePath();
        QVERIFY((QFileInfo(folder).permissions() & others) == 0);

        // Only the store itself: the atomic write leaves no temporary behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("secure_store.bin")});
    }

    void everyWriteUsesAFreshNonce() {
        auto store = openStore();
        test::await(store->write("a", "1"));
        const QByteArray first = fileBytes(m_path);
        test::await(store->write("a", "1"));
        const QByteArray second = fileBytes(m_path);
        QCOMPARE(first.size(), second.size());
        QVERIFY(first.mid(5, 24) != second.mid(5, 24));
    }

    void theKeyIsCreatedOnTheFirstWriteOnly() {
        auto store = openStore();
        QCOMPARE(test::await(store->read("access_token")), std::nullopt);
        QVERIFY(!m_keys->key().has_value());  // reading an empty store needs no key
        test::await(store->write("a", "1"));
        QVERIFY(m_keys->key().has_value());
        QCOMPARE(m_keys->key()->size(), 32);
        const QByteArray key = *m_keys->key();
        test::await(store->write("b", "2"));
        store.reset();
        test::await(openStore()->write("c", "3"));
        QCOMPARE(m_keys->writeCount(), 1);
        QCOMPARE(*m_keys->key(), key);
    }

    void anExistingKeyIsReusedForANewFile() {
        const QByteArray key(32, 'k');
        m_keys = std::make_shared<InMemoryKeySource>(key);
        test::await(openStore()->write("a", "1"));
        QCOMPARE(m_keys->writeCount(), 0);
        QCOMPARE(*m_keys->key(), key);
    }

    void unreadableFilesAreMovedAside_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("magic") << "magic";
        QTest::newRow("format version") << "version";
        QTest::newRow("nonce byte") << "nonce";
        QTest::newRow("ciphertext byte") << "cipher";
        QTest::newRow("tag byte") << "tag";
        QTest::newRow("truncated") << "truncate";
        QTest::newRow("not ours at all") << "garbage";
        QTest::newRow("other key") << "otherKey";
        QTest::newRow("key lost") << "lostKey";
        QTest::newRow("damaged key") << "shortKey";
    }

    void unreadableFilesAreMovedAside() {
        QFETCH(QString, damage);
        test::await(openStore()->write("access_token", "token"));
        QByteArray bytes = fileBytes(m_path);
        const QByteArray oldKey = *m_keys->key();
        if (damage == "magic") {
            bytes[0] = 'X';
        } else if (damage == "version") {
            bytes[4] = 2;
        } else if (damage == "nonce") {
            bytes[10] = char(bytes[10] ^ 0x01);
        } else if (damage == "cipher") {
            bytes[30] = char(bytes[30] ^ 0x01);
        } else if (damage == "tag") {
            bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x80);
        } else if (damage == "truncate") {
            bytes.truncate(20);
        } else if (damage == "garbage") {
            bytes = QByteArray("{\"access_token\":\"plain\"}");
        } else if (damage == "otherKey") {
            m_keys = std::make_shared<InMemoryKeySource>(QByteArray(32, 'x'));
        } else if (damage == "lostKey") {
            m_keys->forgetKey();
        } else if (damage == "shortKey") {
            m_keys = std::make_shared<InMemoryKeySource>(QByteArray(16, 'x'));
        }
        writeBytes(m_path, bytes);

        auto store = openStore();
        const QString text = test::raisedText([&] { test::await(store->read("access_token")); });
        QVERIFY2(text.startsWith(QStringLiteral(
                     "FileSystemException: The secure store could not be decrypted")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("it was moved aside")), qPrintable(text));

        // Set aside unchanged, never overwritten.
        const QStringList aside = asideFiles(m_path);
        QCOMPARE(aside.size(), 1);
        const QString asidePath = QFileInfo(m_path).dir().filePath(aside.first());
        QVERIFY2(text.contains(asidePath), qPrintable(text));
        QCOMPARE(fileBytes(asidePath), bytes);
        QVERIFY(!QFile::exists(m_path));

        // The store goes on empty and works again.
        QCOMPARE(test::await(store->read("access_token")), std::nullopt);
        test::await(store->write("app_language", "en"));
        store.reset();
        QCOMPARE(test::await(openStore()->read("app_language")), std::optional<QString>("en"));
        QCOMPARE(fileBytes(asidePath), bytes);
        if (damage == "lostKey" || damage == "shortKey") {
            QCOMPARE(m_keys->key()->size(), 32);
            QVERIFY(*m_keys->key() != oldKey);
        }
    }

    void aFailingKeychainLeavesTheFileAlone() {
        test::await(openStore()->write("access_token", "token"));
        const QByteArray before = fileBytes(m_path);
        m_keys->setFailure(QStringLiteral("keychain locked"));

        auto store = openStore();
        QCOMPARE(test::raisedText([&] { test::await(store->read("access_token")); }),
                 QStringLiteral("Bad state: keychain locked"));
        QCOMPARE(test::raisedText([&] { test::await(store->write("a", "b")); }),
                 QStringLiteral("Bad state: keychain locked"));
        QCOMPARE(fileBytes(m_path), before);
        QVERIFY(asideFiles(m_path).isEmpty());

        m_keys->setFailure(std::nullopt);
        QCOMPARE(test::await(store->read("access_token")), std::optional<QString>("token"));
    }

    void aFailedWriteChangesNothing() {
        // The folder of the store cannot be created: its parent is a file.
        writeBytes(m_dir->filePath("blocker"), "not a folder");
        m_path = m_dir->filePath("blocker/secure_store.bin");
        auto store = openStore();
        const QString text = test::raisedText([&] { test::await(store->write("a", "1")); });
        QVERIFY2(text.startsWith(QStringLiteral("FileSystemException: Cannot create the folder")),
                 qPrintable(text));
        QCOMPARE(test::await(store->read("a")), std::nullopt);
    }

    void aFailedWriteKeepsThePreviousFile() {
        if (geteuid() == 0) {
            QSKIP("Folder permissions do not stop the superuser");
        }
        auto store = openStore();
        test::await(store->write("a", "1"));
        const QByteArray before = fileBytes(m_path);
        const QString folder = QFileInfo(m_path).absolutePath();
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString text = test::raisedText([&] { test::await(store->write("a", "2")); });
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY2(text.startsWith(QStringLiteral("FileSystemException: Cannot write")),
                 qPrintable(text));
        QCOMPARE(fileBytes(m_path), before);
        QCOMPARE(test::await(store->read("a")), std::optional<QString>("1"));
    }

    void overlappingOperationsLoseNothing() {
        // The keychain answers later, so the first write waits for its key
        // while the others are already called.
        m_keys->setAnswerLater(true);
        auto store = openStore();
        auto first = store->write("a", "1");
        auto second = store->write("b", "2");
        auto removal = store->remove("a");
        auto third = store->write("c", "3");
        auto reading = store->read("b");
        store.reset();  // the operations keep the store alive
        test::await(std::move(first));
        test::await(std::move(second));
        test::await(std::move(removal));
        test::await(std::move(third));
        QCOMPARE(test::await(std::move(reading)), std::optional<QString>("2"));

        auto reopened = openStore();
        QCOMPARE(test::await(reopened->read("a")), std::nullopt);
        QCOMPARE(test::await(reopened->read("b")), std::optional<QString>("2"));
        QCOMPARE(test::await(reopened->read("c")), std::optional<QString>("3"));
        QCOMPARE(m_keys->writeCount(), 1);
    }
};

QTEST_GUILESS_MAIN(EncryptedFileStoreTest)
#include "tst_encrypted_file_store.moc"
