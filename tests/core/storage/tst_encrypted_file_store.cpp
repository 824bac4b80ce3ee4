/*
 * Tests EncryptedFileStore, a string key-value store kept in one encrypted file whose key comes
 * from a key source; the tests use InMemoryKeySource. Each test gets a fresh temporary folder and
 * key source from init. openStore builds a new store object over the same path and keys, so
 * dropping a store and opening another acts like an app restart. The tests cover round-trips, the
 * file layout (a 5-byte header, a 24-byte nonce, then ciphertext with its tag), and when a key
 * gets created. They also cover unreadable files moved aside with a one-time reset notice, the
 * locked state when the key is missing or failing, startOver, failed writes, and overlapping
 * operations.
 */
#include <sodium.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "core/container/provider_container.h"
#include "core/storage/encrypted_file_store.h"
#include "core/storage/store_key_source.h"
#include "core/storage/store_reset_notices.h"
#include "fixtures/await_task.h"
#include "fixtures/test_support.h"

using namespace corvane;

namespace {

// A missing or unopenable file gives empty bytes, which the comparisons treat as no file.
QByteArray fileBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// Truncate makes the new bytes replace the file entirely rather than overwrite a prefix.
void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Files set aside sit next to the store under "<name>.unreadable-" plus a suffix; the pattern
// matches any suffix.
QStringList asideFiles(const QString &storePath) {
    const QFileInfo info(storePath);
    return info.dir().entryList({info.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
}

// A store file as the store's earlier writer made it: the values through
// QJsonDocument's compact form, then encrypted the same way.
QByteArray earlierStoreFile(const QJsonObject &values, const QByteArray &key) {
    // The compact JSON form matters because these are the bytes the earlier writer encrypted.
    const QByteArray plain = QJsonDocument(values).toJson(QJsonDocument::Compact);
    // The header is written in clear and is also passed as additional authenticated data. Changing
    // any header byte therefore makes decryption fail, as the "magic" and "version" cases rely on.
    const QByteArray header("CVSS\x01", 5);
    QByteArray nonce(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, Qt::Uninitialized);
    // A random nonce of the library's XChaCha20 size (24 bytes) sits after the 5-byte header.
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    // The ciphertext is the plaintext length plus the authentication tag.
    QByteArray cipher(plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, Qt::Uninitialized);
    unsigned long long cipherSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char *>(cipher.data()), &cipherSize,
        reinterpret_cast<const unsigned char *>(plain.constData()),
        static_cast<unsigned long long>(plain.size()),
        reinterpret_cast<const unsigned char *>(header.constData()),
        static_cast<unsigned long long>(header.size()), nullptr,
        reinterpret_cast<const unsigned char *>(nonce.constData()),
        reinterpret_cast<const unsigned char *>(key.constData()));
    // The buffer is cut to the length the call reports, then laid out as header, nonce,
    // ciphertext.
    cipher.truncate(qsizetype(cipherSize));
    return header + nonce + cipher;
}

}  // namespace

class EncryptedFileStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::shared_ptr<InMemoryKeySource> m_keys;

    // Each call gives a separate object over the same file and key source, so earlier in-memory
    // state cannot leak into a reopened store.
    std::shared_ptr<EncryptedFileStore> openStore() {
        return std::make_shared<EncryptedFileStore>(m_path, m_keys);
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The "data" subfolder does not exist yet, so the first write must create it.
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
        // Removing a key that was never written is not an error.
        test::await(store->remove("never_written"));
        store.reset();

        auto reopened = openStore();
        QCOMPARE(test::await(reopened->read("access_token")), std::optional<QString>("token-2"));
        QCOMPARE(test::await(reopened->read("app_language")), std::optional<QString>("ru"));
        // A removed key reads back as nullopt, the same as a key never written.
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
        // An empty value is kept distinct from an absent one.
        QCOMPARE(test::await(reopened->read("empty")), std::optional<QString>(QString()));
        QCOMPARE(test::await(reopened->read("text")), std::optional<QString>(value));
    }

    void awkwardTextsRoundTrip_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        const QString controls = QStringLiteral(
            "a\x01"
            "b\x1f\t\r\n\b\f");
        QTest::newRow("control characters") << controls << controls;
        const QString marks = QStringLiteral("/ \\/ \"\"\\\"");
        QTest::newRow("slashes and quotes") << marks << marks;
        const QString wide = QString::fromUtf8("\xF0\x9F\x98\x80 \xE2\x80\xA8 \xC3\xA9");
        QTest::newRow("emoji, line separator, accent") << wide << wide;
        const QString escapedJson = QStringLiteral("{\"k\":\"v\\\"w\\u00e9\"}");
        QTest::newRow("JSON text") << escapedJson << escapedJson;
        // Unpaired surrogates do not survive the round trip; each comes back as U+FFFD, which the
        // expected column encodes.
        QTest::newRow("lone surrogate")
            << (QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y") + QChar(0xDC00))
            << (QStringLiteral("x") + QChar(QChar::ReplacementCharacter) + QStringLiteral("y") +
                QChar(QChar::ReplacementCharacter));
    }

    void awkwardTextsRoundTrip() {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        auto store = openStore();
        test::await(store->write("text", value));
        // The same text is also used as a key name, so names get the same encoding checks as
        // values.
        test::await(store->write(value, "as a name"));
        store.reset();
        auto reopened = openStore();
        QCOMPARE(test::await(reopened->read("text")), std::optional<QString>(expected));
        QCOMPARE(test::await(reopened->read(expected)), std::optional<QString>("as a name"));
    }

    // Files written before the store wrote its JSON itself still open, and
    // keep every value through the next write.
    void aFileOfTheEarlierWriterOpens() {
        QVERIFY(sodium_init() >= 0);
        // The key must be exactly the store's key size, 32 bytes as a later test checks, for the
        // layout to match.
        QByteArray key(EncryptedFileStore::keySize, Qt::Uninitialized);
        randombytes_buf(key.data(), size_t(key.size()));
        test::await(m_keys->writeKey(key));
        const QString keys = QStringLiteral("{\"k1\":{\"id\":\"k1\",\"name\":\"Ключ \\\"1\\\"\"}}");
        QJsonObject values;
        // The value is JSON text held as a string; it must come back as that exact string, not as
        // a nested object.
        values.insert(QStringLiteral("corvane.external_keys.v1"), keys);
        values.insert(QStringLiteral("access_token"), QStringLiteral("token"));
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        writeBytes(m_path, earlierStoreFile(values, key));

        auto store = openStore();
        QCOMPARE(test::await(store->read("corvane.external_keys.v1")),
                 std::optional<QString>(keys));
        test::await(store->write("app_language", "ru"));
        store.reset();
        auto reopened = openStore();
        QCOMPARE(test::await(reopened->read("corvane.external_keys.v1")),
                 std::optional<QString>(keys));
        QCOMPARE(test::await(reopened->read("access_token")), std::optional<QString>("token"));
        QCOMPARE(test::await(reopened->read("app_language")), std::optional<QString>("ru"));
        // A file in the earlier format is accepted, not treated as unreadable and moved aside.
        QVERIFY(asideFiles(m_path).isEmpty());
    }

    void theFileIsEncryptedAndPrivate() {
        auto store = openStore();
        test::await(store->write("access_token", "very-secret-token"));
        const QByteArray bytes = fileBytes(m_path);
        // Neither the key name nor the value appears in clear after the header.
        QVERIFY(bytes.startsWith(QByteArray("CVSS\x01", 5)));
        QVERIFY(!bytes.contains("very-secret-token"));
        QVERIFY(!bytes.contains("access_token"));

        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
        const QFileDevice::Permissions filePermissions = QFileInfo(m_path).permissions();
        QVERIFY((filePermissions & ownerOnly) == ownerOnly);
        // The file grants the owner read and write and nothing to group or others.
        QVERIFY((filePermissions & others) == 0);
        const QString folder = QFileInfo(m_path).absolutePath();
        // The folder the store created is closed to group and others as well.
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
        // Bytes 5..28 are the nonce in the header-nonce-ciphertext layout. The same content gives
        // the same size but a different nonce.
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
        // Three writes across two store objects caused exactly one key write.
        QCOMPARE(m_keys->writeCount(), 1);
        QCOMPARE(*m_keys->key(), key);
    }

    void anExistingKeyIsReusedForANewFile() {
        const QByteArray key(32, 'k');
        // A key source that already holds a key is used as is: no key write, and the key stays the
        // same.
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
    }

    void unreadableFilesAreMovedAside() {
        QFETCH(QString, damage);
        test::await(openStore()->write("access_token", "token"));
        QByteArray bytes = fileBytes(m_path);
        if (damage == "magic") {
            // Byte 0 is in the magic; byte 4 is the format version.
            bytes[0] = 'X';
        } else if (damage == "version") {
            bytes[4] = 2;
        } else if (damage == "nonce") {
            // Byte 10 lies in the nonce (bytes 5..28); byte 30 lies in the ciphertext, which
            // starts at byte 29.
            bytes[10] = char(bytes[10] ^ 0x01);
        } else if (damage == "cipher") {
            bytes[30] = char(bytes[30] ^ 0x01);
        } else if (damage == "tag") {
            // The tag sits at the end of the ciphertext, so the last byte belongs to it.
            bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x80);
        } else if (damage == "truncate") {
            // 20 bytes is shorter than the header and nonce together.
            bytes.truncate(20);
        } else if (damage == "garbage") {
            bytes = QByteArray("{\"access_token\":\"plain\"}");
        } else if (damage == "otherKey") {
            // Here the file stays intact; only the key changes to a different 32-byte value, so
            // authentication fails.
            m_keys = std::make_shared<InMemoryKeySource>(QByteArray(32, 'x'));
        }
        writeBytes(m_path, bytes);

        auto store = openStore();
        // raisedText runs the callable and returns the text of the exception it raised.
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
        // The damaged file is renamed, not copied: nothing is left at the store's path.
        QVERIFY(!QFile::exists(m_path));

        // The user is told once, whoever found it.
        const QList<StoreResetNotice> notices = store->takeResetNotices();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().asidePath, asidePath);
        QVERIFY2(notices.first().text().contains(asidePath), qPrintable(notices.first().text()));
        // takeResetNotices drains the queue, so a second call is empty.
        QVERIFY(store->takeResetNotices().isEmpty());
        // Read in the active language, the reason too.
        {
            // text() is translated when called, so a translator installed after the notice was
            // made still changes its language. This needs the Russian .qm in the resources.
            QTranslator russian;
            QVERIFY(russian.load(QStringLiteral(":/i18n/app_ru.qm")));
            QCoreApplication::installTranslator(&russian);
            const QString text = notices.first().text();
            QCoreApplication::removeTranslator(&russian);
            QVERIFY2(text.startsWith(QStringLiteral("Не удалось прочитать защищённое хранилище")),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("файл повреждён")), qPrintable(text));
            QVERIFY2(text.contains(asidePath), qPrintable(text));
        }

        // The store goes on empty with the key it has, and works again.
        const int keyWrites = m_keys->writeCount();
        QCOMPARE(test::await(store->read("access_token")), std::nullopt);
        test::await(store->write("app_language", "en"));
        store.reset();
        QCOMPARE(test::await(openStore()->read("app_language")), std::optional<QString>("en"));
        QCOMPARE(fileBytes(asidePath), bytes);
        QCOMPARE(m_keys->writeCount(), keyWrites);
    }

    // A keychain without the store's key (locked, or its service not up yet)
    // must not cost the data: the file stays, nothing gets a fresh key, and
    // once the key is back the same store object reads it.
    void aMissingKeyLocksTheStoreUntilItIsBack_data() {
        QTest::addColumn<bool>("damagedKey");
        QTest::newRow("key lost") << false;
        QTest::newRow("damaged key") << true;
    }

    void aMissingKeyLocksTheStoreUntilItIsBack() {
        QFETCH(bool, damagedKey);
        test::await(openStore()->write("access_token", "token"));
        const QByteArray key = *m_keys->key();
        const QByteArray before = fileBytes(m_path);
        // The damaged case supplies 16 bytes instead of 32; the lost case supplies no key at all.
        m_keys = damagedKey ? std::make_shared<InMemoryKeySource>(QByteArray(16, 'x'))
                            : std::make_shared<InMemoryKeySource>();

        auto store = openStore();
        const QString expected = damagedKey
                                     ? QStringLiteral("its key in the system keychain is damaged")
                                     : QStringLiteral("the system keychain has no key for it");
        // A second attempt gives the same result. Read, write and remove all raise the same lock
        // text, and none of them turns the lock into a reset.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const QString readText = test::raisedText([&] { test::await(store->read("a")); });
            QVERIFY2(readText.startsWith(QStringLiteral("Bad state: The secure store is locked: ") +
                                         expected),
                     qPrintable(readText));
            QCOMPARE(test::raisedText([&] { test::await(store->write("a", "b")); }), readText);
            QCOMPARE(test::raisedText([&] { test::await(store->remove("access_token")); }),
                     readText);
        }
        QCOMPARE(m_keys->writeCount(), 0);
        QCOMPARE(fileBytes(m_path), before);
        QVERIFY(asideFiles(m_path).isEmpty());
        QVERIFY(store->takeResetNotices().isEmpty());

        // The same store object reads normally once the key returns; the lock is not remembered.
        test::await(m_keys->writeKey(key));
        QCOMPARE(test::await(store->read("access_token")), std::optional<QString>("token"));
    }

    // A file set aside may still open with a key the keychain gives back
    // later, so it blocks a fresh key as much as the store file does.
    void noFreshKeyWhileAFileIsAside() {
        test::await(openStore()->write("access_token", "token"));
        // These bytes cannot be a valid store file, so the next read moves them aside.
        writeBytes(m_path, "damaged");
        auto store = openStore();
        QVERIFY(!test::raisedText([&] { test::await(store->read("a")); }).isEmpty());
        QCOMPARE(asideFiles(m_path).size(), 1);
        m_keys->forgetKey();

        auto afterRestart = openStore();
        // With no store file there is nothing to decrypt, so a read needs no key.
        QCOMPARE(test::await(afterRestart->read("a")), std::nullopt);  // nothing to decrypt
        // A write would need a new key, but the file set aside blocks creating one.
        const QString text = test::raisedText([&] { test::await(afterRestart->write("a", "1")); });
        QVERIFY2(text.startsWith(QStringLiteral("Bad state: The secure store is locked")),
                 qPrintable(text));
        QCOMPARE(m_keys->writeCount(), 1);  // only the first key, long ago
        QVERIFY(!m_keys->key().has_value());
        QVERIFY(!QFile::exists(m_path));
    }

    // Giving up on a lost key is the user's call: the old file is kept aside
    // and reported, and the store works again with a new key.
    void startingOverKeepsTheOldFile() {
        test::await(openStore()->write("access_token", "token"));
        const QByteArray before = fileBytes(m_path);
        const QByteArray oldKey = *m_keys->key();

        // Nothing to give up while the key is there.
        auto store = openStore();
        // With the key present, startOver leaves the file, the key and the values as they are.
        test::await(store->startOver());
        QCOMPARE(fileBytes(m_path), before);
        QCOMPARE(*m_keys->key(), oldKey);
        QCOMPARE(test::await(store->read("access_token")), std::optional<QString>("token"));

        m_keys->forgetKey();
        store = openStore();
        QVERIFY(!test::raisedText([&] { test::await(store->read("access_token")); }).isEmpty());
        // With the key gone, startOver moves the file aside, makes a new key and reports the move.
        test::await(store->startOver());

        const QStringList aside = asideFiles(m_path);
        QCOMPARE(aside.size(), 1);
        const QString asidePath = QFileInfo(m_path).dir().filePath(aside.first());
        QCOMPARE(fileBytes(asidePath), before);
        const QList<StoreResetNotice> notices = store->takeResetNotices();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().asidePath, asidePath);
        // The notice keeps the reason separate from its full text.
        QCOMPARE(notices.first().reason, QStringLiteral("the system keychain has no key for it"));

        QCOMPARE(m_keys->key()->size(), 32);
        QVERIFY(*m_keys->key() != oldKey);
        QCOMPARE(test::await(store->read("access_token")), std::nullopt);
        test::await(store->write("app_language", "ru"));
        store.reset();
        QCOMPARE(test::await(openStore()->read("app_language")), std::optional<QString>("ru"));
        QCOMPARE(fileBytes(asidePath), before);
    }

    // A new key that cannot be stored leaves the store locked, and the user
    // still learns where the old file went.
    void startingOverWithoutAWritableKeychainLosesNothing() {
        test::await(openStore()->write("access_token", "token"));
        const QByteArray before = fileBytes(m_path);
        m_keys->forgetKey();
        // Key writes now fail, so startOver cannot store a new key.
        m_keys->setWriteFailure(QStringLiteral("keychain read-only"));

        auto store = openStore();
        // The failure comes after the file was moved aside, so the notice below still reports
        // where it went.
        QCOMPARE(test::raisedText([&] { test::await(store->startOver()); }),
                 QStringLiteral("Bad state: keychain read-only"));
        const QStringList aside = asideFiles(m_path);
        QCOMPARE(aside.size(), 1);
        const QString asidePath = QFileInfo(m_path).dir().filePath(aside.first());
        QCOMPARE(fileBytes(asidePath), before);
        const QList<StoreResetNotice> notices = store->takeResetNotices();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().asidePath, asidePath);

        const QString text = test::raisedText([&] { test::await(store->write("a", "1")); });
        QVERIFY2(text.startsWith(QStringLiteral("Bad state: The secure store is locked")),
                 qPrintable(text));

        // A retry after the keychain recovers creates the key and unlocks the store; the file
        // aside stays untouched.
        m_keys->setWriteFailure(std::nullopt);
        test::await(store->startOver());
        test::await(store->write("a", "1"));
        QCOMPARE(test::await(openStore()->read("a")), std::optional<QString>("1"));
        QCOMPARE(fileBytes(asidePath), before);
    }

    // The notices reach the app through a provider, also when the reset is
    // found after start-up, and each only once.
    void resetNoticesReachTheProviderOnce() {
        test::await(openStore()->write("access_token", "token"));
        auto store = openStore();
        ProviderContainer container;
        // The store is handed to the container as its SecureStore base, the type
        // secureStorageProvider holds.
        container.overrideWithValue(secureStorageProvider, std::shared_ptr<SecureStore>(store));
        QVERIFY(container.read(storeResetNoticesProvider).isEmpty());
        QList<int> seen;
        Subscription subscription = container.listen(
            storeResetNoticesProvider,
            [&seen](const QList<StoreResetNotice> &notices) { seen << int(notices.size()); });

        // The damage comes after the provider exists, so the reset is found after start-up.
        writeBytes(m_path, "damaged");
        // Whoever reads first swallows the error, as a loading screen might.
        QVERIFY(!test::raisedText([&] { test::await(store->read("a")); }).isEmpty());
        QTRY_COMPARE(container.read(storeResetNoticesProvider).size(), 1);
        const StoreResetNotice notice = container.read(storeResetNoticesProvider).first();
        QCOMPARE(notice.asidePath, QFileInfo(m_path).dir().filePath(asideFiles(m_path).first()));
        QVERIFY(store->takeResetNotices().isEmpty());  // handed out already

        // acknowledge empties the provider. The listener saw one notice and then zero, and was not
        // called at subscription.
        container.notifier(storeResetNoticesProvider)->acknowledge();
        QVERIFY(container.read(storeResetNoticesProvider).isEmpty());
        QCOMPARE(seen, (QList<int>{1, 0}));

        // A notifier built later still gets a notice nobody took.
        writeBytes(m_path, "damaged again");
        auto other = openStore();
        QVERIFY(!test::raisedText([&] { test::await(other->read("a")); }).isEmpty());
        ProviderContainer later;
        later.overrideWithValue(secureStorageProvider, std::shared_ptr<SecureStore>(other));
        // A container built later collects the notice the store still holds when the provider is
        // first read.
        QCOMPARE(later.read(storeResetNoticesProvider).size(), 1);
    }

    void aFailingKeychainLeavesTheFileAlone() {
        test::await(openStore()->write("access_token", "token"));
        const QByteArray before = fileBytes(m_path);
        // setFailure makes key reads raise; the store passes the text on and leaves the file
        // alone.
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
        // The store's folder would have to be created under a regular file, which cannot work.
        m_path = m_dir->filePath("blocker/secure_store.bin");
        auto store = openStore();
        const QString text = test::raisedText([&] { test::await(store->write("a", "1")); });
        QVERIFY2(text.startsWith(QStringLiteral("FileSystemException: Cannot create the folder")),
                 qPrintable(text));
        // The failed write leaves no value behind in memory either.
        QCOMPARE(test::await(store->read("a")), std::nullopt);
    }

    void aFailedWriteKeepsThePreviousFile() {
        // A process running as root ignores folder permission bits, so the write would not fail.
        if (geteuid() == 0) {
            QSKIP("Folder permissions do not stop the superuser");
        }
        auto store = openStore();
        test::await(store->write("a", "1"));
        const QByteArray before = fileBytes(m_path);
        const QString folder = QFileInfo(m_path).absolutePath();
        // The folder keeps read and search but loses write, so nothing new can be created in it.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString text = test::raisedText([&] { test::await(store->write("a", "2")); });
        // Write permission is restored before the checks, so QTemporaryDir can remove the folder
        // even if a check fails.
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY2(text.startsWith(QStringLiteral("FileSystemException: Cannot write")),
                 qPrintable(text));
        QCOMPARE(fileBytes(m_path), before);
        // The store's in-memory value stays at the last successful write.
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
        // The read was called after "b" was written, and it sees "2": the operations run in call
        // order.
        QCOMPARE(test::await(std::move(reading)), std::optional<QString>("2"));

        auto reopened = openStore();
        QCOMPARE(test::await(reopened->read("a")), std::nullopt);
        QCOMPARE(test::await(reopened->read("b")), std::optional<QString>("2"));
        QCOMPARE(test::await(reopened->read("c")), std::optional<QString>("3"));
        // Five overlapping operations still created only one key.
        QCOMPARE(m_keys->writeCount(), 1);
    }
};

QTEST_GUILESS_MAIN(EncryptedFileStoreTest)
#include "tst_encrypted_file_store.moc"
