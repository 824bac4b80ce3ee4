#pragma once

// One retry for an account read that failed for a passing reason (a dropped
// connection, a gateway error), so a single bad moment on the network does not
// turn into an error screen.

#include <QCoro/QCoroTask>
#include <chrono>
#include <exception>
#include <functional>
#include <type_traits>

namespace corvane {

// True exactly for an HttpError of kind connection timeout, receive timeout
// or connection error, or a bad response with status 502, 503 or 504.
// Everything else is not transient: send timeouts, certificate problems,
// cancellations, unknown failures, any other status, a bad response without a
// status, and failures that do not come from the HTTP client at all.
bool isTransientApiReadError(const std::exception &error);
bool isTransientApiReadError(const std::exception_ptr &error);

// The pause between the two attempts.
inline constexpr std::chrono::milliseconds kTransientRetryDelay{250};

namespace detail {
QCoro::Task<> waitBeforeRetry(std::chrono::milliseconds delay);
}

// Runs read; when it fails transiently and mayRetry() still agrees both before
// and after a 250 ms pause, runs it a second and last time and returns that
// outcome unchanged. Otherwise the first failure is passed on as it was.
template <typename T>
QCoro::Task<T> retryTransientApiRead(std::function<QCoro::Task<T>()> read,
                                     std::function<bool()> mayRetry) {
    static_assert(!std::is_void_v<T>, "a read returns a value");
    std::exception_ptr first;
    try {
        co_return co_await read();
    } catch (...) {
        first = std::current_exception();
    }
    if (!isTransientApiReadError(first) || !mayRetry()) {
        std::rethrow_exception(first);
    }
    co_await detail::waitBeforeRetry(kTransientRetryDelay);
    // Asked again: a sign-in, logout or reload during the pause cancels the
    // second request.
    if (!mayRetry()) {
        std::rethrow_exception(first);
    }
    co_return co_await read();
}

}  // namespace corvane
