/*
 * Checks the session value and the device identity on their own, without the HTTP client. The
 * session value reads true exactly when a stored token is non-empty, and a failing store read
 * surfaces as an exception when the value is awaited. DeviceService turns its source's id into a
 * hex fingerprint, and gives none for an empty, missing or throwing source.
 */
#include <QTest>

#include "core/constants/storage.h"
#include "core/container/provider_container.h"
#include "core/storage/in_memory_secure_store.h"
#include "core/storage/secure_store.h"
#include "features/auth/providers/auth_providers.h"
#include "features/auth/services/device_service.h"
#include "fixtures/await_task.h"

using namespace corvane;

class AuthStateTest : public QObject {
    Q_OBJECT

private slots:
    void signedInMeansNonEmptyToken_data() {
        // An invalid QVariant means the key is not written at all, unlike the empty-string row.
        QTest::addColumn<QVariant>("token");  // invalid: nothing stored
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("nothing stored") << QVariant() << false;
        QTest::newRow("empty token") << QVariant(QString("")) << false;
        QTest::newRow("token") << QVariant(QString("abc")) << true;
        // The token is not trimmed: a single space is non-empty and counts as signed in.
        QTest::newRow("blank token counts") << QVariant(QString(" ")) << true;
    }

    void signedInMeansNonEmptyToken() {
        QFETCH(QVariant, token);
        QFETCH(bool, signedIn);
        QHash<QString, QString> values;
        if (token.isValid()) {
            values.insert(StorageKeys::accessToken, token.toString());
        }
        ProviderContainer container;
        container.overrideWithValue(
            secureStorageProvider,
            std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>(values)));
        QCOMPARE(test::await(container.future(authStateProvider)), signedIn);
    }

    void readFailureIsAnError() {
        auto store = std::make_shared<InMemorySecureStore>();
        // A store set to fail reads makes the session evaluation fail instead of resolving false.
        store->setReadFailure(QStringLiteral("locked"));
        ProviderContainer container;
        container.overrideWithValue(secureStorageProvider, std::shared_ptr<SecureStore>(store));
        bool failed = false;
        try {
            test::await(container.future(authStateProvider));
        } catch (const std::exception &) {
            failed = true;
        }
        QVERIFY(failed);
    }

    void fingerprint_data() {
        QTest::addColumn<QVariant>("deviceId");
        QTest::addColumn<QVariant>("fingerprint");
        // Expected fingerprints are fixed 64-character hex strings; the Cyrillic row checks that
        // the id is hashed from its UTF-8 bytes.
        QTest::newRow("abc")
            << QVariant(QString("abc"))
            << QVariant(
                   QString("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QTest::newRow("utf-8 bytes")
            << QVariant(QString("ключ"))
            << QVariant(
                   QString("1de36a32af798da0c1ac9297603a320ed8fe567cf21c9177112a4ce914ebb8be"));
        // An empty id and a missing id both give no fingerprint rather than a digest of nothing.
        QTest::newRow("empty") << QVariant(QString("")) << QVariant();
        QTest::newRow("none") << QVariant() << QVariant();
    }

    void fingerprint() {
        QFETCH(QVariant, deviceId);
        QFETCH(QVariant, fingerprint);
        const std::optional<QString> id =
            deviceId.isValid() ? std::optional<QString>(deviceId.toString()) : std::nullopt;
        const DeviceService service([id] { return id; });
        const auto result = test::await(service.getFingerprint());
        if (!fingerprint.isValid()) {
            QVERIFY(!result.has_value());
        } else {
            QCOMPARE(result.value_or(QString()), fingerprint.toString());
        }
    }

    void deviceIdNoneForEmptyOrFailingSource() {
        QVERIFY(!test::await(
                     DeviceService([] { return std::optional<QString>(QString()); }).getDeviceId())
                     .has_value());
        // A throwing source is caught inside getDeviceId and reported as no id.
        QVERIFY(!test::await(DeviceService([]() -> std::optional<QString> {
                                 throw std::runtime_error("no registry");
                             }).getDeviceId())
                     .has_value());
        QCOMPARE(
            test::await(DeviceService([] { return std::optional<QString>("id-1"); }).getDeviceId())
                .value_or(QString()),
            QStringLiteral("id-1"));
    }
};

QTEST_GUILESS_MAIN(AuthStateTest)
#include "tst_auth_state.moc"
