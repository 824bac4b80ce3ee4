#pragma once

#include <memory>

#include "core/container/provider_container.h"
#include "core/http/http_client.h"

namespace corvane {

// The service client's settings: the API base URL of the build (overridable
// with CORVANE_API_BASE_URL), 15 s to connect, 30 s between received data, no
// send limit, JSON content type.
HttpClientOptions serviceHttpClientOptions();

// The one HTTP client of the service API, kept for the whole run. Its request
// hook reads "access_token" from the secure store for every request, so a
// sign-in or logout applies to the next request without a new client.
extern const Provider<std::shared_ptr<HttpClient>> httpClientProvider;

}  // namespace corvane
