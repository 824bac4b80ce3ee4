#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

#include "core/router/route_page.h"

namespace corvane {

// The application's navigation state: a stack of pages built from the route
// table. go() replaces the stack, push() adds a page, pop() removes the top
// one. Every target passes the redirect rule with the session and onboarding
// values the router was built with; a new router is built whenever either
// value changes, and starts again at its initial location.
//
// Until both values are known the router is a waiting one: it shows only the
// neutral start page (no route of its own) and ignores navigation, so that a
// returning user never sees onboarding flash by while the store answers.
//
// QML reads `rootPages` (RoutePage values); an unknown location shows the
// not-found page.
//
// push() stacks only the target page: a child route ("/keys/scan") pushed
// from its sibling does not bring its parent again; the parent comes below
// it only with go(). pushForResult() awaits the value the page is popped
// with (pop(result)); it gives nothing when the page leaves otherwise (back
// without a value, go, a new router).
class Router : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString location READ location NOTIFY pagesChanged)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY pagesChanged)
    Q_PROPERTY(QVariantList rootPages READ rootPages NOTIFY pagesChanged)
    Q_PROPERTY(int depth READ depth NOTIFY pagesChanged)
    Q_PROPERTY(bool waiting READ isWaiting CONSTANT)

public:
    Router(const QString &startLocation, std::optional<bool> signedIn,
           std::optional<bool> onboarded, QObject *parent = nullptr);
    // A router that waits for the session and onboarding values.
    static Router *waiting(QObject *parent = nullptr);

    const QList<RoutePage> &pages() const { return m_pages; }
    int depth() const { return static_cast<int>(m_pages.size()); }
    // The location of the top page; empty while waiting.
    QString location() const;
    // Index of the selected tab of the main shell: the tab of the topmost
    // page that belongs to one, so a page pushed from a tab keeps that tab
    // selected; -1 when no page of the stack belongs to a tab.
    int selectedTab() const;
    bool isWaiting() const { return m_waiting; }
    // The pages of the window's own stack: stand-alone pages as they are,
    // each run of shell pages folded into one tab-shell page whose `pages`
    // are the shell's nested stack. Every page carries a key that stays the
    // same for the same page at the same depth.
    QVariantList rootPages() const;

    ~Router() override;

    Q_INVOKABLE void go(const QString &location);
    Q_INVOKABLE void push(const QString &location);
    // Pushes the location and completes with the value its page is popped
    // with, or nothing.
    QCoro::Task<std::optional<QVariant>> pushForResult(QString location);
    // Removes the top page; a valid result goes to the pushForResult() that
    // pushed it. The last page is never removed.
    Q_INVOKABLE void pop(const QVariant &result = QVariant());
    Q_INVOKABLE bool canPop() const { return m_pages.size() > 1; }
    // The back arrow of every screen: pop when there is a page below,
    // otherwise go to "/home" (so a page reached by go can always be left).
    Q_INVOKABLE void back();

    // One pushForResult() waiting for its page (router.cpp).
    struct PendingResult;

signals:
    void pagesChanged();

private:
    Router(QObject *parent);
    QList<RoutePage> pagesFor(const QString &location);
    RoutePage pageFor(const RouteMatch &match);
    QString resolve(const QString &location) const;
    // Hands every waiter whose page is no longer on the stack its answer.
    void settleResults(quint64 poppedSerial, const QVariant &result);

    std::optional<bool> m_signedIn;
    std::optional<bool> m_onboarded;
    bool m_waiting = false;
    QList<RoutePage> m_pages;
    quint64 m_nextSerial = 1;
    std::vector<std::shared_ptr<PendingResult>> m_pending;
};

}  // namespace corvane
