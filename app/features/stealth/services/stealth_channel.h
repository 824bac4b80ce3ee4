#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/container/provider_container.h"
#include "core/errors/errors.h"

namespace corvane {

// The platform's stealth mode: a native component outside this program that
// hides the launcher icon and starts the application from a dialer code.
// The application only asks whether it is on and switches it on or off;
// every call may fail, and its failure's display text is shown as it is.
class StealthChannel {
public:
    virtual ~StealthChannel() = default;

    // Whether stealth mode is on; nothing when the component answered
    // nothing (which counts as off).
    virtual QCoro::Task<std::optional<bool>> isEnabled() = 0;
    virtual QCoro::Task<void> enable() = 0;
    virtual QCoro::Task<void> disable() = 0;
};

// A failure of the stealth component; its text is shown as it stands.
class StealthChannelError : public AppError {
public:
    explicit StealthChannelError(QString message) : m_message(std::move(message)) {}
    QString displayText() const override { return m_message; }

private:
    QString m_message;
};

// The desktop builds have no stealth component: every call fails with
// unavailableStealthText(), the same text whichever call it was.
class UnavailableStealthChannel : public StealthChannel {
public:
    QCoro::Task<std::optional<bool>> isEnabled() override;
    QCoro::Task<void> enable() override;
    QCoro::Task<void> disable() override;
};

// "MissingPluginException(No implementation found for channel
// com.corvane.vpn/stealth)".
QString unavailableStealthText();

// The channel of this platform (UnavailableStealthChannel); tests put a fake
// in its place.
extern const Provider<std::shared_ptr<StealthChannel>> stealthChannelProvider;

}  // namespace corvane
