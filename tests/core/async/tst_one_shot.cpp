#include <QCoreApplication>
#include <QTest>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

#include "core/async/one_shot.h"
#include "fixtures/await_task.h"

using namespace corvane;

namespace {

// Awaits the one-shot and notes when it comes back.
QCoro::Task<std::optional<int>> awaitShot(OneShot<int> *shot, bool *resumed) {
    const std::optional<int> value = co_await shot->wait();
    *resumed = true;
    co_return value;
}

// A bare coroutine whose frame the test destroys by hand while it waits, as
// happens when whatever owns a suspended coroutine tears it down.
struct Probe {
    struct promise_type {
        Probe get_return_object() {
            return Probe{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

Probe probeShot(std::shared_ptr<OneShot<int>> shot, bool *resumed) {
    co_await shot->wait();
    *resumed = true;
}

}  // namespace

class OneShotTest : public QObject {
    Q_OBJECT

private slots:
    void settles_data() {
        QTest::addColumn<bool>("withValue");
        QTest::addColumn<bool>("beforeAwait");
        QTest::newRow("value, awaited first") << true << false;
        QTest::newRow("value, resolved first") << true << true;
        QTest::newRow("none, awaited first") << false << false;
        QTest::newRow("none, resolved first") << false << true;
    }

    void settles() {
        QFETCH(bool, withValue);
        QFETCH(bool, beforeAwait);
        OneShot<int> shot;
        const auto settle = [&] { return withValue ? shot.resolve(7) : shot.resolveNone(); };
        if (beforeAwait) {
            QVERIFY(settle());
        }
        bool resumed = false;
        auto task = awaitShot(&shot, &resumed);
        QCOMPARE(resumed, beforeAwait);  // a settled one-shot does not suspend
        if (!beforeAwait) {
            QVERIFY(settle());
        }
        QVERIFY(shot.isResolved());
        const std::optional<int> value = test::await(std::move(task));
        QVERIFY(resumed);
        QCOMPARE(value, withValue ? std::optional<int>(7) : std::nullopt);
    }

    // The waiter never runs inside the call that answered it (a click
    // handler, a signal): it resumes from the event loop.
    void resumesFromTheEventLoop() {
        OneShot<int> shot;
        bool resumed = false;
        auto task = awaitShot(&shot, &resumed);
        shot.resolve(1);
        QVERIFY(!resumed);
        QCoreApplication::processEvents();
        QVERIFY(resumed);
        QCOMPARE(test::await(std::move(task)), std::optional<int>(1));
    }

    void firstAnswerWins() {
        OneShot<int> shot;
        bool resumed = false;
        auto task = awaitShot(&shot, &resumed);
        QVERIFY(shot.resolve(1));
        QVERIFY(!shot.resolve(2));
        QVERIFY(!shot.resolveNone());
        QCOMPARE(shot.value(), std::optional<int>(1));
        QCOMPARE(test::await(std::move(task)), std::optional<int>(1));

        OneShot<int> none;
        QVERIFY(none.resolveNone());
        QVERIFY(!none.resolve(3));
        QVERIFY(none.isResolved());
        QCOMPARE(none.value(), std::nullopt);
    }

    // Whoever would have answered went away: the waiter learns "none"
    // instead of waiting for ever.
    void resolverGoneAnswersNone() {
        auto shot = std::make_unique<OneShot<int>>();
        bool resumed = false;
        auto task = awaitShot(shot.get(), &resumed);
        shot.reset();
        QCOMPARE(test::await(std::move(task)), std::nullopt);
        QVERIFY(resumed);
    }

    // A moved one-shot keeps its waiter; the moved-from one answers nothing.
    void moveKeepsTheWaiter() {
        OneShot<int> first;
        bool resumed = false;
        auto task = awaitShot(&first, &resumed);
        OneShot<int> second(std::move(first));
        QVERIFY(!first.resolve(1));  // NOLINT(bugprone-use-after-move): checked on purpose
        QVERIFY(second.resolve(2));
        QCOMPARE(test::await(std::move(task)), std::optional<int>(2));
    }

    // The waiting coroutine is torn down before the answer comes, or after
    // it came but before the event loop resumed it: nothing is resumed (a
    // dead frame resumed would crash or corrupt memory).
    void destroyedWaiterIsNotResumed_data() {
        QTest::addColumn<bool>("resolveBeforeTeardown");
        QTest::newRow("torn down, then answered") << false;
        QTest::newRow("answered, then torn down") << true;
    }

    void destroyedWaiterIsNotResumed() {
        QFETCH(bool, resolveBeforeTeardown);
        auto shot = std::make_shared<OneShot<int>>();
        bool resumed = false;
        Probe probe = probeShot(shot, &resumed);
        QVERIFY(!probe.handle.done());
        if (resolveBeforeTeardown) {
            shot->resolve(5);
        }
        probe.handle.destroy();
        if (!resolveBeforeTeardown) {
            shot->resolve(5);
        }
        QCoreApplication::processEvents();
        QVERIFY(!resumed);
        QVERIFY(shot->isResolved());
        QCOMPARE(shot->value(), std::optional<int>(5));
    }

    // The awaiter holds the answer: the one-shot may be gone before the
    // waiter resumes.
    void answerOutlivesTheResolver() {
        auto shot = std::make_unique<OneShot<QString>>();
        const auto waitFor = [](OneShot<QString> *one) -> QCoro::Task<std::optional<QString>> {
            co_return co_await one->wait();
        };
        auto task = waitFor(shot.get());
        shot->resolve(QStringLiteral("Office"));
        shot.reset();
        QCOMPARE(test::await(std::move(task)), std::optional<QString>(QStringLiteral("Office")));
    }
};

QTEST_GUILESS_MAIN(OneShotTest)
#include "tst_one_shot.moc"
