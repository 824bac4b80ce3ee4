/*
 * Tests routerProvider inside a ProviderContainer. The sign-in and onboarding providers are
 * replaced with coroutines that wait on Gate objects, so each test decides when each value arrives
 * or fails. init wires fresh gates, overrides both providers, then subscribes to routerProvider
 * and records every router the container hands out. A router still waiting for its values is
 * recorded as "(start)". freshStart shows the listener fires once at subscription, before any gate
 * opens. Tests then open gates and invalidate providers, and check the router's location, page
 * stack and selected tab, using QTRY_* because values arrive through the event loop.
 */
#include <QCoro/QCoroSignal>
#include <QSignalSpy>
#include <QTest>

#include "core/container/provider_container.h"
#include "core/providers/onboarding_provider.h"
#include "core/router/router.h"
#include "core/router/router_provider.h"
#include "features/auth/providers/auth_providers.h"

using namespace corvane;

namespace {

// A value the test hands out when it decides to: the providers under test
// stay loading until then.
class Gate : public QObject {
    Q_OBJECT
public:
    // Setting m_open before emitting lets a wait() that starts later return without suspending. A
    // waiter already suspended resumes on the signal.
    void open(bool value) {
        m_value = value;
        m_failure = false;
        m_open = true;
        emit opened();
    }
    // A failed gate makes every later wait() throw until open() clears m_failure.
    void fail() {
        m_failure = true;
        m_open = true;
        emit opened();
    }
    void close() { m_open = false; }

    // Once a gate is open, repeated calls return the same value or failure. That lets an
    // invalidated provider rerun and get the gate's current answer.
    QCoro::Task<bool> wait() {
        if (!m_open) {
            co_await qCoro(this, &Gate::opened);
        }
        if (m_failure) {
            // The throw makes the provider end in an error state, which is how the tests produce a
            // failed read.
            throw StateError("store unavailable");
        }
        co_return m_value;
    }

signals:
    void opened();

private:
    bool m_open = false;
    bool m_value = false;
    bool m_failure = false;
};

// The override functions below take no captures, so these pointers hand them the current test's
// gates; init resets them for each test.
Gate *g_session = nullptr;
Gate *g_onboarding = nullptr;

// The Ref argument is unused; the value comes only from the gate.
QCoro::Task<bool> sessionValue(Ref) {
    co_return co_await g_session->wait();
}

QCoro::Task<bool> onboardingValue(Ref) {
    co_return co_await g_onboarding->wait();
}

}  // namespace

class RouterProviderTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Gate> m_session;
    std::unique_ptr<Gate> m_onboarding;
    std::unique_ptr<ProviderContainer> m_container;
    Subscription m_subscription;
    // The location of every router built, in order; "(start)" for a router
    // that waits for both values.
    QStringList m_locations;

    // The router is read again on each call because the container builds a new router as the
    // inputs change.
    QString currentLocation() { return m_container->read(routerProvider)->location(); }

private slots:
    void init() {
        m_session = std::make_unique<Gate>();
        m_onboarding = std::make_unique<Gate>();
        g_session = m_session.get();
        g_onboarding = m_onboarding.get();
        m_container = std::make_unique<ProviderContainer>();
        // Both overrides are installed before listen, so the first router already depends on the
        // gated values.
        m_container->overrideProvider(authStateProvider, &sessionValue);
        m_container->overrideProvider(onboardingDoneProvider, &onboardingValue);
        m_locations.clear();
        m_subscription = m_container->listen(
            routerProvider,
            [this](const std::shared_ptr<Router> &router) {
                m_locations.append(router->isWaiting() ? QStringLiteral("(start)")
                                                       : router->location());
            },
            true);
    }

    void cleanup() {
        // The subscription is cancelled before the container it points into is destroyed.
        m_subscription.cancel();
        m_container.reset();
    }

    void freshStart_data() {
        QTest::addColumn<int>("onboarded");  // 1 true, 0 false, -1 failed
        QTest::addColumn<int>("signedIn");
        QTest::addColumn<QStringList>("expected");
        // Nothing of a route shows until both values are known: a returning
        // user never sees onboarding or the sign-in page flash by.
        QTest::newRow("returning user") << 1 << 1 << QStringList{"(start)", "(start)", "/home"};
        QTest::newRow("signed out") << 1 << 0 << QStringList{"(start)", "(start)", "/auth/login"};
        QTest::newRow("new user with a session")
            << 0 << 1 << QStringList{"(start)", "(start)", "/onboarding"};
        QTest::newRow("onboarding read failed")
            << -1 << 1 << QStringList{"(start)", "(start)", "/onboarding"};
        QTest::newRow("session read failed")
            << 1 << -1 << QStringList{"(start)", "(start)", "/auth/login"};
    }

    void freshStart() {
        QFETCH(int, onboarded);
        QFETCH(int, signedIn);
        QFETCH(QStringList, expected);

        // Before any gate opens there is exactly one router, and it is waiting.
        QCOMPARE(m_locations, QStringList{expected[0]});
        // Opening only onboarding builds a second router that still waits, because the session is
        // unknown.
        onboarded < 0 ? m_onboarding->fail() : m_onboarding->open(onboarded == 1);
        QTRY_COMPARE(m_locations.size(), 2);
        QCOMPARE(m_locations[1], expected[1]);
        signedIn < 0 ? m_session->fail() : m_session->open(signedIn == 1);
        QTRY_COMPARE(m_locations.size(), 3);
        QCOMPARE(m_locations[2], expected[2]);
    }

    void signingInLandsHome() {
        m_onboarding->open(true);
        m_session->open(false);
        QTRY_COMPARE(currentLocation(), QStringLiteral("/auth/login"));
        m_container->read(routerProvider)->push("/auth/register");

        m_session->open(true);
        // The gate is already open with true, so the invalidated provider's rerun completes at
        // once with the new value.
        m_container->invalidate(authStateProvider);
        QTRY_COMPARE(currentLocation(), QStringLiteral("/home"));
        const auto router = m_container->read(routerProvider);
        // Signing in replaces the login and register pages with home alone, on tab 0.
        QCOMPARE(router->pages().size(), 1);
        QCOMPARE(router->selectedTab(), 0);
    }

    void theStartPageHasNoRoute() {
        const auto router = m_container->read(routerProvider);
        // With neither gate opened, the router stays waiting on its start page.
        QVERIFY(router->isWaiting());
        QCOMPARE(router->pages().size(), 1);
        QCOMPARE(router->pages().first().screen, QStringLiteral("StartScreen"));
        // While waiting, go and push are ignored: still one page and an empty location.
        router->go("/home");
        router->push("/support/1");
        QCOMPARE(router->pages().size(), 1);
        QCOMPARE(router->location(), QString());
    }

    void aReloadKeepsTheRoute() {
        m_onboarding->open(true);
        m_session->open(true);
        QTRY_COMPARE(currentLocation(), QStringLiteral("/home"));
        m_locations.clear();
        m_container->invalidate(authStateProvider);
        m_container->invalidate(onboardingDoneProvider);
        // The first check only needs some router to be built after the invalidations; the second
        // waits until both reloads finish.
        QTRY_VERIFY(!m_locations.isEmpty());
        QTRY_VERIFY(!m_container->read(authStateProvider).isLoading() &&
                    !m_container->read(onboardingDoneProvider).isLoading());
        QCOMPARE(currentLocation(), QStringLiteral("/home"));
        // During a reload the earlier values still count, so no waiting router appears.
        QVERIFY2(!m_locations.contains(QStringLiteral("(start)")),
                 qPrintable(m_locations.join(QLatin1Char(' '))));
    }

    void signingOutLandsOnLogin() {
        m_onboarding->open(true);
        m_session->open(true);
        QTRY_COMPARE(currentLocation(), QStringLiteral("/home"));
        m_container->read(routerProvider)->push("/support/5");
        m_container->read(routerProvider)->push("/plans");

        // Signing out collapses the three-page stack to the login page alone.
        m_session->open(false);
        m_container->invalidate(authStateProvider);
        QTRY_COMPARE(currentLocation(), QStringLiteral("/auth/login"));
        QCOMPARE(m_container->read(routerProvider)->pages().size(), 1);
    }

    void finishingOnboardingLeavesIt() {
        m_onboarding->open(false);
        m_session->open(false);
        // The check waits until both providers hold values, so the onboarding location is the
        // settled result and not the loading state.
        QTRY_VERIFY(m_container->read(onboardingDoneProvider).hasValue() &&
                    m_container->read(authStateProvider).hasValue());
        QCOMPARE(currentLocation(), QStringLiteral("/onboarding"));
        m_onboarding->open(true);
        m_container->invalidate(onboardingDoneProvider);
        QTRY_COMPARE(currentLocation(), QStringLiteral("/auth/login"));
    }

    // A session read that fails on reload must not sign the user out: the
    // earlier value still counts, so the router stays on the signed-in side.
    void aFailedSessionReloadKeepsTheUserIn() {
        m_onboarding->open(true);
        m_session->open(true);
        QTRY_COMPARE(currentLocation(), QStringLiteral("/home"));
        const qsizetype before = m_locations.size();

        m_session->fail();
        m_container->invalidate(authStateProvider);
        // The reload ends in an error rather than a value; the router must still ignore it.
        QTRY_VERIFY(!m_container->read(authStateProvider).isLoading());
        QVERIFY(m_container->read(authStateProvider).hasError());
        QTRY_COMPARE(currentLocation(), QStringLiteral("/home"));
        // New routers were built during the reload, and none of them moved to login.
        QVERIFY(m_locations.size() > before);
        QVERIFY2(!m_locations.mid(before).contains(QStringLiteral("/auth/login")),
                 qPrintable(m_locations.join(',')));
    }

    void keptStartLocation() {
        // Overriding startLocationProvider changes where a fresh router starts, but the sign-out
        // redirect still applies on top of it.
        m_container->overrideWithValue(startLocationProvider, QStringLiteral("/calculator"));
        m_onboarding->open(true);
        m_session->open(true);
        QTRY_COMPARE(currentLocation(), QStringLiteral("/calculator"));
        m_session->open(false);
        m_container->invalidate(authStateProvider);
        QTRY_COMPARE(currentLocation(), QStringLiteral("/auth/login"));
    }
};

QTEST_GUILESS_MAIN(RouterProviderTest)
#include "tst_router_provider.moc"
