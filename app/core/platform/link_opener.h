#pragma once

#include <QString>
#include <QUrl>
#include <memory>

#include "core/container/provider_container.h"

namespace corvane {

// Opens URLs and deep links with the desktop's handlers. Tests override
// linkOpenerProvider with a recording fake (tests/fixtures/platform_fakes.h).
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Whether the desktop has a handler for the URL's scheme.
    virtual bool canOpen(const QUrl &url) const = 0;
    // False when no handler took it.
    virtual bool open(const QUrl &url) = 0;
};

// Whether a link that came from the service (news, a banner, a binding deep
// link, an update download) may be opened: only https, http and tg, each
// with something to open. Anything else (file, javascript, smb, data, a
// custom scheme) could run or reach something on this machine.
bool isOpenableServiceLink(const QUrl &url);

// Opens a link that came from the service when isOpenableServiceLink allows
// it; a refused link is not opened and gives false, without any prompt.
bool openServiceLink(LinkOpener &opener, const QString &link);

// Opens a fixed link of the build (the site, the bot, a settings page of the
// system): these are ours, so they take the desktop's handler as they are.
bool openTrustedLink(LinkOpener &opener, const QUrl &url);

// The application's link opener (QDesktopServices).
extern const Provider<std::shared_ptr<LinkOpener>> linkOpenerProvider;

}  // namespace corvane
