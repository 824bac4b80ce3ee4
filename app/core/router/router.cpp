#include "core/router/router.h"

#include "core/router/route_table.h"

namespace corvane {

Router::Router(const QString &startLocation, std::optional<bool> signedIn,
               std::optional<bool> onboarded, QObject *parent)
    : QObject(parent), m_signedIn(signedIn), m_onboarded(onboarded) {
    m_pages = pagesFor(resolve(initialLocation(startLocation)));
}

Router::Router(QObject *parent) : QObject(parent), m_waiting(true) {
    m_pages.append(RoutePage::start());
}

Router *Router::waiting(QObject *parent) {
    return new Router(parent);
}

QString Router::location() const {
    return m_pages.isEmpty() ? QString() : m_pages.last().location;
}

int Router::selectedTab() const {
    return m_pages.isEmpty() ? 0 : selectedTabIndex(m_pages.last().path);
}

QString Router::resolve(const QString &location) const {
    return resolveLocation(location, m_signedIn, m_onboarded);
}

QList<RoutePage> Router::pagesFor(const QString &location) const {
    QList<RoutePage> pages;
    const std::vector<RouteMatch> matches = pagesForLocation(location);
    if (matches.empty()) {
        pages.append(RoutePage::notFound(location));
        return pages;
    }
    for (const RouteMatch &match : matches) {
        pages.append(RoutePage::forMatch(match));
    }
    return pages;
}

QVariantList Router::rootPages() const {
    QVariantList root;
    QVariantList shellPages;
    const auto closeShell = [&] {
        if (shellPages.isEmpty()) {
            return;
        }
        RoutePage shell = RoutePage::shell(shellPages);
        shell.key = QStringLiteral("shell@%1").arg(root.size());
        root.append(QVariant::fromValue(shell));
        shellPages.clear();
    };
    for (RoutePage page : m_pages) {
        if (page.isShell()) {
            if (page.key.isEmpty()) {
                page.key = QStringLiteral("%1@%2").arg(page.location).arg(shellPages.size());
            }
            shellPages.append(QVariant::fromValue(page));
            continue;
        }
        closeShell();
        if (page.key.isEmpty()) {
            page.key = QStringLiteral("%1@%2").arg(page.location).arg(root.size());
        }
        root.append(QVariant::fromValue(page));
    }
    closeShell();
    return root;
}

void Router::go(const QString &location) {
    if (m_waiting) {
        return;
    }
    m_pages = pagesFor(resolve(location));
    emit pagesChanged();
}

void Router::push(const QString &location) {
    if (m_waiting) {
        return;
    }
    const QString target = resolve(location);
    const std::vector<RouteMatch> matches = pagesForLocation(target);
    if (matches.empty()) {
        m_pages.append(RoutePage::notFound(target));
    } else {
        // A child route pushed on its own brings its parent along only when
        // the parent is not already the page below.
        for (const RouteMatch &match : matches) {
            if (&match != &matches.back() && !m_pages.isEmpty() &&
                m_pages.last().path == match.path) {
                continue;
            }
            m_pages.append(RoutePage::forMatch(match));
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
