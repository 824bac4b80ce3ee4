// The temporary sign-in VPN: lease, deadline, ticker, stop and dispose,
// with recording fakes of the controller and the bootstrap.
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "core/errors/errors.h"
#include "features/auth/models/telegram_login_lease.h"
#include "features/auth/services/telegram_login_tunnel.h"
#include "fixtures/await_task.h"
#include "fixtures/test_support.h"

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// Holds an operation until opened.
class Gate : public QObject {
    Q_OBJECT
public:
    bool isOpen = false;
    void open() {
        isOpen = true;
        emit opened();
    }
signals:
    void opened();
};

QCoro::Task<void> passGate(std::shared_ptr<Gate> gate) {
    if (!gate || gate->isOpen) {
        co_return;
    }
    co_await qCoro(gate.get(), &Gate::opened);
}

// What the tunnel asked of the controller and the service, and how they
// answer. Shared with the functions, so it outlives any tunnel.
struct World {
    qint64 leaseMs = 90'000;  // lease expiry, from the moment it is handed out
    bool bootstrapFails = false;
    bool connectFails = false;
    bool disconnectFails = false;
    std::shared_ptr<Gate> bootstrapGate;
    std::shared_ptr<Gate> connectGate;
    int bootstraps = 0;
    QStringList connects;
    QList<int> disconnects;
    // Disconnects that have run to their end, failed ones included.
    int disconnectsEnded = 0;
    int nextHandle = 7;
};

QCoro::Task<TelegramLoginLease> fakeBootstrap(std::shared_ptr<World> world) {
    world->bootstraps += 1;
    co_await passGate(world->bootstrapGate);
    if (world->bootstrapFails) {
        throw StateError(QStringLiteral("bootstrap refused"));
    }
    co_return TelegramLoginLease(QStringLiteral("vless://login"),
                                 QDateTime::currentDateTimeUtc().addMSecs(world->leaseMs));
}

QCoro::Task<int> fakeConnect(std::shared_ptr<World> world, QString accessValue) {
    world->connects.append(accessValue);
    co_await passGate(world->connectGate);
    if (world->connectFails) {
        throw StateError(QStringLiteral("VPN already active"));
    }
    co_return world->nextHandle;
}

QCoro::Task<void> fakeDisconnect(std::shared_ptr<World> world, int handle) {
    world->disconnects.append(handle);
    co_await QCoro::sleepFor(1ms);
    world->disconnectsEnded += 1;
    if (world->disconnectFails) {
        throw StateError(QStringLiteral("engine refused to stop"));
    }
}

TelegramLoginTunnel *makeTunnel(const std::shared_ptr<World> &world, QObject *parent = nullptr) {
    return new TelegramLoginTunnel([world](QString value) { return fakeConnect(world, value); },
                                   [world](int handle) { return fakeDisconnect(world, handle); },
                                   [world] { return fakeBootstrap(world); }, parent);
}

}  // namespace

class TelegramLoginTunnelTest : public QObject {
    Q_OBJECT

private slots:
    // The countdown starts at what the lease allows, never above five minutes.
    void countdownFollowsTheLeaseUpToFiveMinutes_data() {
        QTest::addColumn<qint64>("leaseMs");
        QTest::addColumn<int>("seconds");
        QTest::newRow("90 s") << qint64(90'000) << 90;
        QTest::newRow("1 h") << qint64(3'600'000) << 300;
        QTest::newRow("exactly 5 min") << qint64(300'000) << 300;
        QTest::newRow("just over 1 s") << qint64(1'500) << 2;
    }
    void countdownFollowsTheLeaseUpToFiveMinutes() {
        QFETCH(qint64, leaseMs);
        QFETCH(int, seconds);
        auto world = std::make_shared<World>();
        world->leaseMs = leaseMs;
        std::unique_ptr<TelegramLoginTunnel> tunnel(makeTunnel(world));
        test::await(tunnel->start());
        QVERIFY(tunnel->active());
        QVERIFY(!tunnel->starting());
        QVERIFY(tunnel->error().isEmpty());
        QCOMPARE(tunnel->secondsLeft(), seconds);
        QCOMPARE(world->connects, QStringList{"vless://login"});
    }

    void leaseAlreadyOverFailsWithoutConnecting() {
        auto world = std::make_shared<World>();
        world->leaseMs = -5'000;
        std::unique_ptr<TelegramLoginTunnel> tunnel(makeTunnel(world));
        test::await(tunnel->start());
        QCOMPARE(tunnel->error(), TelegramLoginTunnel::startFailureText());
        QCOMPARE(tunnel->error(),
                 QStringLiteral("Временное подключение недоступно. Повторите позже или войдите "
                                "по почте."));
        QVERIFY(!tunnel->active());
        QVERIFY(!tunnel->starting());
        QCOMPARE(tunnel->secondsLeft(), 0);
        QVERIFY(world->connects.isEmpty());
    }

    // Every reason a start fails shows the one start failure text, and a
    // retry clears it.
    void failedStartShowsOneTextAndMayBeRetried_data() {
        QTest::addColumn<bool>("bootstrapFails");
        QTest::addColumn<bool>("connectFails");
        QTest::addColumn<int>("connects");
        QTest::newRow("bootstrap refused") << true << false << 0;
        QTest::newRow("controller refuses") << false << true << 1;
    }
    void failedStartShowsOneTextAndMayBeRetried() {
        QFETCH(bool, bootstrapFails);
        QFETCH(bool, connectFails);
        QFETCH(int, connects);
        auto world = std::make_shared<World>();
        world->bootstrapFails = bootstrapFails;
        world->connectFails = connectFails;
        std::unique_ptr<TelegramLoginTunnel> tunnel(makeTunnel(world));
        QSignalSpy changes(tunnel.get(), &TelegramLoginTunnel::changed);
        test::await(tunnel->start());
        QCOMPARE(tunnel->error(), TelegramLoginTunnel::startFailureText());
        QVERIFY(!tunnel->active());
        QVERIFY(!tunnel->starting());
        QCOMPARE(tunnel->secondsLeft(), 0);
        QCOMPARE(world->connects.size(), connects);
        QVERIFY(world->disconnects.isEmpty());
        QVERIFY(changes.size() >= 2);  // starting, then the failure

        world->bootstrapFails = false;
        world->connectFails = false;
        test::await(tunnel->start());
        QVERIFY(tunnel->active());
        QVERIFY(tunnel->error().isEmpty());
    }

    void startIsIgnoredWhileStartingOrActive() {
        auto world = std::make_shared<World>();
        world->bootstrapGate = std::make_shared<Gate>();
        std::unique_ptr<TelegramLoginTunnel> tunnel(makeTunnel(world));
        QCoro::Task<void> first = tunnel->start();
        QVERIFY(tunnel->starting());
        test::await(tunnel->start());  // returns at once
        QCOMPARE(world->bootstraps, 1);
        world->bootstrapGate->open();
        test::await(std::move(first));
        QVERIFY(tunnel->active());
        test::await(tunnel->start());
        QCOMPARE(world->bootstraps, 1);
        QCOMPARE(world->connects.size(), 1);
    }

    void stopDisconnectsAtOnce() {
        auto world = std::make_shared<World>();
        std::unique_ptr<TelegramLoginTunnel> tunnel(makeTunnel(world));
        test::await(tunnel->start());
        QVERIFY(tunnel->active());
        QCoro::Task<void> stopping = tunnel->stop();
        // Idle before the controller has answered.
        QVERIFY(!tunnel->active());
        QCOMPARE(tunnel->secondsLeft(), 0);
        test::await(std::move(stopping));
        QCOMPARE(world->disconnects, QList<int>{7});
        QVERIFY(tunnel->error().isEmpty());
        // A second stop has nothing to disconnect.
        test::await(tunnel->stop());
        QCOMPARE(world->disconnects.size(), 1);
    }

    void failingDisconnectLeavesTheStopText() {
        auto world = std::make_shared<World>();
        world->disconnectFails = true;
        std::unique_ptr<TelegramLoginTunnel> tunnel(makeTunnel(world));
        test::await(tunnel->start());
        test::await(tunnel->stop());
        QVERIFY(!tunnel->active());
        QCOMPARE(tunnel->error(), TelegramLoginTunnel::stopFailureText());
        QCOMPARE(tunnel->error(),
                 QStringLiteral("Не удалось остановить временный VPN. Сервер ограничивает его "
                                "срок пятью минутами."));
    }

    // A stop while the bootstrap is out: idle at once, and the overtaken
    // start connects nothing.
    void stopDuringBootstrapConnectsNothing() {
        auto world = std::make_shared<World>();
        world->bootstrapGate = std::make_shared<Gate>();
        std::unique_ptr<TelegramLoginTunnel> tunnel(makeTunnel(world));
        QCoro::Task<void> starting = tunnel->start();
        test::await(tunnel->stop());
        QVERIFY(!tunnel->starting());
        world->bootstrapGate->open();
        test::await(std::move(starting));
        QVERIFY(!tunnel->starting());
        QVERIFY(!tunnel->active());
        QVERIFY(world->connects.isEmpty());
        QVERIFY(tunnel->error().isEmpty());
    }

    // A stop while the controller connects: the connection it makes is
    // taken down again and the tunnel never becomes active.
    void stopDuringConnectDisconnectsWhatItConnects() {
        auto world = std::make_shared<World>();
        world->connectGate = std::make_shared<Gate>();
        std::unique_ptr<TelegramLoginTunnel> tunnel(makeTunnel(world));
        QCoro::Task<void> starting = tunnel->start();
        QTRY_COMPARE(world->connects.size(), 1);
        test::await(tunnel->stop());
        QVERIFY(!tunnel->starting());
        QVERIFY(world->disconnects.isEmpty());  // nothing was up yet
        world->connectGate->open();
        test::await(std::move(starting));
        QCOMPARE(world->disconnects, QList<int>{7});
        QVERIFY(!tunnel->active());
        QVERIFY(!tunnel->starting());
    }

    // The screen goes while the controller connects and the tunnel object
    // is deleted: the late connection still goes down, and nothing touches
    // the deleted object (nor notifies after dispose).
    void disposeThenLateConnectTouchesNothing() {
        auto world = std::make_shared<World>();
        world->connectGate = std::make_shared<Gate>();
        QPointer<TelegramLoginTunnel> tunnel(makeTunnel(world));
        QCoro::Task<void> starting = tunnel->start();
        QTRY_COMPARE(world->connects.size(), 1);
        QSignalSpy changes(tunnel.data(), &TelegramLoginTunnel::changed);
        tunnel->dispose();
        test::await(tunnel->start());  // disposed: nothing
        delete tunnel.data();
        QVERIFY(tunnel.isNull());
        world->connectGate->open();
        test::await(std::move(starting));
        QCOMPARE(world->disconnects, QList<int>{7});
        QCOMPARE(world->connects.size(), 1);
        QCOMPARE(changes.size(), 0);
    }

    // Disposing an active tunnel disconnects it; the disconnect finishes
    // after the object is gone without touching it, even when it fails.
    void disposeOfActiveTunnelDisconnects() {
        auto world = std::make_shared<World>();
        world->disconnectFails = true;
        auto *tunnel = makeTunnel(world);
        test::await(tunnel->start());
        QVERIFY(tunnel->active());
        delete tunnel;  // disposes
        QCOMPARE(world->disconnects, QList<int>{7});
        // The failing disconnect runs to its end with nothing left to tell.
        QTRY_COMPARE(world->disconnectsEnded, 1);
        test::drainEvents();
        QCOMPARE(world->disconnects, QList<int>{7});
    }

    // The shared owner: the last holder's release disposes the tunnel.
    void lastOwnerDisposes() {
        auto world = std::make_shared<World>();
        LoginTunnelFunctions functions(
            [world](QString value) { return fakeConnect(world, value); },
            [world](int handle) { return fakeDisconnect(world, handle); },
            [world](QString username) {
                world->connects.append(QStringLiteral("bootstrap for ") + username);
                return fakeBootstrap(world);
            });
        std::shared_ptr<TelegramLoginTunnel> screen =
            makeTelegramLoginTunnel(functions, QStringLiteral("corvane_demo"));
        test::await(screen->start());
        QVERIFY(screen->active());
        QCOMPARE(world->connects.first(), QStringLiteral("bootstrap for corvane_demo"));
        std::shared_ptr<TelegramLoginTunnel> signIn = screen;
        QPointer<TelegramLoginTunnel> watch(screen.get());
        screen.reset();
        QVERIFY(world->disconnects.isEmpty());
        QVERIFY(signIn->active());
        signIn.reset();
        QCOMPARE(world->disconnects, QList<int>{7});
        QTRY_VERIFY(watch.isNull());
    }

    // At zero seconds left the ticker stops the tunnel by itself.
    void tickerStopsAtTheDeadline() {
        auto world = std::make_shared<World>();
        world->leaseMs = 1'200;
        std::unique_ptr<TelegramLoginTunnel> tunnel(makeTunnel(world));
        QSignalSpy changes(tunnel.get(), &TelegramLoginTunnel::changed);
        test::await(tunnel->start());
        QVERIFY(tunnel->active());
        QCOMPARE(tunnel->secondsLeft(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(world->disconnects, QList<int>{7}, 5000);
        QVERIFY(!tunnel->active());
        QCOMPARE(tunnel->secondsLeft(), 0);
        QVERIFY(tunnel->error().isEmpty());
        // starting, active, one tick with a second left, then the stop.
        QVERIFY(changes.size() >= 4);
    }
};

QTEST_GUILESS_MAIN(TelegramLoginTunnelTest)
#include "tst_telegram_login_tunnel.moc"
