// The key store on an in-memory secure store: bad data loads as an empty
// list, changes are read-modify-write, failures of the store itself reach the
// caller, and a failed read never turns into a save that drops the stored keys.
#include <QTest>
#include <memory>

#include "core/constants/storage.h"
#include "core/container/provider_container.h"
#include "core/storage/in_memory_secure_store.h"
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

}  // namespace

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
};

QTEST_GUILESS_MAIN(KeyStorageServiceTest)
#include "tst_key_storage_service.moc"
