#pragma once

#include <QColor>
#include <QString>

#include "features/vpn/services/vpn_service.h"

namespace corvane {

// What the home screen's round button shows and does for a connection
// status and the button's own busy flag (set while a tap is handled).

// What a tap does.
enum class ConnectButtonAction {
    None,        // a tap is running or the connection is moving: ignored
    Disconnect,  // connected: stop
    Connect,     // anything else: reconnect the last key or ask the service
};

struct ConnectButtonLook {
    QString label;
    QColor colour;
    QString icon;   // icon font name
    bool glow;      // the green halo of a live connection
    bool darkDisc;  // the idle button sits on a dark disc
    bool ring;      // the spinning ring around the button
    ConnectButtonAction action;

    ConnectButtonLook(QString label, QColor colour, QString icon, bool glow, bool darkDisc,
                      bool ring, ConnectButtonAction action)
        : label(std::move(label)),
          colour(colour),
          icon(std::move(icon)),
          glow(glow),
          darkDisc(darkDisc),
          ring(ring),
          action(action) {}

    bool acceptsTap() const { return action != ConnectButtonAction::None; }
};

// While busy the button reads as connecting whatever the status: the tap
// may be looking up a profile before the controller moves. A disconnect
// that runs without a tap of this button reads "Disconnecting…".
ConnectButtonLook connectButtonLook(VpnState::Status status, bool busy);

// The protection pill of the home header.
struct StatusBadgeLook {
    QString label;
    QColor colour;

    StatusBadgeLook(QString label, QColor colour) : label(std::move(label)), colour(colour) {}
};

StatusBadgeLook statusBadgeLook(VpnState::Status status);

}  // namespace corvane
