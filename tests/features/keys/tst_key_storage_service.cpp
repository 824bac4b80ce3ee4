// The key store on an in-memory secure store: bad data loads as an empty
// list, changes are read-modify-write, failures of the store itself reach the
// caller, and a failed read never turns into a save that drops the stored keys.
// Changes show at once and are written in the background: a failed write
// takes them back, and none is lost when the container goes.
#include <QCoro/QCoroSignal>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "core/constants/storage.h"
#include "core/container/provider_container.h"
#include "core/storage/encrypted_file_store.h"
#include "core/storage/in_memory_secure_store.h"
#include "core/storage/store_key_source.h"
#include "features/keys/key_test_support.h"
#include "features/keys/providers/keys_providers.h"
#include "features/keys/services/key_list_codec.h"
#include "features/keys/services/key_storage_service.h"
#include "fixtures/await_task.h"
#include "fixtures/test_support.h"

using namespace corvane;

using Values = QHash<QString, QString>;
Q_DECLARE_METATYPE(Values)

namespace {

const QString kKey = QStringLiteral("corvane.external_keys.v1");

ExternalVpnKey key(const QString &id, int day) {
    ExternalVpnKey k;
    k.id = id;
    k.name = QStringLiteral("Key ") + id;
    k.protocol = VpnKeyProtocol::Trojan;
    k.server = id + QStringLiteral(".example");
    k.port = 443;
    k.rawUri = QStringLiteral("trojan://pw@") + k.server + QStringLiteral(":443");
    k.password = QStringLiteral("pw");
    k.security = QStringLiteral("tls");
    k.tls = true;
    k.note = QStringLiteral("note of ") + id;
    k.createdAt = LocalDateTime(QDate(2025, 3, day), 1'000'001);
    return k;
}

QString stored(const QList<ExternalVpnKey> &keys) {
    return QString::fromUtf8(encodeKeyList(keys));
}

QStringList ids(const QList<ExternalVpnKey> &keys) {
    QStringList result;
    for (const ExternalVpnKey &k : keys) {
        result.append(k.id);
    }
    return result;
}

// The ids in the stored object, in stored order.
QStringList storedIds(const InMemorySecureStore &store) {
    return parseJson(store.values().value(kKey).toUtf8()).toObject().keys();
}

struct Fixture {
    std::shared_ptr<InMemorySecureStore> store;
    std::shared_ptr<KeyStorageService> service;

    explicit Fixture(Values values = {}, bool answerLater = true)
        : store(std::make_shared<InMemorySecureStore>(std::move(values))),
          service(std::make_shared<KeyStorageService>(store)) {
        store->setAnswerLater(answerLater);
    }
};

// The store as on disk: an encrypted file in a temporary folder. A fresh
// service on a fresh store object reads the file as a new start would.
struct FileFixture {
    QTemporaryDir dir;
    std::shared_ptr<InMemoryKeySource> keySource = std::make_shared<InMemoryKeySource>();

    std::shared_ptr<KeyStorageService> freshService() {
        return std::make_shared<KeyStorageService>(std::make_shared<EncryptedFileStore>(
            dir.filePath(QStringLiteral("secure_store.bin")), keySource));
    }
};

enum class Change { AddNewest, AddOldest, AddUndated, AddReplacing, Rename, Remove, RemoveMissing };

QCoro::Task<void> apply(KeyStorageService &service, Change change) {
    ExternalVpnKey added;
    switch (change) {
        case Change::AddNewest:
            return service.add(key("new", 20));
        case Change::AddOldest:
            added = key("old", 1);
            added.createdAt = LocalDateTime(QDate(2024, 1, 1), 0);
            return service.add(added);
        case Change::AddUndated:
            added = key("undated", 1);
            added.createdAt = std::nullopt;
            return service.add(added);
        case Change::AddReplacing:
            added = key("b", 1);
            added.name = QStringLiteral("Moved back");
            return service.add(added);
        case Change::Rename:
            return service.updateName(QStringLiteral("c"), QStringLiteral("Renamed"));
        case Change::Remove:
            return service.remove(QStringLiteral("b"));
        case Change::RemoveMissing:
            return service.remove(QStringLiteral("missing"));
    }
    return service.remove(QString());
}

// A store whose writes wait until the test opens it, as a keychain that
// does not answer.
class StalledStore final : public QObject, public SecureStore {
    Q_OBJECT
public:
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<void> write(QString, QString) override {
        if (!m_open) {
            co_await qCoro(this, &StalledStore::opened);
        }
    }
    QCoro::Task<void> remove(QString) override { co_return; }
    QCoro::Task<void> startOver() override { co_return; }
    QList<StoreResetNotice> takeResetNotices() override { return {}; }
    void setResetListener(std::function<void()>) override {}

    void open() {
        m_open = true;
        emit opened();
    }

signals:
    void opened();

private:
    bool m_open = false;
};

}  // namespace

Q_DECLARE_METATYPE(Change)

class KeyStorageServiceTest : public QObject {
    Q_OBJECT

private slots:
    void storageKey() { QCOMPARE(QString(StorageKeys::externalKeys), kKey); }

    void loadAll_data() {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("expected");
        const QByteArray good = toCompactJson(key("good", 1).toJson());
        QTest::newRow("nothing stored") << Values{} << QStringList{};
        QTest::newRow("empty text") << Values{{kKey, ""}} << QStringList{};
        QTest::newRow("list") << Values{{kKey, "[]"}} << QStringList{};
        QTest::newRow("null") << Values{{kKey, "null"}} << QStringList{};
        QTest::newRow("not json") << Values{{kKey, "{oops"}} << QStringList{};
        QTest::newRow("one good of three")
            << Values{{kKey, "{\"good\":" + QString::fromUtf8(good) +
                                 ",\"noport\":{\"id\":\"noport\",\"name\":\"n\",\"protocol\":"
                                 "\"vless\",\"server\":\"s\",\"rawUri\":\"x\"}"
                                 ",\"textport\":{\"id\":\"textport\",\"name\":\"n\",\"protocol\":"
                                 "\"vless\",\"server\":\"s\",\"port\":\"443\",\"rawUri\":\"x\"}}"}}
            << QStringList{"good"};
        QTest::newRow("newest first")
            << Values{{kKey, stored({key("a", 1), key("c", 3), key("b", 2)})}}
            << QStringList{"c", "b", "a"};
    }

    void loadAll() {
        QFETCH(Values, values);
        QFETCH(QStringList, expected);
        Fixture fixture(values);
        QCOMPARE(ids(test::await(fixture.service->loadAll())), expected);
        QCOMPARE(fixture.store->operations(), QStringList{"read:" + kKey});
    }

    // A store that cannot be read is an error, not "no keys": the list must
    // not look empty while the keys are merely locked away.
    void unreadableStoreFailsLoadsAndRefusesChanges() {
        const QString before = stored({key("a", 1), key("b", 2)});
        Fixture fixture({{kKey, before}});
        fixture.store->setReadFailure(QStringLiteral("keychain locked"));
        QCOMPARE(test::raisedText([&] { test::await(fixture.service->loadAll()); }),
                 QStringLiteral("Bad state: keychain locked"));

        QCOMPARE(test::raisedText([&] { test::await(fixture.service->add(key("c", 3))); }),
                 QStringLiteral("Bad state: keychain locked"));
        QCOMPARE(test::raisedText([&] { test::await(fixture.service->remove("a")); }),
                 QStringLiteral("Bad state: keychain locked"));
        QCOMPARE(test::raisedText([&] { test::await(fixture.service->updateName("a", "x")); }),
                 QStringLiteral("Bad state: keychain locked"));
        QVERIFY(!fixture.store->operations().join(',').contains("write:"));
        QCOMPARE(fixture.store->values().value(kKey), before);
    }

    void addInsertsAtTheFrontOrReplaces() {
        Fixture fixture({{kKey, stored({key("a", 1), key("b", 2)})}});
        test::await(fixture.service->add(key("c", 3)));
        QCOMPARE(storedIds(*fixture.store), (QStringList{"c", "b", "a"}));

        ExternalVpnKey changed = key("a", 9);
        changed.name = QStringLiteral("replaced");
        test::await(fixture.service->add(changed));
        QCOMPARE(storedIds(*fixture.store), (QStringList{"a", "c", "b"}));
        const QList<ExternalVpnKey> keys = test::await(fixture.service->loadAll());
        QCOMPARE(keys.size(), 3);
        QVERIFY(keys.first() == changed);
        QCOMPARE(fixture.store->operations(),
                 (QStringList{"read:" + kKey, "write:" + kKey, "read:" + kKey, "write:" + kKey,
                              "read:" + kKey}));
    }

    void removeDropsOnlyThatId() {
        const QList<ExternalVpnKey> two = {key("a", 1), key("b", 2)};
        Fixture fixture({{kKey, stored(two)}});
        test::await(fixture.service->remove("missing"));
        // Nothing matched: the same list is written again.
        QCOMPARE(fixture.store->values().value(kKey), stored({key("b", 2), key("a", 1)}));
        test::await(fixture.service->remove("b"));
        QCOMPARE(ids(test::await(fixture.service->loadAll())), QStringList{"a"});
    }

    void updateNameKeepsEverythingElse() {
        Fixture fixture({{kKey, stored({key("a", 1), key("b", 2)})}});
        test::await(fixture.service->updateName("a", "Renamed"));
        const QList<ExternalVpnKey> keys = test::await(fixture.service->loadAll());
        QCOMPARE(ids(keys), (QStringList{"b", "a"}));
        QVERIFY(keys.at(1) == key("a", 1).copyWith("Renamed"));
        QVERIFY(keys.at(0) == key("b", 2));
    }

    void writeFailuresReachTheCaller_data() {
        QTest::addColumn<int>("operation");
        QTest::newRow("saveAll") << 0;
        QTest::newRow("add") << 1;
        QTest::newRow("remove") << 2;
        QTest::newRow("updateName") << 3;
    }

    void writeFailuresReachTheCaller() {
        QFETCH(int, operation);
        const QString before = stored({key("a", 1)});
        Fixture fixture({{kKey, before}});
        fixture.store->setWriteFailure(QStringLiteral("disk full"));
        auto run = [&]() -> QCoro::Task<void> {
            switch (operation) {
                case 0:
                    return fixture.service->saveAll({key("z", 1)});
                case 1:
                    return fixture.service->add(key("z", 1));
                case 2:
                    return fixture.service->remove("a");
                default:
                    return fixture.service->updateName("a", "x");
            }
        };
        QCOMPARE(test::raisedText([&] { test::await(run()); }),
                 QStringLiteral("Bad state: disk full"));
        QCOMPARE(fixture.store->values().value(kKey), before);
        // The service's list did not take the change either.
        const QList<ExternalVpnKey> kept = test::await(fixture.service->loadAll());
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept.at(0) == key("a", 1));
        // The failed change does not block the next one.
        fixture.store->setWriteFailure(std::nullopt);
        test::await(fixture.service->add(key("b", 2)));
        QCOMPARE(storedIds(*fixture.store), (QStringList{"b", "a"}));
    }

    // Two changes started together both survive: the second reads only after
    // the first has written.
    void overlappingChangesKeepBoth() {
        Fixture fixture({{kKey, stored({key("a", 1)})}});
        QCoro::Task<void> first = fixture.service->add(key("b", 2));
        QCoro::Task<void> second = fixture.service->add(key("c", 3));
        QCoro::Task<void> third = fixture.service->updateName("a", "Renamed");
        test::await(std::move(first));
        test::await(std::move(second));
        test::await(std::move(third));
        const QList<ExternalVpnKey> keys = test::await(fixture.service->loadAll());
        QCOMPARE(ids(keys), (QStringList{"c", "b", "a"}));
        QCOMPARE(keys.at(2).name, QStringLiteral("Renamed"));
    }

    // After each kind of change the list the service keeps is the one a new
    // start reads from the file, in the same order.
    void changesMatchAFreshRead_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("add newest") << Change::AddNewest << QStringList{"new", "d", "c", "b", "a"};
        QTest::newRow("add older than all")
            << Change::AddOldest << QStringList{"d", "c", "b", "a", "old"};
        QTest::newRow("add without a date")
            << Change::AddUndated << QStringList{"d", "c", "b", "a", "undated"};
        QTest::newRow("add over an id, older")
            << Change::AddReplacing << QStringList{"d", "c", "a", "b"};
        QTest::newRow("rename") << Change::Rename << QStringList{"d", "c", "b", "a"};
        QTest::newRow("remove") << Change::Remove << QStringList{"d", "c", "a"};
        QTest::newRow("remove a missing id")
            << Change::RemoveMissing << QStringList{"d", "c", "b", "a"};
    }

    void changesMatchAFreshRead() {
        QFETCH(Change, change);
        QFETCH(QStringList, expected);
        FileFixture file;
        QVERIFY(file.dir.isValid());
        // The same moment for b and a, which keep their stored order.
        ExternalVpnKey sameTimeAsB = key("a", 2);
        test::await(
            file.freshService()->saveAll({key("c", 3), key("b", 2), sameTimeAsB, key("d", 4)}));

        const std::shared_ptr<KeyStorageService> service = file.freshService();
        test::await(service->loadAll());
        test::await(apply(*service, change));
        const QList<ExternalVpnKey> kept = test::await(service->loadAll());
        const QList<ExternalVpnKey> read = test::await(file.freshService()->loadAll());
        QCOMPARE(ids(kept), expected);
        QCOMPARE(ids(read), expected);
        QVERIFY(kept == read);
        if (change == Change::Rename) {
            QCOMPARE(kept.at(1).name, QStringLiteral("Renamed"));
        }
    }

    // Changes called together on the real file, the first one waiting for
    // the store's key: they run one after another, nothing is lost and the
    // kept list stays the file's.
    void queuedChangesOnTheFileKeepAll() {
        FileFixture file;
        QVERIFY(file.dir.isValid());
        test::await(file.freshService()->saveAll({key("a", 1)}));
        file.keySource->setAnswerLater(true);
        const std::shared_ptr<KeyStorageService> service = file.freshService();
        QCoro::Task<void> first = service->add(key("b", 2));
        QCoro::Task<void> second = service->updateName("a", "Renamed");
        QCoro::Task<void> third = service->add(key("c", 3));
        QCoro::Task<void> fourth = service->remove("b");
        test::await(std::move(first));
        test::await(std::move(second));
        test::await(std::move(third));
        test::await(std::move(fourth));
        const QList<ExternalVpnKey> kept = test::await(service->loadAll());
        QCOMPARE(ids(kept), (QStringList{"c", "a"}));
        QCOMPARE(kept.at(1).name, QStringLiteral("Renamed"));
        QVERIFY(kept == test::await(file.freshService()->loadAll()));
    }

    // A change shows in the service's list at once, before the store has it;
    // the next changes build on it, and writes that pile up while one runs
    // go out together as the newest list, in call order.
    void changesShowAtOnceAndLandInOrder() {
        // A store that answers at once, as the file store does once loaded.
        Fixture fixture({{kKey, stored({key("a", 1), key("b", 2)})}}, false);
        QCOMPARE(ids(test::await(fixture.service->loadAll())), (QStringList{"b", "a"}));
        fixture.store->clearOperations();

        QCoro::Task<void> first = fixture.service->add(key("c", 3));
        QVERIFY(fixture.service->writesPending());
        // Read while the write is queued: the kept list, not the old store.
        QCOMPARE(ids(test::await(fixture.service->loadAll())), (QStringList{"c", "b", "a"}));
        QCoro::Task<void> second = fixture.service->updateName("a", "Renamed");
        QCoro::Task<void> third = fixture.service->remove("b");
        QCoro::Task<void> fourth = fixture.service->add(key("d", 4));
        const QList<ExternalVpnKey> shown = test::await(fixture.service->loadAll());
        QCOMPARE(ids(shown), (QStringList{"d", "c", "a"}));
        QCOMPARE(shown.at(2).name, QStringLiteral("Renamed"));
        QCOMPARE(fixture.store->values().value(kKey), stored({key("a", 1), key("b", 2)}));

        test::await(std::move(first));
        test::await(std::move(second));
        test::await(std::move(third));
        test::await(std::move(fourth));
        QVERIFY(!fixture.service->writesPending());
        QCOMPARE(storedIds(*fixture.store), (QStringList{"d", "c", "a"}));
        // One read for the first change, which is written alone; then the
        // three made while it was written, together, without reading.
        QCOMPARE(fixture.store->operations(),
                 (QStringList{"read:" + kKey, "write:" + kKey, "write:" + kKey}));
        const QList<ExternalVpnKey> kept = test::await(fixture.service->loadAll());
        QVERIFY(kept == shown);
        // Settled: reads ask the store again.
        QCOMPARE(fixture.store->operations().last(), "read:" + kKey);
    }

    // A background write that fails takes back its change and every change
    // queued behind it: the list is again what the store holds, and each
    // caller hears the store's error.
    void failedBackgroundWriteRollsBack() {
        const QString before = stored({key("a", 1), key("b", 2)});
        Fixture fixture({{kKey, before}}, false);
        QCOMPARE(test::await(fixture.service->loadAll()).size(), 2);
        fixture.store->setWriteFailure(QStringLiteral("disk full"));

        QCoro::Task<void> removed = fixture.service->remove("a");
        QCoro::Task<void> renamed = fixture.service->updateName("b", "Renamed");
        QCOMPARE(ids(test::await(fixture.service->loadAll())), QStringList{"b"});
        QCOMPARE(test::raisedText([&] { test::await(std::move(removed)); }),
                 QStringLiteral("Bad state: disk full"));
        QCOMPARE(test::raisedText([&] { test::await(std::move(renamed)); }),
                 QStringLiteral("Bad state: disk full"));
        QVERIFY(!fixture.service->writesPending());
        QCOMPARE(fixture.store->values().value(kKey), before);
        const QList<ExternalVpnKey> back = test::await(fixture.service->loadAll());
        QCOMPARE(ids(back), (QStringList{"b", "a"}));
        QVERIFY(back.at(0) == key("b", 2));

        // The next change builds on the stored list, not on the lost one.
        fixture.store->setWriteFailure(std::nullopt);
        test::await(fixture.service->add(key("c", 3)));
        QCOMPARE(storedIds(*fixture.store), (QStringList{"c", "b", "a"}));
    }

    // saveAll replaces the list after the changes made before it.
    void saveAllWaitsForQueuedChanges() {
        Fixture fixture({{kKey, stored({key("a", 1)})}});
        test::await(fixture.service->loadAll());
        QCoro::Task<void> added = fixture.service->add(key("b", 2));
        QCoro::Task<void> replaced = fixture.service->saveAll({key("z", 5)});
        test::await(std::move(added));
        test::await(std::move(replaced));
        QCOMPARE(storedIds(*fixture.store), QStringList{"z"});
        QCOMPARE(ids(test::await(fixture.service->loadAll())), QStringList{"z"});
    }

    // Quitting right after a change: the container goes at once, and a new
    // start still reads the change from the file.
    void pendingChangesAreWrittenWhenTheContainerGoes_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("add") << Change::AddNewest << QStringList{"new", "d", "c", "b", "a"};
        QTest::newRow("rename") << Change::Rename << QStringList{"d", "c", "b", "a"};
        QTest::newRow("remove") << Change::Remove << QStringList{"d", "c", "a"};
    }

    void pendingChangesAreWrittenWhenTheContainerGoes() {
        QFETCH(Change, change);
        QFETCH(QStringList, expected);
        FileFixture file;
        QVERIFY(file.dir.isValid());
        test::await(
            file.freshService()->saveAll({key("a", 1), key("b", 2), key("c", 3), key("d", 4)}));
        // The key arrives late, as from the system keychain.
        file.keySource->setAnswerLater(true);
        std::optional<QCoro::Task<void>> pending;
        {
            ProviderContainer container;
            const std::shared_ptr<SecureStore> store = std::make_shared<EncryptedFileStore>(
                file.dir.filePath(QStringLiteral("secure_store.bin")), file.keySource);
            container.overrideWithValue(secureStorageProvider, store);
            const std::shared_ptr<KeyStorageService> service = container.read(keyStorageProvider);
            test::await(service->loadAll());
            pending.emplace(apply(*service, change));
            QVERIFY(service->writesPending());
        }
        const QList<ExternalVpnKey> read = test::await(file.freshService()->loadAll());
        QCOMPARE(ids(read), expected);
        if (change == Change::Rename) {
            QCOMPARE(read.at(1).name, QStringLiteral("Renamed"));
        }
        QVERIFY(pending->isReady());
    }

    // The kept list follows the store's text: once the store holds another
    // text (written by someone else, or started over), that text is read.
    void anotherStoredTextIsReadAgain() {
        Fixture fixture({{kKey, stored({key("a", 1)})}});
        QCOMPARE(ids(test::await(fixture.service->loadAll())), QStringList{"a"});
        fixture.store->setValues({{kKey, stored({key("a", 1), key("b", 2)})}});
        QCOMPARE(ids(test::await(fixture.service->loadAll())), (QStringList{"b", "a"}));
        // A change builds on what the store holds now.
        test::await(fixture.service->add(key("c", 3)));
        QCOMPARE(storedIds(*fixture.store), (QStringList{"c", "b", "a"}));
        fixture.store->setValues({});
        QCOMPARE(ids(test::await(fixture.service->loadAll())), QStringList{});
    }

    // Records repeating an id (only a hand-edited store has them) are
    // written once; the list read afterwards is the stored one.
    void repeatedIdsAreWrittenOnce() {
        ExternalVpnKey other = key("a", 2);
        other.name = QStringLiteral("second a");
        const QString text = QStringLiteral("{\"x\":") +
                             QString::fromUtf8(toCompactJson(key("a", 1).toJson())) +
                             QStringLiteral(",\"y\":") +
                             QString::fromUtf8(toCompactJson(other.toJson())) + QStringLiteral("}");
        Fixture fixture({{kKey, text}});
        QCOMPARE(test::await(fixture.service->loadAll()).size(), 2);
        test::await(fixture.service->add(key("b", 3)));
        QCOMPARE(storedIds(*fixture.store), (QStringList{"b", "a"}));
        const QList<ExternalVpnKey> keys = test::await(fixture.service->loadAll());
        QCOMPARE(ids(keys), (QStringList{"b", "a"}));
        // As before: the first one's place, the last one's record.
        QVERIFY(keys.at(1) == key("a", 1));
    }

    void providers() {
        auto store = std::make_shared<InMemorySecureStore>(Values{{kKey, stored({key("a", 1)})}});
        store->setAnswerLater(true);
        ProviderContainer container;
        container.overrideWithValue(secureStorageProvider, std::shared_ptr<SecureStore>(store));

        const std::shared_ptr<KeyStorageService> service = container.read(keyStorageProvider);
        QCOMPARE(container.read(keyStorageProvider), service);
        QCOMPARE(ids(test::await(container.future(externalKeysProvider))), QStringList{"a"});

        // A snapshot until invalidated.
        test::await(service->add(key("b", 2)));
        QCOMPARE(ids(container.read(externalKeysProvider).value()), QStringList{"a"});
        container.invalidate(externalKeysProvider);
        QCOMPARE(ids(test::await(container.future(externalKeysProvider))), (QStringList{"b", "a"}));
        QCOMPARE(container.read(keyStorageProvider), service);
    }

    void externalKeysShowAStoreFailureAsAnError() {
        auto store = std::make_shared<InMemorySecureStore>(Values{{kKey, stored({key("a", 1)})}});
        store->setAnswerLater(true);
        store->setReadFailure(QStringLiteral("keychain locked"));
        ProviderContainer container;
        container.overrideWithValue(secureStorageProvider, std::shared_ptr<SecureStore>(store));

        QCOMPARE(test::raisedText([&] { test::await(container.future(externalKeysProvider)); }),
                 QStringLiteral("Bad state: keychain locked"));
        const AsyncValue<QList<ExternalVpnKey>> failed = container.read(externalKeysProvider);
        QVERIFY(failed.hasError());
        QVERIFY(!failed.hasValue());
        QCOMPARE(failed.errorText(), QStringLiteral("Bad state: keychain locked"));

        // Once the store answers again, the next load shows the keys.
        store->setReadFailure(std::nullopt);
        container.invalidate(externalKeysProvider);
        QCOMPARE(ids(test::await(container.future(externalKeysProvider))), QStringList{"a"});
    }

    // The wait at quit ends after its limit when the store never answers,
    // instead of keeping the program from ending.
    void waitingForWritesEndsWhenTheStoreNeverAnswers() {
        auto store = std::make_shared<StalledStore>();
        auto service = std::make_shared<KeyStorageService>(store);
        QCoro::Task<void> adding = service->add(key("stuck", 2));
        QTRY_VERIFY(service->writesPending());
        service->waitForWrites(std::chrono::milliseconds(100));
        QVERIFY(service->writesPending());

        store->open();
        test::await(std::move(adding));
        QVERIFY(!service->writesPending());
    }
};

QTEST_GUILESS_MAIN(KeyStorageServiceTest)
#include "tst_key_storage_service.moc"
