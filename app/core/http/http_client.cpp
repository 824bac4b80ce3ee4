#include "core/http/http_client.h"

#include <QCoro/QCoroNetworkReply>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "core/errors/errors.h"
#include "core/http/http_error.h"
#include "core/logging/log.h"

#ifndef QT_NO_SSL
#include <QSslError>
#endif

namespace corvane {

struct HttpClient::Shared {
    HttpClientOptions options;
    AccessTokenReader tokenReader;
    std::unique_ptr<QNetworkAccessManager> manager;
    int inFlight = 0;
};

void HttpCancelToken::cancel() {
    if (m_cancelled) {
        return;
    }
    m_cancelled = true;
    if (m_abort) {
        m_abort();
    }
}

namespace {

QString limitText(std::chrono::milliseconds limit) {
    return formatDurationText(std::chrono::duration_cast<std::chrono::microseconds>(limit));
}

QByteArray encodeQuery(const HttpQuery &query) {
    QByteArray text;
    for (const auto &[key, value] : query) {
        if (!text.isEmpty()) {
            text += '&';
        }
        text += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return text;
}

bool isJsonContentType(const QByteArray &contentType) {
    const QByteArray type = contentType.split(';').value(0).trimmed().toLower();
    return type == "application/json" || type.endsWith("+json");
}

// The decoded body: JSON when it parses, the text otherwise, null when empty.
// Sets malformed when the server said JSON and sent something else.
JsonValue decodeBody(const QByteArray &bytes, const QByteArray &contentType, bool *malformed) {
    *malformed = false;
    if (bytes.trimmed().isEmpty()) {
        return {};
    }
    try {
        return parseJson(bytes);
    } catch (const FormatError &) {
        *malformed = isJsonContentType(contentType);
        return JsonValue(QString::fromUtf8(bytes));
    }
}

HttpErrorKind kindOfNetworkError(QNetworkReply::NetworkError error, bool certificateRejected) {
    switch (error) {
        case QNetworkReply::SslHandshakeFailedError:
            return certificateRejected ? HttpErrorKind::BadCertificate
                                       : HttpErrorKind::ConnectionError;
        case QNetworkReply::OperationCanceledError:
            return HttpErrorKind::Cancel;
        case QNetworkReply::TimeoutError:
        case QNetworkReply::ProxyTimeoutError:
            return HttpErrorKind::ReceiveTimeout;
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
        case QNetworkReply::UnknownProxyError:
            return HttpErrorKind::ConnectionError;
        default:
            return HttpErrorKind::Unknown;
    }
}

enum class Phase { Connecting, Sending, Receiving };

// Everything one request needs while it runs. Lives in the coroutine frame;
// every connection to the reply uses `context` as its receiver, so nothing
// fires into a finished request.
struct Run {
    QObject context;
    QTimer timer;
    Phase phase = Phase::Connecting;
    std::optional<HttpErrorKind> timedOut;
    std::chrono::milliseconds expiredLimit{0};
    bool certificateRejected = false;
    QStringList certificateErrors;
    QByteArray buffer;
};

}  // namespace

// Friend of HttpCancelToken: installs and clears the abort hook.
struct HttpRequestRun {
    static void attach(HttpCancelToken &token, std::function<void()> abort) {
        token.m_abort = std::move(abort);
    }
    static void detach(HttpCancelToken &token) { token.m_abort = nullptr; }
};

namespace {

QCoro::Task<HttpResponse> performRequest(std::shared_ptr<HttpClient::Shared> shared,
                                         HttpRequest request, HttpClient::ChunkHandler onChunk) {
    const HttpClientOptions &options = shared->options;
    const std::shared_ptr<HttpCancelToken> cancelToken = request.cancelToken;
    const auto cancelled = [] {
        return HttpError(HttpErrorKind::Cancel, QStringLiteral("The request was cancelled."));
    };

    // The request hook: the token is read for every request and never kept.
    std::optional<QString> token;
    if (shared->tokenReader) {
        token = co_await shared->tokenReader();
    }
    if (cancelToken && cancelToken->isCancelled()) {
        throw cancelled();
    }

    QUrl url(options.baseUrl + request.path);
    if (!request.query.isEmpty()) {
        url.setQuery(QString::fromLatin1(encodeQuery(request.query)), QUrl::StrictMode);
    }
    QNetworkRequest networkRequest(url);
    for (const auto &[name, value] : options.defaultHeaders) {
        networkRequest.setRawHeader(name, value);
    }
    for (const auto &[name, value] : request.headers) {
        networkRequest.setRawHeader(name, value);
    }
    if (token && !token->isEmpty()) {
        networkRequest.setRawHeader(QByteArrayLiteral("Authorization"),
                                    QByteArrayLiteral("Bearer ") + token->toUtf8());
    }
    // The client holds no session of its own: the bearer token is the only
    // identity, so a cookie from one user can never ride along for the next.
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute,
                                QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute,
                                QNetworkRequest::Manual);

    const bool hasBody = request.body.has_value();
    const QByteArray payload = hasBody ? toCompactJson(*request.body) : QByteArray();
    const QByteArray method = request.method.toUpper();

    QNetworkAccessManager *manager = shared->manager.get();
    QNetworkReply *rawReply = nullptr;
    if (method == "GET" && !hasBody) {
        rawReply = manager->get(networkRequest);
    } else if (method == "POST") {
        rawReply = manager->post(networkRequest, payload);
    } else {
        rawReply = manager->sendCustomRequest(networkRequest, method, payload);
    }
    // deleteLater: the reply may be the one whose signal resumed us.
    // Its other signals stay connected: an abort emits finished (which
    // resumes us and ends this frame) before it tells the network thread to
    // drop the request, and cut off from that, the connection stayed taken:
    // after six time-outs no request reached the server again. Our own
    // connections go with `run.context`. A frame that ends with the request
    // still running (the program shutting down) drops it, and first the
    // finished signal, which would resume a frame that is gone.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        rawReply, [](QNetworkReply *r) {
            if (!r->isFinished()) {
                QObject::disconnect(r, &QNetworkReply::finished, nullptr, nullptr);
                r->abort();
            }
            r->deleteLater();
        });

    Run run;
    run.timer.setSingleShot(true);
    QNetworkReply *r = reply.get();

    // Time limits. One timer runs the limit of the current phase:
    //   Connecting - from the start until the connection is up (TCP, and the
    //                TLS handshake for https): the connect limit;
    //   Sending    - while a body goes out: the send limit, restarted by every
    //                piece written. Without a send limit the receive limit
    //                stands in, so a peer that stops reading cannot hold the
    //                request forever; it then ends as a receive time-out;
    //   Receiving  - after the request is out: the receive limit, restarted
    //                by every piece of the answer (it bounds silence, not the
    //                length of a download).
    // A zero limit leaves the timer stopped. Qt reports requestSent once the
    // headers are out, before the body, so with a body the end of the upload
    // (or the first byte of the answer) moves us on instead.
    const auto limitOf = [&options](Phase phase) {
        switch (phase) {
            case Phase::Connecting:
                return options.connectTimeout;
            case Phase::Sending:
                return options.sendTimeout.count() > 0 ? options.sendTimeout
                                                       : options.receiveTimeout;
            case Phase::Receiving:
                break;
        }
        return options.receiveTimeout;
    };
    const auto enter = [&run, limitOf](Phase phase) {
        run.phase = phase;
        run.timer.stop();
        if (const std::chrono::milliseconds limit = limitOf(phase); limit.count() > 0) {
            run.timer.start(limit);
        }
    };
    const auto connected = [&run, &enter, hasBody] {
        if (run.phase == Phase::Connecting) {
            enter(hasBody ? Phase::Sending : Phase::Receiving);
        }
    };
    const auto received = [&enter] { enter(Phase::Receiving); };
    const auto statusIsSuccess = [r] {
        const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() && status.toInt() >= 200 && status.toInt() <= 299;
    };
    const auto takeData = [&run, &onChunk, r, statusIsSuccess] {
        if (!r->isOpen()) {
            return;  // aborted: nothing left to read
        }
        const QByteArray chunk = r->readAll();
        if (chunk.isEmpty()) {
            return;
        }
        if (onChunk && statusIsSuccess()) {
            onChunk(chunk);
        } else {
            run.buffer += chunk;
        }
    };

    QObject::connect(&run.timer, &QTimer::timeout, &run.context, [&run, &options, limitOf, r] {
        switch (run.phase) {
            case Phase::Connecting:
                run.timedOut = HttpErrorKind::ConnectionTimeout;
                break;
            case Phase::Sending:
                run.timedOut = options.sendTimeout.count() > 0 ? HttpErrorKind::SendTimeout
                                                               : HttpErrorKind::ReceiveTimeout;
                break;
            case Phase::Receiving:
                run.timedOut = HttpErrorKind::ReceiveTimeout;
                break;
        }
        run.expiredLimit = limitOf(run.phase);
        // Queued: aborting resumes the request's coroutine, which destroys
        // this timer; that must not happen inside the timer's own signal.
        QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
    });
#ifndef QT_NO_SSL
    QObject::connect(r, &QNetworkReply::encrypted, &run.context, connected);
    QObject::connect(r, &QNetworkReply::sslErrors, &run.context,
                     [&run](const QList<QSslError> &errors) {
                         run.certificateRejected = true;
                         for (const QSslError &error : errors) {
                             run.certificateErrors << error.errorString();
                         }
                     });
#endif
    QObject::connect(r, &QNetworkReply::uploadProgress, &run.context,
                     [&run, &enter, connected](qint64 sent, qint64 total) {
                         if (sent <= 0) {
                             return;
                         }
                         connected();
                         if (run.phase == Phase::Sending) {
                             enter(sent >= total ? Phase::Receiving : Phase::Sending);
                         }
                     });
    QObject::connect(r, &QNetworkReply::requestSent, &run.context, connected);
    QObject::connect(r, &QNetworkReply::metaDataChanged, &run.context, received);
    QObject::connect(r, &QNetworkReply::downloadProgress, &run.context, received);
    QObject::connect(r, &QNetworkReply::readyRead, &run.context, [received, takeData] {
        received();
        takeData();
    });
    if (cancelToken) {
        QPointer<QNetworkReply> guarded(r);
        HttpRequestRun::attach(*cancelToken, [guarded] {
            if (guarded) {
                QMetaObject::invokeMethod(guarded.data(), &QNetworkReply::abort,
                                          Qt::QueuedConnection);
            }
        });
    }
    enter(Phase::Connecting);

    co_await r;

    run.timer.stop();
    if (cancelToken) {
        HttpRequestRun::detach(*cancelToken);
    }
    takeData();

    const QVariant statusAttribute = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const std::optional<int> status =
        statusAttribute.isValid() ? std::optional<int>(statusAttribute.toInt()) : std::nullopt;
    const QByteArray contentType = r->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    bool malformed = false;
    JsonValue body = decodeBody(run.buffer, contentType, &malformed);

    if (run.timedOut) {
        QString message;
        switch (*run.timedOut) {
            case HttpErrorKind::ConnectionTimeout:
                message = QStringLiteral("The connection to the server took longer than %1.")
                              .arg(limitText(run.expiredLimit));
                break;
            case HttpErrorKind::SendTimeout:
                message = QStringLiteral("Sending the request took longer than %1.")
                              .arg(limitText(run.expiredLimit));
                break;
            default:
                message = QStringLiteral("The server sent nothing for %1.")
                              .arg(limitText(run.expiredLimit));
                break;
        }
        throw HttpError(*run.timedOut, message, status, std::move(body));
    }
    if (cancelToken && cancelToken->isCancelled() &&
        r->error() == QNetworkReply::OperationCanceledError) {
        throw cancelled();
    }
    if (status && (*status < 200 || *status > 299)) {
        throw HttpError(HttpErrorKind::BadResponse,
                        QStringLiteral("The server answered with status code %1.").arg(*status),
                        status, std::move(body));
    }
    if (r->error() != QNetworkReply::NoError) {
        const HttpErrorKind kind = kindOfNetworkError(r->error(), run.certificateRejected);
        QString message = r->errorString();
        if (kind == HttpErrorKind::BadCertificate && !run.certificateErrors.isEmpty()) {
            message = QStringLiteral("The server's certificate was rejected: ") +
                      run.certificateErrors.join(QStringLiteral("; "));
        } else if (kind == HttpErrorKind::Cancel) {
            message = QStringLiteral("The request was cancelled.");
        }
        throw HttpError(kind, message, status, std::move(body));
    }
    if (!status) {
        throw HttpError(HttpErrorKind::Unknown,
                        QStringLiteral("The server's answer carried no status."));
    }
    if (malformed) {
        throw HttpError(HttpErrorKind::Unknown,
                        QStringLiteral("The server's answer is not valid JSON."), status,
                        std::move(body));
    }
    co_return HttpResponse{*status, onChunk ? JsonValue() : std::move(body)};
}

// One line a call: method, path without the query (queries carry codes and
// addresses), the outcome and how long it took.
void logCall(const QByteArray &method, const QString &path, const QString &outcome,
             qint64 milliseconds) {
    if (!lcHttp().isInfoEnabled()) {
        return;
    }
    const QString bare = path.section(QLatin1Char('?'), 0, 0);
    logInfo(lcHttp(), QStringLiteral("%1 %2 %3 %4 ms")
                          .arg(QString::fromLatin1(method.toUpper()), bare, outcome)
                          .arg(milliseconds));
}

// Counts one request as in flight for as long as it exists; it ends with the
// body of perform(), before the awaiting coroutine resumes.
class InFlightCount {
public:
    explicit InFlightCount(std::shared_ptr<HttpClient::Shared> shared)
        : m_shared(std::move(shared)) {
        ++m_shared->inFlight;
    }
    ~InFlightCount() { --m_shared->inFlight; }
    InFlightCount(const InFlightCount &) = delete;
    InFlightCount &operator=(const InFlightCount &) = delete;

private:
    std::shared_ptr<HttpClient::Shared> m_shared;
};

QCoro::Task<HttpResponse> perform(std::shared_ptr<HttpClient::Shared> shared, HttpRequest request,
                                  HttpClient::ChunkHandler onChunk) {
    const InFlightCount counted(shared);
    const QByteArray method = request.method;
    const QString path = request.path;
    QElapsedTimer clock;
    clock.start();
    try {
        HttpResponse response =
            co_await performRequest(std::move(shared), std::move(request), std::move(onChunk));
        logCall(method, path, QString::number(response.statusCode), clock.elapsed());
        co_return response;
    } catch (const HttpError &error) {
        // A status only when the answer is what failed: a time-out after
        // the status line is still a time-out.
        const QString outcome =
            error.kind() == HttpErrorKind::BadResponse && error.statusCode()
                ? QString::number(*error.statusCode())
                : QStringLiteral("failed (%1)").arg(HttpError::kindName(error.kind()));
        logCall(method, path, outcome, clock.elapsed());
        throw;
    }
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options, AccessTokenReader tokenReader)
    : m_shared(std::make_shared<Shared>()) {
    m_shared->options = std::move(options);
    m_shared->tokenReader = std::move(tokenReader);
    m_shared->manager = std::make_unique<QNetworkAccessManager>();
}

HttpClient::~HttpClient() = default;

const QString &HttpClient::baseUrl() const {
    return m_shared->options.baseUrl;
}

const HttpClientOptions &HttpClient::options() const {
    return m_shared->options;
}

int HttpClient::requestsInFlight() const {
    return m_shared->inFlight;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    return perform(m_shared, std::move(request), {});
}

QCoro::Task<HttpResponse> HttpClient::get(QString path, HttpQuery query) {
    HttpRequest request;
    request.path = std::move(path);
    request.query = std::move(query);
    return send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, std::optional<JsonValue> body,
                                           HttpQuery query) {
    HttpRequest request;
    request.method = QByteArrayLiteral("POST");
    request.path = std::move(path);
    request.query = std::move(query);
    request.body = std::move(body);
    return send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::stream(HttpRequest request, ChunkHandler onChunk) {
    if (!onChunk) {
        onChunk = [](const QByteArray &) {};
    }
    return perform(m_shared, std::move(request), std::move(onChunk));
}

}  // namespace corvane
