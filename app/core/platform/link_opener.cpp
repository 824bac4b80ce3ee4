#include "core/platform/link_opener.h"

#include <QDesktopServices>

namespace corvane {
namespace {

class DesktopLinkOpener final : public LinkOpener {
public:
    bool canOpen(const QUrl &url) const override {
        // Qt asks the desktop only when opening; a valid URL with a scheme
        // is as much as can be known beforehand.
        return url.isValid() && !url.scheme().isEmpty();
    }
    bool open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

}  // namespace

bool isOpenableServiceLink(const QUrl &url) {
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme();  // QUrl keeps schemes in lower case
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http")) {
        return !url.host().isEmpty();
    }
    if (scheme == QLatin1String("tg")) {
        // tg://resolve?domain=..., tg://join?invite=...
        return !url.host().isEmpty() || !url.path().isEmpty();
    }
    return false;
}

bool openServiceLink(LinkOpener &opener, const QString &link) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!isOpenableServiceLink(url)) {
        return false;
    }
    return opener.open(url);
}

bool openTrustedLink(LinkOpener &opener, const QUrl &url) {
    return url.isValid() && opener.open(url);
}

const Provider<std::shared_ptr<LinkOpener>> linkOpenerProvider{
    QStringLiteral("linkOpenerProvider"),
    [](Ref) -> std::shared_ptr<LinkOpener> { return std::make_shared<DesktopLinkOpener>(); }};

}  // namespace corvane
