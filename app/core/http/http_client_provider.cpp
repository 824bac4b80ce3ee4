#include "core/http/http_client_provider.h"

#include "core/config/build_settings.h"
#include "core/constants/storage.h"
#include "core/storage/secure_store.h"

namespace corvane {

HttpClientOptions serviceHttpClientOptions() {
    HttpClientOptions options;
    options.baseUrl = BuildSettings::apiBaseUrl();
    options.connectTimeout = std::chrono::seconds(15);
    options.receiveTimeout = std::chrono::seconds(30);
    options.sendTimeout = std::chrono::milliseconds(0);
    return options;
}

const Provider<std::shared_ptr<HttpClient>> httpClientProvider{
    QStringLiteral("httpClientProvider"), [](Ref ref) {
        std::shared_ptr<SecureStore> store = ref.watch(secureStorageProvider);
        // Not a coroutine: it hands back the store's own read, which keeps
        // the store alive until it is done.
        HttpClient::AccessTokenReader readToken = [store] {
            return store->read(QString(StorageKeys::accessToken));
        };
        return std::make_shared<HttpClient>(serviceHttpClientOptions(), std::move(readToken));
    }};

}  // namespace corvane
