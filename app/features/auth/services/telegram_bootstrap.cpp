/*
 * Prepares the Telegram sign-in in two parts: a random installation id kept in the secure store,
 * and a POST of the user name with that id that yields a lease. bootstrapTelegramLogin ties them
 * together. It checks the VPN state through the provider container before it reads the store or
 * sends anything, and it takes the store and the HTTP client from that same container.
 */
#include "features/auth/services/telegram_bootstrap.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <array>

#include "core/constants/storage.h"
#include "core/container/provider_container.h"
#include "core/errors/errors.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/json/ordered_json.h"
#include "core/storage/secure_store.h"
#include "features/auth/models/telegram_login_lease.h"
#include "features/vpn/services/vpn_service.h"

namespace corvane {

QString newInstallationId() {
    std::array<quint32, 8> words{};
    // The system generator draws from the operating system's secure source.
    QRandomGenerator::system()->generate(words.begin(), words.end());
    // The eight random words are taken as their 32 raw bytes. Byte order does not matter because
    // every bit is random.
    const QByteArray bytes(reinterpret_cast<const char *>(words.data()),
                           static_cast<qsizetype>(sizeof(words)));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

QCoro::Task<QString> readOrCreateInstallationId(std::shared_ptr<SecureStore> store) {
    const QString key(StorageKeys::telegramBootstrapInstallation);
    const std::optional<QString> stored = co_await store->read(key);
    // An empty stored value counts as absent and is replaced, so an empty id is never sent.
    if (stored && !stored->isEmpty()) {
        co_return *stored;
    }
    const QString fresh = newInstallationId();
    // Awaited before returning: if the write throws, the fresh id is dropped and the caller sees
    // the failure.
    co_await store->write(key, fresh);
    co_return fresh;
}

QCoro::Task<TelegramLoginLease> requestTelegramLoginLease(std::shared_ptr<HttpClient> client,
                                                          QString username,
                                                          QString installationId) {
    JsonObject body{{"username", username}, {"device_id", installationId}};
    const QString path = QStringLiteral("/auth/telegram/bootstrap");
    std::optional<JsonValue> json(JsonValue(std::move(body)));
    const HttpResponse response = co_await client->post(path, std::move(json));
    co_return TelegramLoginLease::fromJson(response.data);
}

QCoro::Task<TelegramLoginLease> bootstrapTelegramLogin(QPointer<ProviderContainer> container,
                                                       QString username) {
    // The container is held through a QPointer, so it may already be destroyed when this coroutine
    // runs.
    if (!container) {
        throw StateError(QStringLiteral("The provider container is gone"));
    }
    const VpnState vpn = container->notifier(vpnNotifierProvider)->state();
    if (vpn.isConnected() || vpn.isConnecting()) {
        // The sign-in tunnel would replace the user's own connection.
        throw StateError(QStringLiteral("VPN already active"));
    }
    std::shared_ptr<SecureStore> store = container->read(secureStorageProvider);
    std::shared_ptr<HttpClient> client = container->read(httpClientProvider);
    const QString installationId = co_await readOrCreateInstallationId(store);
    co_return co_await requestTelegramLoginLease(client, username, installationId);
}

}  // namespace corvane
