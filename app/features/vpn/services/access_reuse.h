#pragma once

// Choosing the VPN access a service connection uses: the account's current
// access when it still fits, otherwise a new one. Every step asks the caller
// whether the lookup is still wanted, so a lookup that a newer one (or a
// connect, or a disconnect) replaced stops instead of connecting something
// the user no longer wants.

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>

#include "core/api/vpn_access_model.h"
#include "core/errors/errors.h"

namespace corvane {

class VpnApiService;

// The quiet end of a lookup that is no longer current. Callers recognise it
// by its type and never show it.
class ProfileLookupCancelled : public AppError {
public:
    QString displayText() const override;
};

// Answers true while the lookup may go on. An empty callback always agrees.
using LookupIsCurrent = std::function<bool()>;

// Raises ProfileLookupCancelled unless isCurrent answers true.
void checkCurrent(const LookupIsCurrent &isCurrent);

// The account's current access, or none when it has none (404). A transient
// read failure is retried once while the lookup is current. A lookup that
// stopped being current ends with ProfileLookupCancelled, even when the read
// failed meanwhile.
QCoro::Task<std::optional<VpnAccessModel>> readCurrentAccessForConnection(
    std::shared_ptr<VpnApiService> service, LookupIsCurrent isCurrent);

// An access to connect with. The current one is reused when it has a
// non-blank profile, has not expired, and either no region was asked for or
// it belongs to the asked region. Otherwise a new access is created for the
// asked region, or (none asked) for the first active region in the service's
// order; with no active region it raises StateError "No available VPN
// regions" and creates nothing. Service errors pass through unchanged, but a
// lookup that is no longer current always ends with ProfileLookupCancelled.
QCoro::Task<VpnAccessModel> accessForConnection(std::shared_ptr<VpnApiService> service,
                                                LookupIsCurrent isCurrent,
                                                std::optional<qint64> regionId);

}  // namespace corvane
