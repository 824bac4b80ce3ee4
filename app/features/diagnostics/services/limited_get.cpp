#include "features/diagnostics/services/limited_get.h"

#include <QElapsedTimer>
#include <QTimer>

#include "core/errors/errors.h"
#include "core/http/http_error.h"

namespace corvane {

namespace {

// Shared between the coroutine, the chunk handler and the timer: either may
// be the last to touch it.
struct RunState {
    QByteArray body;
    qint64 bytes = 0;
    qint64 maxBytes = 0;
    bool keepBody = false;
    bool stoppedAtLimit = false;
    bool timedOut = false;
    qint64 doneAtMs = -1;
    QElapsedTimer clock;
    std::shared_ptr<HttpCancelToken> ownCancel;
};

}  // namespace

QCoro::Task<LimitedGetResult> limitedGet(QString url, LimitedGetLimits limits,
                                         std::shared_ptr<HttpCancelToken> cancel) {
    HttpClientOptions options;
    options.connectTimeout = limits.idle;
    options.receiveTimeout = limits.idle;
    options.defaultHeaders.clear();
    // A client of its own: the service's bearer token never goes to a third
    // party, and closing it abandons whatever is still open.
    HttpClient client(options);

    auto state = std::make_shared<RunState>();
    state->maxBytes = limits.maxBytes;
    state->keepBody = limits.keepBody;
    state->ownCancel = std::make_shared<HttpCancelToken>();
    state->clock.start();

    // The caller's token (the screen going away) reaches the request through
    // our own, which the overall limit and the byte limit use as well.
    if (cancel && cancel->isCancelled()) {
        throw HttpError(HttpErrorKind::Cancel, QStringLiteral("The request was cancelled."));
    }

    QTimer overall;
    overall.setSingleShot(true);
    if (limits.overall.count() > 0) {
        QObject::connect(&overall, &QTimer::timeout, [state] {
            state->timedOut = true;
            state->ownCancel->cancel();
        });
        overall.start(limits.overall);
    }
    // Polls the caller's token: HttpCancelToken has no signal, and a screen
    // that closes only flips it.
    QTimer watch;
    if (cancel) {
        QObject::connect(&watch, &QTimer::timeout, [state, cancel] {
            if (cancel->isCancelled()) {
                state->ownCancel->cancel();
            }
        });
        watch.start(50);
    }

    HttpRequest request;
    request.path = url;
    request.cancelToken = state->ownCancel;
    HttpClient::ChunkHandler onChunk = [state](const QByteArray &chunk) {
        if (state->stoppedAtLimit) {
            return;
        }
        qint64 take = chunk.size();
        if (state->maxBytes > 0 && state->bytes + take >= state->maxBytes) {
            take = state->maxBytes - state->bytes;
            state->stoppedAtLimit = true;
        }
        state->bytes += take;
        if (state->keepBody) {
            state->body.append(chunk.constData(), take);
        }
        if (state->stoppedAtLimit) {
            state->doneAtMs = state->clock.elapsed();
            state->ownCancel->cancel();
        }
    };

    LimitedGetResult result;
    try {
        const HttpResponse response = co_await client.stream(request, onChunk);
        result.statusCode = response.statusCode;
    } catch (const HttpError &error) {
        if (error.kind() != HttpErrorKind::Cancel) {
            throw;
        }
        if (state->stoppedAtLimit) {
            // Stopped on purpose: what was asked for has arrived.
        } else if (state->timedOut && !(cancel && cancel->isCancelled())) {
            throw TimeoutError(limits.overall);
        } else {
            throw;
        }
    }
    result.body = state->body;
    result.bytes = state->bytes;
    result.stoppedAtLimit = state->stoppedAtLimit;
    result.elapsedMs = state->doneAtMs >= 0 ? state->doneAtMs : state->clock.elapsed();
    co_return result;
}

}  // namespace corvane
