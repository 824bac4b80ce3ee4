#include "core/router/router.h"

#include <QVariantMap>

#include "core/router/route_table.h"

namespace corvane {
namespace {

QVariantMap pageMap(const RouteMatch &match) {
    QVariantMap page;
    page.insert(QStringLiteral("screen"), match.route->screen);
    page.insert(QStringLiteral("location"), match.location);
    page.insert(QStringLiteral("path"), match.path);
    page.insert(QStringLiteral("placement"), match.route->placement == RoutePlacement::Shell
                                                 ? QStringLiteral("shell")
                                                 : QStringLiteral("standalone"));
    page.insert(QStringLiteral("transition"), match.route->transition == RouteTransition::PlainFade
                                                  ? QStringLiteral("plain")
                                                  : QStringLiteral("eased"));
    page.insert(QStringLiteral("arguments"), match.arguments);
    return page;
}

QVariantMap notFoundPage(const QString &location) {
    QVariantMap page;
    page.insert(QStringLiteral("screen"), QStringLiteral("NotFoundScreen"));
    page.insert(QStringLiteral("location"), location);
    page.insert(QStringLiteral("path"), location);
    page.insert(QStringLiteral("placement"), QStringLiteral("standalone"));
    page.insert(QStringLiteral("transition"), QStringLiteral("plain"));
    page.insert(QStringLiteral("arguments"), QVariantMap());
    return page;
}

}  // namespace

Router::Router(const QString &startLocation, std::optional<bool> signedIn,
               std::optional<bool> onboarded, QObject *parent)
    : QObject(parent), m_signedIn(signedIn), m_onboarded(onboarded) {
    m_pages = pagesFor(resolve(initialLocation(startLocation)));
}

QString Router::location() const {
    if (m_pages.isEmpty()) {
        return QString();
    }
    return m_pages.last().toMap().value(QStringLiteral("location")).toString();
}

int Router::selectedTab() const {
    if (m_pages.isEmpty()) {
        return 0;
    }
    return selectedTabIndex(m_pages.last().toMap().value(QStringLiteral("path")).toString());
}

QString Router::resolve(const QString &location) const {
    return resolveLocation(location, m_signedIn, m_onboarded);
}

QVariantList Router::pagesFor(const QString &location) const {
    QVariantList pages;
    const std::vector<RouteMatch> matches = pagesForLocation(location);
    if (matches.empty()) {
        pages.append(notFoundPage(location));
        return pages;
    }
    for (const RouteMatch &match : matches) {
        pages.append(pageMap(match));
    }
    return pages;
}

QVariantList Router::rootPages() const {
    QVariantList root;
    QVariantList shellPages;
    QString shellTransition;
    auto closeShell = [&] {
        if (shellPages.isEmpty()) {
            return;
        }
        QVariantMap shell;
        shell.insert(QStringLiteral("key"), QStringLiteral("shell@%1").arg(root.size()));
        shell.insert(QStringLiteral("screen"), QStringLiteral("MainShell"));
        shell.insert(QStringLiteral("placement"), QStringLiteral("standalone"));
        shell.insert(QStringLiteral("transition"), shellTransition);
        shell.insert(QStringLiteral("location"),
                     shellPages.last().toMap().value(QStringLiteral("location")));
        shell.insert(QStringLiteral("arguments"), QVariantMap());
        shell.insert(QStringLiteral("pages"), shellPages);
        root.append(shell);
        shellPages.clear();
    };
    for (const QVariant &value : m_pages) {
        QVariantMap page = value.toMap();
        if (page.value(QStringLiteral("placement")).toString() == QLatin1String("shell")) {
            if (shellPages.isEmpty()) {
                shellTransition = page.value(QStringLiteral("transition")).toString();
            }
            page.insert(QStringLiteral("key"),
                        QStringLiteral("%1@%2")
                            .arg(page.value(QStringLiteral("location")).toString())
                            .arg(shellPages.size()));
            shellPages.append(page);
            continue;
        }
        closeShell();
        page.insert(QStringLiteral("key"),
                    QStringLiteral("%1@%2")
                        .arg(page.value(QStringLiteral("location")).toString())
                        .arg(root.size()));
        root.append(page);
    }
    closeShell();
    return root;
}

void Router::go(const QString &location) {
    m_pages = pagesFor(resolve(location));
    emit pagesChanged();
}

void Router::push(const QString &location) {
    const QString target = resolve(location);
    const std::vector<RouteMatch> matches = pagesForLocation(target);
    if (matches.empty()) {
        m_pages.append(notFoundPage(target));
    } else {
        // A child route pushed on its own brings its parent along only when
        // the parent is not already the page below.
        for (const RouteMatch &match : matches) {
            if (&match != &matches.back() && !m_pages.isEmpty() &&
                m_pages.last().toMap().value(QStringLiteral("path")).toString() == match.path) {
                continue;
            }
            m_pages.append(pageMap(match));
        }
    }
    emit pagesChanged();
}

void Router::pop() {
    if (m_pages.size() <= 1) {
        return;
    }
    m_pages.removeLast();
    emit pagesChanged();
}

}  // namespace corvane
