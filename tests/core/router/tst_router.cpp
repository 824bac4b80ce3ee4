/*
 * Tests for the routing rules and for the Router page stack. The data-driven cases store each
 * loading value as an int, and tri() turns it into the optional<bool> that redirectLocation and
 * Router take. The rule tests call free functions directly: redirectLocation, initialLocation,
 * matchLocation, pagesForLocation, selectedTabIndex and shellTabs. The Router tests build a router
 * from a start location, the sign-in value and the onboarding value, in that order. They then
 * drive push, go, pop, back and pushForResult, and check the resulting pages, location, selected
 * tab and pagesChanged emissions.
 */
#include <QSignalSpy>
#include <QTest>

#include "core/router/route_table.h"
#include "core/router/router.h"
#include "fixtures/await_task.h"

using namespace corvane;

namespace {
// -1 nothing (loading or failed without a value), 0 false, 1 true.
std::optional<bool> tri(int value) {
    // Any negative code means no value. Only exactly 1 maps to true, so any other non-negative
    // code maps to false.
    if (value < 0) {
        return std::nullopt;
    }
    return value == 1;
}

QString topScreen(const Router &router) {
    // last() needs a non-empty stack; goPushPop shows that pop never removes the final page.
    return router.pages().last().screen;
}
}  // namespace

// Each test builds its own Router, so no state carries from one test to the next.
class RouterTest : public QObject {
    Q_OBJECT

private slots:
    // onboarded / signedIn: -1 no value (still loading, or the read failed),
    // 0 false, 1 true.
    void redirect_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("onboarded");
        QTest::addColumn<int>("signedIn");
        // redirectLocation returns nullopt when the location may stay. value_or in redirect()
        // turns that into this empty string.
        QTest::addColumn<QString>("expected");  // empty: stay

        // Not onboarded (or not known yet): everything leads to onboarding.
        QTest::newRow("home, new user") << "/home" << 0 << 0 << "/onboarding";
        // An unknown onboarding value counts as not onboarded, even when a session exists.
        QTest::newRow("home, onboarding loading") << "/home" << -1 << 1 << "/onboarding";
        QTest::newRow("home, nothing known yet") << "/home" << -1 << -1 << "/onboarding";
        QTest::newRow("signed in, not onboarded") << "/support/3" << 0 << 1 << "/onboarding";
        QTest::newRow("login, not onboarded") << "/auth/login" << 0 << 0 << "/onboarding";
        QTest::newRow("telegram code, onboarding failed")
            << "/auth/telegram-code?username=a" << -1 << 0 << "/onboarding";
        // The onboarding page itself never redirects while onboarding is not known to be done,
        // whatever the session value.
        QTest::newRow("onboarding stays") << "/onboarding" << 0 << 0 << "";
        QTest::newRow("onboarding stays while loading") << "/onboarding" << -1 << -1 << "";
        QTest::newRow("onboarding stays, signed in") << "/onboarding" << 0 << 1 << "";
        // The query string is ignored when deciding whether the page is the onboarding page.
        QTest::newRow("onboarding with a query stays") << "/onboarding?step=2" << 0 << 0 << "";

        // Onboarded, not signed in (or the session not known yet): sign-in.
        QTest::newRow("home, signed out") << "/home" << 1 << 0 << "/auth/login";
        QTest::newRow("home, session loading") << "/home" << 1 << -1 << "/auth/login";
        QTest::newRow("calculator, signed out") << "/calculator" << 1 << 0 << "/auth/login";
        QTest::newRow("ticket, session failed") << "/support/3" << 1 << -1 << "/auth/login";
        QTest::newRow("login stays") << "/auth/login" << 1 << 0 << "";
        QTest::newRow("telegram code stays") << "/auth/telegram-code?username=a" << 1 << -1 << "";
        QTest::newRow("email code stays") << "/auth/email-code?email=a%40b" << 1 << 0 << "";
        // Once onboarding is done, revisiting it is allowed, even signed out, rather than being
        // sent to sign-in.
        QTest::newRow("onboarding again, signed out") << "/onboarding" << 1 << 0 << "";

        // Onboarded and signed in: the sign-in pages lead home.
        QTest::newRow("home stays") << "/home" << 1 << 1 << "";
        QTest::newRow("ticket stays") << "/support/3" << 1 << 1 << "";
        QTest::newRow("calculator stays") << "/calculator" << 1 << 1 << "";
        QTest::newRow("onboarding again, signed in") << "/onboarding" << 1 << 1 << "";
        // Only the sign-in pages send a signed-in user home; every other page stays.
        QTest::newRow("login leads home") << "/auth/login" << 1 << 1 << "/home";
        QTest::newRow("telegram code leads home")
            << "/auth/telegram-code?username=a" << 1 << 1 << "/home";
    }

    void redirect() {
        QFETCH(QString, location);
        QFETCH(int, onboarded);
        QFETCH(int, signedIn);
        QFETCH(QString, expected);
        // Mind the argument order: signedIn goes before onboarded, the reverse of the column
        // order.
        QCOMPARE(redirectLocation(location, tri(signedIn), tri(onboarded)).value_or(QString()),
                 expected);
    }

    void initialLocationRule() {
        // The root and the empty location both become /home; any other location is returned
        // unchanged.
        QCOMPARE(initialLocation("/"), QStringLiteral("/home"));
        QCOMPARE(initialLocation(""), QStringLiteral("/home"));
        QCOMPARE(initialLocation("/calculator"), QStringLiteral("/calculator"));
    }

    void matching_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QVariantMap>("arguments");
        // /support/new must resolve to its own screen rather than to the thread route with "new"
        // as the id.
        QTest::newRow("support new wins over id") << "/support/new"
                                                  << "SupportNewScreen" << QVariantMap{};
        QTest::newRow("support id") << "/support/42"
                                    << "SupportThreadScreen" << QVariantMap{{"id", 42}};
        // A non-numeric id still matches the thread route, with id 0, instead of failing to match.
        QTest::newRow("support id not a number") << "/support/abc"
                                                 << "SupportThreadScreen" << QVariantMap{{"id", 0}};
        // This route always carries a username argument, empty when the query lacks it. Compare
        // /keys/add, which gives an empty map.
        QTest::newRow("telegram without user")
            << "/auth/telegram-code"
            << "TelegramCodeScreen" << QVariantMap{{"username", ""}};
        // Query values are percent-decoded and '+' becomes a space: "ivan%5Fp+x" gives "ivan_p x".
        QTest::newRow("telegram user decoded")
            << "/auth/telegram-code?username=ivan%5Fp+x"
            << "TelegramCodeScreen" << QVariantMap{{"username", "ivan_p x"}};
        QTest::newRow("email") << "/auth/email-code?email=a%40b.example"
                               << "EmailCodeScreen" << QVariantMap{{"email", "a@b.example"}};
        QTest::newRow("add key without link") << "/keys/add"
                                              << "AddKeyScreen" << QVariantMap{};
        // A parameter that is present but empty still appears in the map, unlike an absent one.
        QTest::newRow("add key with empty link") << "/keys/add?uri="
                                                 << "AddKeyScreen" << QVariantMap{{"uri", ""}};
        QTest::newRow("add key link") << "/keys/add?uri=vless%3A%2F%2Fx%40h%3A1"
                                      << "AddKeyScreen" << QVariantMap{{"uri", "vless://x@h:1"}};
        QTest::newRow("home") << "/home"
                              << "HomeScreen" << QVariantMap{};
    }

    void matching() {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        QFETCH(QVariantMap, arguments);
        // The match holds a pointer to the route entry plus the arguments parsed from the path and
        // query.
        const auto match = matchLocation(location);
        QVERIFY(match.has_value());
        QCOMPARE(match->route->screen, screen);
        QCOMPARE(match->arguments, arguments);
    }

    void unknownAndRoot() {
        // The root has no route of its own; initialLocation handles it. A path with more segments
        // than a route defines does not match.
        QVERIFY(!matchLocation("/").has_value());
        QVERIFY(!matchLocation("/nowhere").has_value());
        QVERIFY(!matchLocation("/support/1/2").has_value());
    }

    void childRoutesStackOnParent() {
        // For a child location, the parent route's page comes first, then the child on top.
        const auto pages = pagesForLocation("/keys/scan");
        QCOMPARE(pages.size(), size_t(2));
        QCOMPARE(pages[0].route->screen, QStringLiteral("KeysListScreen"));
        QCOMPARE(pages[1].route->screen, QStringLiteral("QrScanScreen"));
    }

    void selectedTab_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("tab");
        QTest::newRow("home") << "/home" << 0;
        QTest::newRow("regions") << "/regions" << 1;
        // Both /keys children select tab 2 through the /keys tab path.
        QTest::newRow("keys add") << "/keys/add" << 2;
        QTest::newRow("keys scan") << "/keys/scan" << 2;
        QTest::newRow("profile") << "/profile" << 3;
        QTest::newRow("news") << "/news" << -1;
        QTest::newRow("support") << "/support" << -1;
        QTest::newRow("plans") << "/plans" << -1;
        // A tab's path as the start of another word is not that tab.
        QTest::newRow("homework") << "/homework" << -1;
    }

    void selectedTab() {
        QFETCH(QString, path);
        QFETCH(int, tab);
        QCOMPARE(selectedTabIndex(path), tab);
    }

    void tabs() {
        const auto &tabs = shellTabs();
        // The four tabs line up with the indexes 0..3 that selectedTabIndex returns.
        QCOMPARE(tabs.size(), size_t(4));
        QCOMPARE(QString::fromUtf8(tabs[1].label), QStringLiteral("Regions"));
        QCOMPARE(tabs[2].path, QStringLiteral("/keys"));
        QCOMPARE(QString::fromUtf8(tabs[3].label), QStringLiteral("Profile"));
    }

    // A fresh start: each arriving value builds a new router that starts at
    // the initial location again.
    void freshStartSequence() {
        QCOMPARE(Router("/", tri(-1), tri(-1)).location(), QStringLiteral("/onboarding"));
        QCOMPARE(Router("/", tri(-1), tri(1)).location(), QStringLiteral("/auth/login"));
        QCOMPARE(Router("/", tri(1), tri(1)).location(), QStringLiteral("/home"));
        QCOMPARE(Router("/", tri(0), tri(1)).location(), QStringLiteral("/auth/login"));
        QCOMPARE(Router("/calculator", tri(0), tri(1)).location(), QStringLiteral("/auth/login"));
        QCOMPARE(Router("/calculator", tri(1), tri(1)).location(), QStringLiteral("/calculator"));
    }

    void goPushPop() {
        // Trace: "/" resolves to /home, one page. push adds one page, and the tab stays 0 because
        // it was pushed from home. go replaces the stack with parent plus child, two pages, tab 2.
        // The first pop leaves KeysList; the second does nothing. That makes three pagesChanged
        // emissions, because the no-op pop emits nothing.
        Router router("/", tri(1), tri(1));
        QSignalSpy changed(&router, &Router::pagesChanged);
        router.push("/support/7");
        QCOMPARE(router.pages().size(), 2);
        QCOMPARE(topScreen(router), QStringLiteral("SupportThreadScreen"));
        QCOMPARE(router.selectedTab(), 0);
        router.go("/keys/add?uri=x");
        QCOMPARE(router.pages().size(), 2);
        QCOMPARE(router.selectedTab(), 2);
        router.pop();
        QCOMPARE(topScreen(router), QStringLiteral("KeysListScreen"));
        router.pop();  // never empties the stack
        QCOMPARE(router.pages().size(), 1);
        QCOMPARE(changed.count(), 3);
    }

    // A child pushed from its sibling comes alone; only go() puts the parent
    // below it.
    void pushAddsOnlyTheTarget() {
        // Trace from /keys (1 page): push add gives 2, and push scan gives 3 with no parent
        // inserted. go to scan rebuilds the stack as KeysList plus scan, 2 pages.
        Router router("/keys", tri(1), tri(1));
        router.push("/keys/add");
        QCOMPARE(router.pages().size(), 2);
        router.push("/keys/scan");
        QCOMPARE(router.pages().size(), 3);
        QCOMPARE(router.pages().at(1).screen, QStringLiteral("AddKeyScreen"));
        QCOMPARE(topScreen(router), QStringLiteral("QrScanScreen"));
        router.go("/keys/scan");
        QCOMPARE(router.pages().size(), 2);
        QCOMPARE(router.pages().first().screen, QStringLiteral("KeysListScreen"));
    }

    void pushForResultGetsThePoppedValue() {
        Router router("/keys", tri(1), tri(1));
        // The task resolves only when this page leaves the stack.
        auto task = router.pushForResult("/keys/scan");
        QCOMPARE(topScreen(router), QStringLiteral("QrScanScreen"));
        router.pop(QStringLiteral("vless://scanned"));
        // test::await runs until the task finishes and returns its result.
        const auto result = test::await(std::move(task));
        QVERIFY(result.has_value());
        QCOMPARE(result->toString(), QStringLiteral("vless://scanned"));
        QCOMPARE(topScreen(router), QStringLiteral("KeysListScreen"));
    }

    // Every other way the page leaves answers "nothing", and a page above it
    // popping with a value is not its answer.
    void pushForResultClosedOtherwise_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("back without a value") << "pop";
        QTest::newRow("go elsewhere") << "go";
        QTest::newRow("a page above pops with a value") << "above";
        QTest::newRow("the router is replaced") << "destroyed";
    }

    void pushForResultClosedOtherwise() {
        QFETCH(QString, how);
        // The router is held in a unique_ptr so the "destroyed" case can reset it while the task
        // is pending.
        auto router = std::make_unique<Router>("/keys", tri(1), tri(1));
        auto task = router->pushForResult("/keys/add");
        if (how == "pop") {
            router->pop();
        } else if (how == "go") {
            router->go("/home");
        } else if (how == "above") {
            // The scan page's valued pop answers only the scan page, leaving add on top. Popping
            // add with no value then resolves its task empty.
            router->push("/keys/scan");
            router->pop(QStringLiteral("not for add"));
            QCOMPARE(topScreen(*router), QStringLiteral("AddKeyScreen"));
            router->pop();
        } else {
            router.reset();
        }
        const auto result = test::await(std::move(task));
        QVERIFY(!result.has_value());
    }

    void backPopsOrGoesHome() {
        Router router("/", tri(1), tri(1));
        // A location reached by go with no parent route gives a single-page stack.
        router.go("/plans");
        QCOMPARE(router.pages().size(), 1);
        router.back();  // nothing below: home
        QCOMPARE(router.location(), QStringLiteral("/home"));
        // After a push, back pops to the page below rather than going home.
        router.push("/news");
        router.back();
        QCOMPARE(router.location(), QStringLiteral("/home"));
        QCOMPARE(router.pages().size(), 1);
    }

    void signedInUserSentHomeFromAuth() {
        Router router("/", tri(1), tri(1));
        // Both go and push apply the redirect, so neither can reach a sign-in page while signed
        // in.
        router.go("/auth/login");
        QCOMPARE(router.location(), QStringLiteral("/home"));
        router.push("/auth/register");
        QCOMPARE(router.location(), QStringLiteral("/home"));
    }

    // A page outside the tabs keeps the tab it was pushed from selected;
    // reached by go, it belongs to no tab.
    void selectedTabOfPushedPages_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("pushes");
        QTest::addColumn<int>("tab");
        QTest::newRow("plans from profile") << "/profile" << QStringList{"/plans"} << 3;
        QTest::newRow("news from home") << "/home" << QStringList{"/news"} << 0;
        QTest::newRow("two deep from regions")
            << "/regions" << QStringList{"/diagnostics", "/speed-test"} << 1;
        // A pushed page that belongs to a tab selects that tab (2), not the tab it was pushed from
        // (3).
        QTest::newRow("key screen from profile") << "/profile" << QStringList{"/keys/add"} << 2;
        QTest::newRow("news by go") << "/news" << QStringList{} << -1;
        // The start page, reached by go, has no tab, and a push from it keeps -1.
        QTest::newRow("support thread by go") << "/support/3" << QStringList{"/promo"} << -1;
    }

    void selectedTabOfPushedPages() {
        QFETCH(QString, start);
        QFETCH(QStringList, pushes);
        QFETCH(int, tab);
        Router router(start, tri(1), tri(1));
        for (const QString &location : pushes) {
            router.push(location);
        }
        QCOMPARE(router.selectedTab(), tab);
    }

    void unknownLocationShowsNotFound() {
        Router router("/", tri(1), tri(1));
        router.go("/nowhere");
        // An unmatched location still yields a page, NotFoundScreen, instead of an empty stack.
        QCOMPARE(topScreen(router), QStringLiteral("NotFoundScreen"));
    }
};

QTEST_GUILESS_MAIN(RouterTest)
#include "tst_router.moc"
