#include <QSignalSpy>
#include <QTest>

#include "core/router/route_table.h"
#include "core/router/router.h"

using namespace corvane;

namespace {
// -1 nothing (loading or failed without a value), 0 false, 1 true.
std::optional<bool> tri(int value) {
    if (value < 0) {
        return std::nullopt;
    }
    return value == 1;
}

QString topScreen(const Router &router) {
    return router.pages().last().toMap().value("screen").toString();
}
}  // namespace

class RouterTest : public QObject {
    Q_OBJECT

private slots:
    void redirect_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("onboarded");
        QTest::addColumn<int>("signedIn");
        QTest::addColumn<QString>("expected");  // empty: no change

        const QStringList locations = {"/home",       "/onboarding",
                                       "/auth/login", "/auth/telegram-code?username=a",
                                       "/calculator", "/support/3"};
        for (const QString &location : locations) {
            for (int onboarded : {-1, 0, 1}) {
                for (int signedIn : {-1, 0, 1}) {
                    QString expected;
                    const bool isOnboarded = onboarded == 1;
                    const bool isSignedIn = signedIn == 1;
                    if (!isOnboarded) {
                        expected = location == "/onboarding" ? QString() : "/onboarding";
                    } else if (!isSignedIn) {
                        expected = location.startsWith("/auth") || location == "/onboarding"
                                       ? QString()
                                       : "/auth/login";
                    } else {
                        expected = location.startsWith("/auth") ? "/home" : QString();
                    }
                    QTest::addRow("%s onboarded=%d signedIn=%d", qPrintable(location), onboarded,
                                  signedIn)
                        << location << onboarded << signedIn << expected;
                }
            }
        }
    }

    void redirect() {
        QFETCH(QString, location);
        QFETCH(int, onboarded);
        QFETCH(int, signedIn);
        QFETCH(QString, expected);
        QCOMPARE(redirectLocation(location, tri(signedIn), tri(onboarded)).value_or(QString()),
                 expected);
    }

    void initialLocationRule() {
        QCOMPARE(initialLocation("/"), QStringLiteral("/home"));
        QCOMPARE(initialLocation(""), QStringLiteral("/home"));
        QCOMPARE(initialLocation("/calculator"), QStringLiteral("/calculator"));
    }

    void matching_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::newRow("support new wins over id") << "/support/new"
                                                  << "SupportNewScreen" << QVariantMap{};
        QTest::newRow("support id") << "/support/42"
                                    << "SupportThreadScreen" << QVariantMap{{"id", 42}};
        QTest::newRow("support id not a number") << "/support/abc"
                                                 << "SupportThreadScreen" << QVariantMap{{"id", 0}};
        QTest::newRow("telegram without user")
            << "/auth/telegram-code"
            << "TelegramCodeScreen" << QVariantMap{{"username", ""}};
        QTest::newRow("telegram user decoded")
            << "/auth/telegram-code?username=ivan%5Fp+x"
            << "TelegramCodeScreen" << QVariantMap{{"username", "ivan_p x"}};
        QTest::newRow("email") << "/auth/email-code?email=a%40b.example"
                               << "EmailCodeScreen" << QVariantMap{{"email", "a@b.example"}};
        QTest::newRow("add key without link") << "/keys/add"
                                              << "AddKeyScreen" << QVariantMap{};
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
        const auto match = matchLocation(location);
        QVERIFY(match.has_value());
        QCOMPARE(match->route->screen, screen);
        QCOMPARE(match->arguments, arguments);
    }

    void unknownAndRoot() {
        QVERIFY(!matchLocation("/").has_value());
        QVERIFY(!matchLocation("/nowhere").has_value());
        QVERIFY(!matchLocation("/support/1/2").has_value());
    }

    void childRoutesStackOnParent() {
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
        QTest::newRow("keys add") << "/keys/add" << 2;
        QTest::newRow("keys scan") << "/keys/scan" << 2;
        QTest::newRow("profile") << "/profile" << 3;
        QTest::newRow("news") << "/news" << 0;
        QTest::newRow("support") << "/support" << 0;
        QTest::newRow("plans") << "/plans" << 0;
    }

    void selectedTab() {
        QFETCH(QString, path);
        QFETCH(int, tab);
        QCOMPARE(selectedTabIndex(path), tab);
    }

    void tabs() {
        const auto &tabs = shellTabs();
        QCOMPARE(tabs.size(), size_t(4));
        QCOMPARE(tabs[1].russianLabel, QStringLiteral("Регионы"));
        QCOMPARE(tabs[2].path, QStringLiteral("/keys"));
        QCOMPARE(tabs[3].englishLabel, QStringLiteral("Profile"));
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

    void pushChildOverParentAddsOnlyChild() {
        Router router("/keys", tri(1), tri(1));
        router.push("/keys/add");
        QCOMPARE(router.pages().size(), 2);
        router.push("/keys/scan");
        QCOMPARE(router.pages().size(), 4);  // scan's parent is not below it
    }

    void signedInUserSentHomeFromAuth() {
        Router router("/", tri(1), tri(1));
        router.go("/auth/login");
        QCOMPARE(router.location(), QStringLiteral("/home"));
        router.push("/auth/register");
        QCOMPARE(router.location(), QStringLiteral("/home"));
    }

    void unknownLocationShowsNotFound() {
        Router router("/", tri(1), tri(1));
        router.go("/nowhere");
        QCOMPARE(topScreen(router), QStringLiteral("NotFoundScreen"));
    }
};

QTEST_GUILESS_MAIN(RouterTest)
#include "tst_router.moc"
