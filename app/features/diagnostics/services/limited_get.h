#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <memory>

#include "core/http/http_client.h"

namespace corvane {

// Limits of one bounded GET. A limit of zero means none.
struct LimitedGetLimits {
    LimitedGetLimits(std::chrono::milliseconds overallLimit, std::chrono::milliseconds idleLimit,
                     qint64 byteLimit, bool keep)
        : overall(overallLimit), idle(idleLimit), maxBytes(byteLimit), keepBody(keep) {}

    // From the start of the request until the whole body is in.
    std::chrono::milliseconds overall;
    // Connecting, and waiting for the first or the next byte of the answer.
    std::chrono::milliseconds idle;
    // Reading stops once this many body bytes arrived (0: read it all).
    qint64 maxBytes;
    // Whether the body (up to maxBytes) is kept, or only counted.
    bool keepBody;
};

struct LimitedGetResult {
    // Zero when reading was stopped at maxBytes (the status line is not
    // handed out then; it was a success).
    int statusCode = 0;
    QByteArray body;
    // Body bytes counted, never more than maxBytes.
    qint64 bytes = 0;
    // True when reading stopped at maxBytes.
    bool stoppedAtLimit = false;
    // From the start until the body was complete (or the limit reached).
    qint64 elapsedMs = 0;
};

// A GET of `url` (a whole address) through an HTTP client of its own: no
// authorisation, no shared state with the service client. Raises the
// client's HttpError for a status outside 200..299 and transport failures,
// TimeoutError when the overall limit ran out, and HttpError of kind Cancel
// when `cancel` was used (the screen that asked went away).
QCoro::Task<LimitedGetResult> limitedGet(QString url, LimitedGetLimits limits,
                                         std::shared_ptr<HttpCancelToken> cancel);

}  // namespace corvane
