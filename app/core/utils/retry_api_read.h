#pragma once

// One retry for an account read that failed for a passing reason (a dropped
// connection, a gateway error), so a single bad moment on the network does not
// turn into an error screen.

#include <QCoro/QCoroTask>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include "core/container/provider_container.h"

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

// Account reads and sign-in identity.
//
// The epoch moves on at every sign-in and logout; an account read started
// under an older epoch may no longer retry, so a retry begun for one user
// never completes after the identity changed.
struct AccountReadEpoch {
    qint64 value = 0;
};

// The single epoch of the application, owned by the container.
extern const Provider<std::shared_ptr<AccountReadEpoch>> accountReadEpochProvider;

// Adds one to the epoch and returns the value it had. Called before the
// stored token is written or removed.
qint64 cancelAccountReadRetries(Ref ref);
qint64 cancelAccountReadRetries(ProviderContainer &container);

// An account read inside an asynchronous provider's body: the read, retried
// once when transient, but only while this computation is current (not
// invalidated or disposed) and the epoch has not moved since it started.
template <typename T>
QCoro::Task<T> readAccount(Ref ref, std::function<QCoro::Task<T>()> read) {
    auto alive = std::make_shared<bool>(true);
    std::shared_ptr<AccountReadEpoch> epoch = ref.read(accountReadEpochProvider);
    const qint64 startedAt = epoch->value;
    ref.onDispose([alive] { *alive = false; });
    return retryTransientApiRead<T>(
        std::move(read), [alive, epoch, startedAt] { return *alive && epoch->value == startedAt; });
}

}  // namespace corvane
