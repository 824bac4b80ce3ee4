/*
 * Classifies failed account reads as transient or not, waits out the retry pause, and holds the
 * account-read epoch. An exception_ptr is rethrown to reach the HttpError check. The epoch is one
 * shared object that readAccount snapshots and cancelAccountReadRetries bumps.
 */
#include "core/utils/retry_api_read.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include "core/http/http_error.h"

namespace corvane {

bool isTransientApiReadError(const std::exception &error) {
    const auto *http = dynamic_cast<const HttpError *>(&error);
    if (!http) {
        return false;
    }
    switch (http->kind()) {
        case HttpErrorKind::ConnectionTimeout:
        case HttpErrorKind::ReceiveTimeout:
        case HttpErrorKind::ConnectionError:
            return true;
        case HttpErrorKind::BadResponse: {
            const std::optional<int> status = http->statusCode();
            return status && (*status == 502 || *status == 503 || *status == 504);
        }
        default:
            return false;
    }
}

bool isTransientApiReadError(const std::exception_ptr &error) {
    if (!error) {
        return false;
    }
    try {
        // Rethrowing is the only way to inspect the stored exception; anything not derived from
        // std::exception counts as not transient.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return isTransientApiReadError(e);
    } catch (...) {
        return false;
    }
}

namespace detail {

QCoro::Task<> waitBeforeRetry(std::chrono::milliseconds delay) {
    // The pause is a minimum: a coarse timer may fire up to 5 % early.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(delay);
    co_await timer;
}

}  // namespace detail

const Provider<std::shared_ptr<AccountReadEpoch>> accountReadEpochProvider{
    QStringLiteral("accountReadEpochProvider"),
    [](Ref) { return std::make_shared<AccountReadEpoch>(); }};

qint64 cancelAccountReadRetries(Ref ref) {
    std::shared_ptr<AccountReadEpoch> epoch = ref.read(accountReadEpochProvider);
    // Post-increment returns the old value, so a readAccount that captured 4 now sees 5 and
    // refuses its retry.
    return epoch->value++;
}

qint64 cancelAccountReadRetries(ProviderContainer &container) {
    std::shared_ptr<AccountReadEpoch> epoch = container.read(accountReadEpochProvider);
    return epoch->value++;
}

}  // namespace corvane
