// A Secret Service that takes every request and never answers must not hold
// up the secure store: keychain requests end after their time limit with an
// error the user can act on. CTest runs this inside a private D-Bus session
// (keychain_time_limit.cmake), where the test itself owns the service name.

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <optional>
#include <vector>

#include "core/storage/encrypted_file_store.h"
#include "core/storage/keychain_key_source.h"
#include "fixtures/await_task.h"
#include "fixtures/test_support.h"

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// Takes every call to every object path and never replies.
class SilentService final : public QDBusVirtualObject {
public:
    int calls = 0;
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override {
        ++calls;
        return true;  // handled: no reply, no error, the caller keeps waiting
    }
};

// What an operation ended with: its error text, or empty for success.
struct Ending {
    bool done = false;
    QString errorText;
};

QCoro::Task<void> record(QCoro::Task<void> operation, std::shared_ptr<Ending> ending) {
    try {
        co_await std::move(operation);
    } catch (const std::exception &error) {
        ending->errorText = errorDisplayText(error);
    }
    ending->done = true;
}

template <class T>
QCoro::Task<void> discardValue(QCoro::Task<T> operation) {
    co_await std::move(operation);
}

}  // namespace

class KeychainTimeLimitTest : public QObject {
    Q_OBJECT

    SilentService m_service;
    QTemporaryDir m_dir;
    std::vector<QCoro::Task<void>> m_running;

    // Starts the operation and waits until it ends, or until a watchdog far
    // above the limit fires: a hung request fails the test instead of hanging it.
    std::shared_ptr<Ending> settle(QCoro::Task<void> operation) {
        auto ending = std::make_shared<Ending>();
        m_running.push_back(record(std::move(operation), ending));
        QDeadlineTimer watchdog(8s);
        while (!ending->done && !watchdog.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return ending;
    }

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"),
                 "run inside dbus-run-session (ctest does)");
        QVERIFY(m_dir.isValid());
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        QVERIFY(
            bus.registerVirtualObject(QStringLiteral("/"), &m_service, QDBusConnection::SubPath));
        QVERIFY2(bus.registerService(QStringLiteral("org.freedesktop.secrets")),
                 qPrintable(bus.lastError().message()));
    }

    void eachRequestEndsAtItsLimit_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("read") << "read";
        QTest::newRow("store") << "store";
        QTest::newRow("remove") << "remove";
    }

    void eachRequestEndsAtItsLimit() {
        QFETCH(QString, action);
        auto keys = std::make_shared<KeychainKeySource>(QStringLiteral("Corvane VPN hung test"),
                                                        QStringLiteral("entry"), 300ms);
        QCoro::Task<void> operation;
        if (action == "read") {
            operation = discardValue(keys->readKey());
        } else if (action == "store") {
            operation = keys->writeKey(QByteArray(32, 'k'));
        } else {
            operation = keys->removeKey();
        }
        const auto ending = settle(std::move(operation));
        QVERIFY2(ending->done, "the request was still waiting after 8 s");
        QVERIFY(m_service.calls > 0);  // the silent service was asked, nothing else answered
        QCOMPARE(ending->errorText,
                 QStringLiteral("Bad state: The system keychain did not answer within 0.3 s "
                                "when asked to %1 the storage key. Unlock the keychain (or "
                                "restart the keyring service) and try again.")
                     .arg(action));
    }

    // The store's queue moves on: the operation that met the hung keychain
    // fails, the file stays, and the next operation asks again.
    void theStoreFailsInsteadOfHanging() {
        const QString path = m_dir.filePath(QStringLiteral("secure_store.bin"));
        auto keys = std::make_shared<KeychainKeySource>(QStringLiteral("Corvane VPN hung test"),
                                                        QStringLiteral("entry"), 300ms);
        auto store = std::make_shared<EncryptedFileStore>(path, keys);
        const auto first = settle(store->write(QStringLiteral("a"), QStringLiteral("1")));
        QVERIFY2(first->done, "the write was still waiting after 8 s");
        QVERIFY2(first->errorText.contains(QStringLiteral("did not answer within 0.3 s")),
                 qPrintable(first->errorText));
        const auto second = settle(store->write(QStringLiteral("b"), QStringLiteral("2")));
        QVERIFY2(second->done, "the write was still waiting after 8 s");
        QVERIFY2(second->errorText.contains(QStringLiteral("did not answer within 0.3 s")),
                 qPrintable(second->errorText));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(KeychainTimeLimitTest)
#include "tst_keychain_time_limit.moc"
