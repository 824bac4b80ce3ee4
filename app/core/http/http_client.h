#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/json/ordered_json.h"

namespace corvane {

using HttpHeaderList = QList<std::pair<QByteArray, QByteArray>>;
using HttpQuery = QList<std::pair<QString, QString>>;

// Fixed when the client is made. A limit of zero means "no limit".
struct HttpClientOptions {
    // Every request path is appended to it as text ("/me" -> base + "/me").
    QString baseUrl;
    // From the start of the request until it is on the wire: TCP connect and,
    // for https, the TLS handshake.
    std::chrono::milliseconds connectTimeout{15'000};
    // While a request body is being written.
    std::chrono::milliseconds sendTimeout{0};
    // Until the first byte of the answer, and then between two received chunks.
    std::chrono::milliseconds receiveTimeout{30'000};
    HttpHeaderList defaultHeaders{
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
};

// Lets a caller abandon a request. Cancelling an unfinished request makes it
// fail with HttpErrorKind::Cancel; cancelling a finished one does nothing.
class HttpCancelToken {
public:
    void cancel();
    bool isCancelled() const { return m_cancelled; }

private:
    friend class HttpClient;
    friend struct HttpRequestRun;
    bool m_cancelled = false;
    std::function<void()> m_abort;
};

struct HttpRequest {
    QByteArray method = QByteArrayLiteral("GET");
    QString path;
    HttpQuery query;
    // A JSON body, sent compact. None sends no body at all.
    std::optional<JsonValue> body;
    // Added to (and overriding) the client's default headers.
    HttpHeaderList headers;
    std::shared_ptr<HttpCancelToken> cancelToken;
};

struct HttpResponse {
    int statusCode = 0;
    // The decoded body: a JSON value; the text itself when the body is not
    // JSON; null when there is no body (and always null for streamed reads).
    JsonValue data;
};

// The one HTTP client of the service API: base URL, time limits, default
// headers and the request hook that puts the signed-in user's bearer token on
// every request. It neither retries nor reacts to status codes; any status
// outside 200..299 and every transport failure is raised as HttpError (see
// http_error.h for the kinds).
//
// Requests own what they need: a request still running when the client is
// destroyed completes normally.
class HttpClient {
public:
    // Reads the stored access token before every request; an empty or absent
    // value sends the request without "Authorization". The reader is asked
    // afresh each time, so a sign-in or logout applies to the next request.
    using AccessTokenReader = std::function<QCoro::Task<std::optional<QString>>()>;
    using ChunkHandler = std::function<void(const QByteArray &)>;

    explicit HttpClient(HttpClientOptions options, AccessTokenReader tokenReader = {});
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    const QString &baseUrl() const;
    const HttpClientOptions &options() const;

    QCoro::Task<HttpResponse> send(HttpRequest request);
    QCoro::Task<HttpResponse> get(QString path, HttpQuery query = {});
    // A POST with the given JSON body, or with no body when none.
    QCoro::Task<HttpResponse> post(QString path, std::optional<JsonValue> body = std::nullopt,
                                   HttpQuery query = {});
    // Like send, but a successful body is handed to onChunk piece by piece as
    // it arrives and never kept; the response's data stays null. An error
    // answer is still read whole and decoded into the HttpError.
    QCoro::Task<HttpResponse> stream(HttpRequest request, ChunkHandler onChunk);

    // Requests of this client that have not ended yet. The count drops before
    // the caller's co_await resumes, so whoever waits for it to reach zero
    // (a test checking that a late answer changed nothing) finds the answer
    // already dealt with.
    int requestsInFlight() const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

}  // namespace corvane
