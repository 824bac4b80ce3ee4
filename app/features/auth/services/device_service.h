#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace corvane {

// This machine's identity towards the service: the device id is the
// operating system's machine identifier; the fingerprint is the SHA-256 of
// its UTF-8 bytes in lower-case hexadecimal. Device registration and e-mail
// code verification send the id itself; only promo-code redemption sends the
// fingerprint.
class DeviceService {
public:
    using IdSource = std::function<std::optional<QString>()>;

    // The default source is the platform's machine identifier.
    DeviceService();
    explicit DeviceService(IdSource source);

    // None when the identifier is empty or cannot be read.
    QCoro::Task<std::optional<QString>> getDeviceId() const;
    // None when there is no device id.
    QCoro::Task<std::optional<QString>> getFingerprint() const;

    static std::optional<QString> fingerprintOf(const std::optional<QString> &deviceId);

private:
    IdSource m_source;
};

}  // namespace corvane
