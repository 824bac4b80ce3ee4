#pragma once

#include <QString>

#include "core/errors/errors.h"

namespace corvane {

// A sign-in failure carrying a ready-to-show sentence; its display text is
// the message alone.
class AuthException : public AppError {
public:
    explicit AuthException(QString message) : m_message(std::move(message)) {}
    const QString &message() const { return m_message; }
    QString displayText() const override { return m_message; }

private:
    QString m_message;
};

// The account has no free device slot left for this computer.
class DeviceLimitException : public AuthException {
public:
    using AuthException::AuthException;
};

}  // namespace corvane
