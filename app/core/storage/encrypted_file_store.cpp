#include "core/storage/encrypted_file_store.h"

#include <sodium.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <string>

#include "core/errors/errors.h"
#include "core/json/json_string_writer.h"
#include "core/logging/log.h"

namespace corvane {

namespace {

// Why the store could not be used: English source texts of the
// "SecureStore" context, kept as they are in errors and logs and translated
// where the user reads them (StoreResetNotice::text()).
const char *const kKeyDamaged =
    QT_TRANSLATE_NOOP("SecureStore", "its key in the system keychain is damaged");
const char *const kNoKey =
    QT_TRANSLATE_NOOP("SecureStore", "the system keychain has no key for it");
const char *const kFileDamaged =
    QT_TRANSLATE_NOOP("SecureStore", "the file is damaged or does not match its key");
const char *const kContentDamaged = QT_TRANSLATE_NOOP("SecureStore", "its content is damaged");

constexpr char magic[4] = {'C', 'V', 'S', 'S'};
constexpr qsizetype headerSize = sizeof(magic) + 1;
constexpr qsizetype nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qsizetype tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == EncryptedFileStore::keySize);

QByteArray fileHeader(quint8 version) {
    QByteArray header(magic, sizeof(magic));
    header.append(char(version));
    return header;
}

void wipe(QByteArray &bytes) {
    if (!bytes.isEmpty()) {
        bytes.detach();
        sodium_memzero(bytes.data(), size_t(bytes.size()));
    }
    bytes.clear();
}

// Decrypts a whole file; nothing when it is damaged, of another format or
// does not belong to the key.
std::optional<QByteArray> decrypt(const QByteArray &file, const QByteArray &key) {
    if (file.size() < headerSize + nonceSize + tagSize) {
        return std::nullopt;
    }
    const QByteArray header = file.left(headerSize);
    if (header != fileHeader(EncryptedFileStore::formatVersion)) {
        return std::nullopt;
    }
    const auto *nonce = reinterpret_cast<const unsigned char *>(file.constData() + headerSize);
    const auto *cipher = nonce + nonceSize;
    const qsizetype cipherSize = file.size() - headerSize - nonceSize;
    QByteArray plain(cipherSize - tagSize, Qt::Uninitialized);
    unsigned long long plainSize = 0;
    const int result = crypto_aead_xchacha20poly1305_ietf_decrypt(
        reinterpret_cast<unsigned char *>(plain.data()), &plainSize, nullptr, cipher,
        static_cast<unsigned long long>(cipherSize),
        reinterpret_cast<const unsigned char *>(header.constData()),
        static_cast<unsigned long long>(header.size()), nonce,
        reinterpret_cast<const unsigned char *>(key.constData()));
    if (result != 0) {
        return std::nullopt;
    }
    plain.truncate(qsizetype(plainSize));
    return plain;
}

// JSON has no form for a lone UTF-16 surrogate that its readers take back;
// it is stored as U+FFFD, as QJsonDocument writes it. The text is returned
// untouched (not copied) when it has none, the usual case.
QString withoutLoneSurrogates(const QString &text) {
    const qsizetype length = text.size();
    const QChar *data = text.constData();
    QString cleaned;
    for (qsizetype i = 0; i < length; ++i) {
        if (!data[i].isSurrogate()) {
            continue;
        }
        if (data[i].isHighSurrogate() && i + 1 < length && data[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (cleaned.isNull()) {
            cleaned = text;
            cleaned.detach();
        }
        cleaned[i] = QChar::ReplacementCharacter;
    }
    return cleaned.isNull() ? text : cleaned;
}

std::optional<QHash<QString, QString>> parseValues(const QByteArray &plain) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(plain, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    QHash<QString, QString> values;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString()) {
            return std::nullopt;
        }
        values.insert(it.key(), it.value().toString());
    }
    return values;
}

}  // namespace

QString EncryptedFileStore::defaultFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("secure_store.bin"));
}

EncryptedFileStore::EncryptedFileStore(QString filePath, std::shared_ptr<StoreKeySource> keySource)
    : m_filePath(std::move(filePath)), m_keySource(std::move(keySource)) {
    if (sodium_init() < 0) {
        throw StateError(QStringLiteral("The encryption library could not be initialised"));
    }
}

EncryptedFileStore::~EncryptedFileStore() {
    forgetKey();
}

QCoro::Task<std::optional<QString>> EncryptedFileStore::read(QString key) {
    auto self = shared_from_this();
    auto turn = co_await m_turns.lock();
    co_await load();
    auto found = m_values->constFind(key);
    if (found == m_values->constEnd()) {
        co_return std::nullopt;
    }
    co_return *found;
}

QCoro::Task<void> EncryptedFileStore::write(QString key, QString value) {
    auto self = shared_from_this();
    auto turn = co_await m_turns.lock();
    co_await load();
    QHash<QString, QString> values = *m_values;
    values.insert(key, value);
    co_await store(std::move(values));
}

QCoro::Task<void> EncryptedFileStore::remove(QString key) {
    auto self = shared_from_this();
    auto turn = co_await m_turns.lock();
    co_await load();
    if (!m_values->contains(key)) {
        co_return;
    }
    QHash<QString, QString> values = *m_values;
    values.remove(key);
    co_await store(std::move(values));
}

QCoro::Task<void> EncryptedFileStore::load() {
    if (m_values) {
        co_return;
    }
    QFile file(m_filePath);
    if (!file.exists()) {
        // Nothing stored yet; the key is only needed for the first write.
        m_values.emplace();
        co_return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileSystemError(
            QStringLiteral("Cannot read the secure store: %1").arg(file.errorString()), m_filePath);
    }
    QByteArray contents = file.readAll();
    file.close();

    // Errors of the credential store propagate: the file stays as it is.
    std::optional<QByteArray> key = co_await m_keySource->readKey();
    if (!key || key->size() != keySize) {
        // Not a damaged file: the keychain may give the key back later (it
        // was locked, or its service started late), so the file stays where
        // it is and the next operation asks again.
        forgetKey();
        locked(key ? QString::fromLatin1(kKeyDamaged) : QString::fromLatin1(kNoKey));
    }
    std::optional<QByteArray> plain = decrypt(contents, *key);
    if (!plain) {
        m_key = *key;  // the key is fine; the file is not
        setAside(QString::fromLatin1(kFileDamaged));
    }
    std::optional<QHash<QString, QString>> values = parseValues(*plain);
    wipe(*plain);
    if (!values) {
        m_key = *key;
        setAside(QString::fromLatin1(kContentDamaged));
    }
    m_key = *key;
    m_values = std::move(values);
}

QCoro::Task<void> EncryptedFileStore::ensureKey() {
    if (!m_key.isEmpty()) {
        co_return;
    }
    std::optional<QByteArray> stored = co_await m_keySource->readKey();
    if (stored && stored->size() == keySize) {
        m_key = *stored;
        co_return;
    }
    // A fresh key would take the place of the one that may still open a
    // store file or a file set aside, so it is only made where none exists.
    if (QFile::exists(m_filePath) || !asideFiles().isEmpty()) {
        locked(stored ? QString::fromLatin1(kKeyDamaged) : QString::fromLatin1(kNoKey));
    }
    QByteArray fresh(keySize, Qt::Uninitialized);
    randombytes_buf(fresh.data(), size_t(fresh.size()));
    co_await m_keySource->writeKey(fresh);
    m_key = fresh;
}

QCoro::Task<void> EncryptedFileStore::store(QHash<QString, QString> values) {
    co_await ensureKey();
    save(values);
    // Memory follows the file only once the file was written.
    m_values = std::move(values);
}

void EncryptedFileStore::save(const QHash<QString, QString> &values) const {
    // The JSON object of strings is written directly: going through
    // QJsonObject copies every value and costs more than the encryption
    // once a value runs into megabytes (the imported keys).
    size_t expected = 2;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Room for escapes and multi-byte characters, so the text holding
        // the secrets is not moved (leaving copies behind) while it grows.
        expected += size_t(it.key().size() + it.value().size()) * 3 + 6;
    }
    std::string plain;
    plain.reserve(expected);
    plain.push_back('{');
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it != values.begin()) {
            plain.push_back(',');
        }
        appendJsonString(plain, withoutLoneSurrogates(it.key()));
        plain.push_back(':');
        appendJsonString(plain, withoutLoneSurrogates(it.value()));
    }
    plain.push_back('}');

    const QByteArray header = fileHeader(formatVersion);
    QByteArray nonce(nonceSize, Qt::Uninitialized);
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    QByteArray cipher(qsizetype(plain.size()) + tagSize, Qt::Uninitialized);
    unsigned long long cipherSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char *>(cipher.data()), &cipherSize,
        reinterpret_cast<const unsigned char *>(plain.data()),
        static_cast<unsigned long long>(plain.size()),
        reinterpret_cast<const unsigned char *>(header.constData()),
        static_cast<unsigned long long>(header.size()), nullptr,
        reinterpret_cast<const unsigned char *>(nonce.constData()),
        reinterpret_cast<const unsigned char *>(m_key.constData()));
    sodium_memzero(plain.data(), plain.size());
    cipher.truncate(qsizetype(cipherSize));

    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw FileSystemError(QStringLiteral("Cannot create the folder of the secure store"),
                              folder);
    }
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QSaveFile out(m_filePath);
    if (!out.open(QIODevice::WriteOnly)) {
        throw FileSystemError(
            QStringLiteral("Cannot write the secure store: %1").arg(out.errorString()), m_filePath);
    }
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(header);
    out.write(nonce);
    out.write(cipher);
    if (!out.commit()) {
        throw FileSystemError(
            QStringLiteral("Cannot write the secure store: %1").arg(out.errorString()), m_filePath);
    }
}

void EncryptedFileStore::setAside(const QString &reason) {
    const QString aside = moveAside(reason);
    m_values.emplace();
    noteReset(aside, reason);
    throw FileSystemError(
        QStringLiteral("The secure store could not be decrypted (%1); it was moved aside")
            .arg(reason),
        aside);
}

void EncryptedFileStore::locked(const QString &reason) const {
    throw StateError(
        QStringLiteral("The secure store is locked: %1. Unlock the system keychain and try "
                       "again; the stored data is kept.")
            .arg(reason));
}

QString EncryptedFileStore::moveAside(const QString &reason) const {
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString aside = QStringLiteral("%1.unreadable-%2").arg(m_filePath, stamp);
    for (int attempt = 2; QFile::exists(aside); ++attempt) {
        aside = QStringLiteral("%1.unreadable-%2-%3").arg(m_filePath, stamp).arg(attempt);
    }
    if (!QFile::rename(m_filePath, aside)) {
        // Never write over it: every operation keeps failing until it is moved.
        throw FileSystemError(
            QStringLiteral("The secure store could not be decrypted (%1) and could not be "
                           "moved aside")
                .arg(reason),
            m_filePath);
    }
    return aside;
}

void EncryptedFileStore::noteReset(const QString &asidePath, const QString &reason) {
    logWarning(lcStore(), QStringLiteral("The secure store could not be read (%1); it was "
                                         "moved aside to %2")
                              .arg(reason, asidePath));
    m_notices.append(StoreResetNotice{asidePath, reason});
    if (m_resetListener) {
        // A copy: the listener may replace itself.
        const std::function<void()> listener = m_resetListener;
        listener();
    }
}

QCoro::Task<void> EncryptedFileStore::startOver() {
    auto self = shared_from_this();
    auto turn = co_await m_turns.lock();
    // Errors of the credential store propagate: nothing changes then.
    const std::optional<QByteArray> stored = co_await m_keySource->readKey();
    if (stored && stored->size() == keySize) {
        co_return;  // not locked: the key opens the file (or a damaged file is set aside on use)
    }
    const QString reason = stored ? QString::fromLatin1(kKeyDamaged) : QString::fromLatin1(kNoKey);
    if (QFile::exists(m_filePath)) {
        // Told at once: the user learns where the file lies even when
        // storing the new key fails below.
        noteReset(moveAside(reason), reason);
    }
    forgetKey();
    m_values.reset();
    QByteArray fresh(keySize, Qt::Uninitialized);
    randombytes_buf(fresh.data(), size_t(fresh.size()));
    // When this fails the store stays locked (a file is aside, no key), and
    // starting over may be tried again.
    co_await m_keySource->writeKey(fresh);
    m_key = fresh;
    m_values.emplace();
}

QList<StoreResetNotice> EncryptedFileStore::takeResetNotices() {
    QList<StoreResetNotice> taken;
    taken.swap(m_notices);
    return taken;
}

void EncryptedFileStore::setResetListener(std::function<void()> listener) {
    m_resetListener = std::move(listener);
}

QStringList EncryptedFileStore::asideFiles() const {
    const QFileInfo info(m_filePath);
    const QDir folder = info.dir();
    QStringList paths;
    const QStringList names =
        folder.entryList({info.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
    for (const QString &name : names) {
        paths.append(folder.filePath(name));
    }
    return paths;
}

void EncryptedFileStore::forgetKey() {
    wipe(m_key);
}

}  // namespace corvane
