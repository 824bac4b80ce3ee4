/*
 * Keeps the navigation stack as a list of RoutePage values. go() rebuilds the stack from a
 * resolved location, push() appends only the last page of one, and pop() removes the top page.
 * Every page takes a serial from m_nextSerial, and each pushForResult() waiter remembers its
 * page's serial. After go() or pop(), settleResults() answers every waiter whose serial is no
 * longer on the stack. rootPages() turns the stack into the page list QML shows, folding runs of
 * shell pages into one shell page.
 */
#include "core/router/router.h"

#include <QPointer>
#include <algorithm>

#include "core/async/one_shot.h"
#include "core/router/route_table.h"

namespace corvane {

// The waiter of one pushForResult(): the serial of the page it pushed and
// the answer it awaits (the value the page was popped with, or none).
struct Router::PendingResult {
    quint64 serial = 0;
    OneShot<QVariant> result;

    void settle(std::optional<QVariant> value) {
        if (value) {
            result.resolve(std::move(*value));
        } else {
            result.resolveNone();
        }
    }
};

Router::Router(const QString &startLocation, std::optional<bool> signedIn,
               std::optional<bool> onboarded, QObject *parent)
    : QObject(parent), m_signedIn(signedIn), m_onboarded(onboarded) {
    // The start location passes the redirect rule first, so the first stack already reflects the
    // session and onboarding values.
    m_pages = pagesFor(resolve(initialLocation(startLocation)));
}

Router::Router(QObject *parent) : QObject(parent), m_waiting(true) {
    // The waiting router's stack is only the start page, and m_waiting makes go(), push() and
    // pushForResult() do nothing.
    m_pages.append(RoutePage::start());
}

Router::~Router() {
    // The stack goes with the router: nobody pops with a value any more.
    for (const auto &pending : m_pending) {
        // Waiters still pending when the router goes are resolved with nothing.
        pending->settle(std::nullopt);
    }
}

Router *Router::waiting(QObject *parent) {
    return new Router(parent);
}

QString Router::location() const {
    return m_pages.isEmpty() ? QString() : m_pages.last().location;
}

int Router::selectedTab() const {
    // A page outside the tabs (news, plans, ...) keeps the tab it was pushed
    // from: the tab bar still says where the user is and where back leads.
    for (auto page = m_pages.crbegin(); page != m_pages.crend(); ++page) {
        // Walks from the top page down: for a stack of a tab path with a non-tab page above it,
        // the non-tab page gives -1 and the loop returns the tab below.
        const int tab = selectedTabIndex(page->path);
        if (tab >= 0) {
            return tab;
        }
    }
    return -1;
}

QString Router::resolve(const QString &location) const {
    return resolveLocation(location, m_signedIn, m_onboarded);
}

RoutePage Router::pageFor(const RouteMatch &match) {
    RoutePage page = RoutePage::forMatch(match);
    // Serials only grow within one router, so settleResults() can tell pages apart even when they
    // share a location.
    page.serial = m_nextSerial++;
    return page;
}

QList<RoutePage> Router::pagesFor(const QString &location) {
    QList<RoutePage> pages;
    const std::vector<RouteMatch> matches = pagesForLocation(location);
    // An unknown location still yields one page, so callers may take constLast().
    if (matches.empty()) {
        RoutePage page = RoutePage::notFound(location);
        page.serial = m_nextSerial++;
        pages.append(page);
        return pages;
    }
    for (const RouteMatch &match : matches) {
        pages.append(pageFor(match));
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
        // Keys for a stack [A stand-alone, B shell, C shell, D stand-alone]: "A@0", then "shell@1"
        // holding "B@0" and "C@1", then "D@2".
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
    // Serial 0 and an invalid value match no waiter, so every waiter whose page was replaced gets
    // nothing.
    settleResults(0, QVariant());
    emit pagesChanged();
}

void Router::push(const QString &location) {
    if (m_waiting) {
        return;
    }
    // Only the target: its parent, if any, comes below it only with go().
    m_pages.append(pagesFor(resolve(location)).constLast());
    emit pagesChanged();
}

QCoro::Task<std::optional<QVariant>> Router::pushForResult(QString location) {
    if (m_waiting) {
        co_return std::nullopt;
    }
    auto pending = std::make_shared<PendingResult>();
    push(location);
    // Read after push(), which on a non-waiting router always appends one page.
    pending->serial = m_pages.constLast().serial;
    m_pending.push_back(pending);
    // The router may be gone when this resumes; the awaiter holds the answer.
    co_return co_await pending->result.wait();
}

void Router::pop(const QVariant &result) {
    // A one-page stack is left untouched, so nothing is settled.
    if (m_pages.size() <= 1) {
        return;
    }
    const quint64 popped = m_pages.constLast().serial;
    m_pages.removeLast();
    // Settles after removing the page, so the popped page already counts as gone.
    settleResults(popped, result);
    emit pagesChanged();
}

void Router::back() {
    if (canPop()) {
        pop();
    } else {
        go(QStringLiteral("/home"));
    }
}

void Router::settleResults(quint64 poppedSerial, const QVariant &result) {
    const auto gone = [this](const std::shared_ptr<PendingResult> &pending) {
        return std::none_of(m_pages.cbegin(), m_pages.cend(),
                            [&](const RoutePage &page) { return page.serial == pending->serial; });
    };
    std::vector<std::shared_ptr<PendingResult>> kept;
    for (const auto &pending : m_pending) {
        if (!gone(pending)) {
            kept.push_back(pending);
        } else if (pending->serial == poppedSerial && result.isValid()) {
            pending->settle(result);
        } else {
            pending->settle(std::nullopt);
        }
    }
    m_pending = std::move(kept);
}

}  // namespace corvane
