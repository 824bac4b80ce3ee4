/*
 * Reads this machine's identifier through a replaceable source and derives the fingerprint by
 * hashing it. A missing source, a throwing source and an empty value all end up as no id.
 */
#include "features/auth/services/device_service.h"

#include <QCryptographicHash>

#include "core/platform/machine_id.h"

namespace corvane {

DeviceService::DeviceService() : m_source(&platform::readMachineId) {}

DeviceService::DeviceService(IdSource source) : m_source(std::move(source)) {}

QCoro::Task<std::optional<QString>> DeviceService::getDeviceId() const {
    std::optional<QString> id;
    try {
        // An IdSource without a target yields no id instead of being called.
        id = m_source ? m_source() : std::nullopt;
    } catch (...) {
        id = std::nullopt;
    }
    if (id && id->isEmpty()) {
        id.reset();
    }
    co_return id;
}

QCoro::Task<std::optional<QString>> DeviceService::getFingerprint() const {
    co_return fingerprintOf(co_await getDeviceId());
}

std::optional<QString> DeviceService::fingerprintOf(const std::optional<QString> &deviceId) {
    if (!deviceId || deviceId->isEmpty()) {
        return std::nullopt;
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(deviceId->toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace corvane
