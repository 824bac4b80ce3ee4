#include "features/stealth/services/stealth_channel.h"

namespace corvane {

QString unavailableStealthText() {
    // Worded like the UI engine's own error for a channel nobody handles,
    // without the method's name: the user sees one text whatever was asked.
    return QStringLiteral(
        "MissingPluginException(No implementation found for channel com.corvane.vpn/stealth)");
}

// Each call fails when awaited, like a call that reached the platform and
// found no handler there.
QCoro::Task<std::optional<bool>> UnavailableStealthChannel::isEnabled() {
    throw StealthChannelError(unavailableStealthText());
    co_return std::nullopt;
}

QCoro::Task<void> UnavailableStealthChannel::enable() {
    throw StealthChannelError(unavailableStealthText());
    co_return;
}

QCoro::Task<void> UnavailableStealthChannel::disable() {
    throw StealthChannelError(unavailableStealthText());
    co_return;
}

const Provider<std::shared_ptr<StealthChannel>> stealthChannelProvider{
    QStringLiteral("stealthChannelProvider"), [](Ref) -> std::shared_ptr<StealthChannel> {
        return std::make_shared<UnavailableStealthChannel>();
    }};

}  // namespace corvane
