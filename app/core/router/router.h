#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>

namespace corvane {

// The application's navigation state: a stack of pages built from the route
// table. go() replaces the stack, push() adds a page, pop() removes the top
// one. Every target passes the redirect rule with the session and onboarding
// values the router was built with; a new router is built whenever either
// value changes, and starts again at its initial location.
//
// QML reads `pages`: a list of maps with "screen", "location", "placement"
// ("standalone" or "shell"), "transition" ("plain" or "eased") and
// "arguments". An unknown location shows the "NotFoundScreen" page.
class Router : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList pages READ pages NOTIFY pagesChanged)
    Q_PROPERTY(QString location READ location NOTIFY pagesChanged)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY pagesChanged)
    Q_PROPERTY(QVariantList rootPages READ rootPages NOTIFY pagesChanged)

public:
    Router(const QString &startLocation, std::optional<bool> signedIn,
           std::optional<bool> onboarded, QObject *parent = nullptr);

    QVariantList pages() const { return m_pages; }
    // The location of the top page.
    QString location() const;
    // Index of the selected tab of the main shell for the top page.
    int selectedTab() const;
    // The pages of the window's own stack: stand-alone pages as they are,
    // each run of shell pages folded into one "MainShell" page whose "pages"
    // are the shell's nested stack. Every page carries a "key" that stays the
    // same for the same page at the same depth.
    QVariantList rootPages() const;

    Q_INVOKABLE void go(const QString &location);
    Q_INVOKABLE void push(const QString &location);
    Q_INVOKABLE void pop();
    Q_INVOKABLE bool canPop() const { return m_pages.size() > 1; }

signals:
    void pagesChanged();

private:
    QVariantList pagesFor(const QString &location) const;
    QString resolve(const QString &location) const;

    std::optional<bool> m_signedIn;
    std::optional<bool> m_onboarded;
    QVariantList m_pages;
};

}  // namespace corvane
