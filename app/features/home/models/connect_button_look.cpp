/*
 * Maps a connection status and the button's busy flag to the home button's label, colour, icon,
 * effects and tap action, and maps a status alone to the header badge. Texts are marked with
 * QT_TRANSLATE_NOOP for the translation tools and translated on every call under their context, so
 * a language switch shows up the next time a look is built. Green stands for connected, blue for a
 * connection on the move, grey for the rest.
 */
#include "features/home/models/connect_button_look.h"

#include <QCoreApplication>

namespace corvane {
namespace {

// These contexts must match the first argument of the QT_TRANSLATE_NOOP marks, or translate()
// finds no entry and returns the English source.
const char *const kButtonContext = "ConnectButton";
const char *const kConnected = QT_TRANSLATE_NOOP("ConnectButton", "Connected");
const char *const kConnecting = QT_TRANSLATE_NOOP("ConnectButton", "Connecting…");
const char *const kDisconnecting = QT_TRANSLATE_NOOP("ConnectButton", "Disconnecting…");
const char *const kTapToConnect = QT_TRANSLATE_NOOP("ConnectButton", "Tap to Connect");

const char *const kBadgeContext = "StatusBadge";
const char *const kProtected = QT_TRANSLATE_NOOP("StatusBadge", "Protected");
const char *const kBadgeConnecting = QT_TRANSLATE_NOOP("StatusBadge", "Connecting");
const char *const kNotProtected = QT_TRANSLATE_NOOP("StatusBadge", "Not protected");

const QColor kGreen(0x22, 0xC5, 0x5E);
const QColor kBlue(0x4F, 0x8E, 0xF7);
const QColor kGrey(0x7E, 0x7E, 0x9A);

QString buttonText(const char *source) {
    return QCoreApplication::translate(kButtonContext, source);
}

QString badgeText(const char *source) {
    return QCoreApplication::translate(kBadgeContext, source);
}

}  // namespace

ConnectButtonLook connectButtonLook(VpnState::Status status, bool busy) {
    using Status = VpnState::Status;
    const bool moving = status == Status::Connecting || status == Status::Disconnecting;
    // The ring shows exactly when the action is None, so acceptsTap() is false whenever the ring
    // spins.
    const bool ring = busy || moving;
    const ConnectButtonAction action = ring ? ConnectButtonAction::None
                                       : status == Status::Connected
                                           ? ConnectButtonAction::Disconnect
                                           : ConnectButtonAction::Connect;
    const QString power = QStringLiteral("power");
    // Busy wins over any status: busy while Connected still reads "Connecting…" in blue with the
    // power icon and no glow.
    if (busy || status == Status::Connecting) {
        return {buttonText(kConnecting), kBlue, power, false, false, ring, action};
    }
    switch (status) {
        case Status::Connected:
            return {buttonText(kConnected),
                    kGreen,
                    QStringLiteral("shield"),
                    true,
                    false,
                    ring,
                    action};
        case Status::Disconnecting:
            return {buttonText(kDisconnecting), kBlue, power, false, false, ring, action};
        // Connecting never gets here, since it returned above; it, Disconnected and Error all drop
        // to the idle look below.
        case Status::Connecting:
        case Status::Disconnected:
        case Status::Error:
            break;
    }
    // Only the idle look has the dark disc; its action is Connect, so Error also offers a
    // reconnect.
    return {buttonText(kTapToConnect), kGrey, power, false, true, ring, action};
}

// Unlike the button, the badge ignores busy and shows Disconnecting as "Not protected".
StatusBadgeLook statusBadgeLook(VpnState::Status status) {
    switch (status) {
        case VpnState::Status::Connected:
            return {badgeText(kProtected), kGreen};
        case VpnState::Status::Connecting:
            return {badgeText(kBadgeConnecting), kBlue};
        case VpnState::Status::Disconnected:
        case VpnState::Status::Disconnecting:
        case VpnState::Status::Error:
            break;
    }
    return {badgeText(kNotProtected), kGrey};
}

}  // namespace corvane
