/*
 * Implements the access lookup: readCurrentAccessForConnection reads the account's current access
 * with the transient-failure retry, and lookUp either reuses that access or creates a new one,
 * with checkCurrent run after each await. accessForConnection wraps lookUp so that any exception
 * from a lookup no longer current becomes ProfileLookupCancelled.
 */
#include "features/vpn/services/access_reuse.h"

#include <QDateTime>
#include <QList>

#include "core/api/region_model.h"
#include "core/api/vpn_api_service.h"
#include "core/utils/retry_api_read.h"

namespace corvane {

namespace {

// Usable means a non-blank accessValue and either no expiry or an expiry later than now in UTC; an
// expiry equal to now counts as expired.
bool usable(const std::optional<VpnAccessModel> &access) {
    if (!access || access->accessValue.trimmed().isEmpty()) {
        return false;
    }
    return !access->expiresAt || *access->expiresAt > QDateTime::currentDateTimeUtc();
}

QCoro::Task<VpnAccessModel> lookUp(std::shared_ptr<VpnApiService> service,
                                   LookupIsCurrent isCurrent, std::optional<qint64> regionId) {
    const std::optional<VpnAccessModel> current =
        co_await readCurrentAccessForConnection(service, isCurrent);
    // Checked right after each await, so a lookup replaced during a request stops before acting on
    // its answer.
    checkCurrent(isCurrent);
    // With a region asked for, a usable access in another region is not reused and a new one is
    // created below.
    if (usable(current) && (!regionId || current->regionId == regionId)) {
        co_return *current;
    }

    std::optional<qint64> chosen = regionId;
    if (!chosen) {
        const QList<RegionModel> regions = co_await service->getRegions();
        checkCurrent(isCurrent);
        // The first active region in the order the service lists them is chosen.
        for (const RegionModel &region : regions) {
            if (region.isActive) {
                chosen = region.id;
                break;
            }
        }
        if (!chosen) {
            throw StateError(QStringLiteral("No available VPN regions"));
        }
    }

    VpnAccessModel created = co_await service->createVpnAccess(*chosen);
    // If the lookup stopped being current while the access was being created, it is not returned;
    // the lookup ends with ProfileLookupCancelled.
    checkCurrent(isCurrent);
    co_return created;
}

}  // namespace

QString ProfileLookupCancelled::displayText() const {
    return QStringLiteral("ProfileLookupCancelled");
}

void checkCurrent(const LookupIsCurrent &isCurrent) {
    if (isCurrent && !isCurrent()) {
        throw ProfileLookupCancelled();
    }
}

QCoro::Task<std::optional<VpnAccessModel>> readCurrentAccessForConnection(
    std::shared_ptr<VpnApiService> service, LookupIsCurrent isCurrent) {
    checkCurrent(isCurrent);
    std::optional<VpnAccessModel> access;
    try {
        // Named, not temporaries: see core/async/coroutine_traps.h.
        std::function<QCoro::Task<std::optional<VpnAccessModel>>()> read = [service] {
            return service->getCurrentVpnAccess();
        };
        // The retry helper always calls its callback, so an empty isCurrent becomes one that
        // always agrees, matching how checkCurrent treats an empty callback.
        LookupIsCurrent mayRetry = isCurrent ? isCurrent : LookupIsCurrent([] { return true; });
        access = co_await retryTransientApiRead<std::optional<VpnAccessModel>>(read, mayRetry);
    } catch (...) {
        // A cancelled lookup reports the cancellation, not the failure.
        checkCurrent(isCurrent);
        throw;
    }
    checkCurrent(isCurrent);
    co_return access;
}

QCoro::Task<VpnAccessModel> accessForConnection(std::shared_ptr<VpnApiService> service,
                                                LookupIsCurrent isCurrent,
                                                std::optional<qint64> regionId) {
    try {
        co_return co_await lookUp(std::move(service), isCurrent, regionId);
    } catch (...) {
        // An exception from any step, the StateError included, is replaced by
        // ProfileLookupCancelled when the lookup is no longer current; otherwise the original is
        // rethrown.
        checkCurrent(isCurrent);
        throw;
    }
}

}  // namespace corvane
