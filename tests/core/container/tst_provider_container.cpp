/*
 * Tests a provider container by running global providers built from counting factories: a
 * notifier, async loads gated by test-controlled latches, families, auto-dispose lifetimes and a
 * cycle. Each slot checks how the container builds, caches, invalidates, resets, overrides and
 * disposes them. Async loads take latches from a global queue in the order their factories start,
 * so a test queues a latch before it triggers the load meant to consume it, then emits released to
 * finish that load; a negative value fails it. settle drains posted events so deferred rebuilds,
 * listener calls and deletions happen before the assertions, and init clears every global before
 * each slot.
 */
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <deque>
#include <memory>

#include "core/container/provider_container.h"
#include "core/container/provider_watcher.h"
#include "fixtures/await_task.h"
#include "fixtures/test_support.h"

using namespace corvane;

namespace {

// A load that finishes when the test says so.
class Latch : public QObject {
    Q_OBJECT
signals:
    // Emitting this wakes the one load that took this latch. Its argument becomes the load's
    // result, and a value below zero makes waitForLatch throw instead.
    void released(int value);
};

// Loads take their latch from here, in the order they start.
std::deque<std::shared_ptr<Latch>> g_pendingLatches;

// Appends to the back of the queue and returns a shared owner, so the test can emit on the latch
// after the queue has already handed it to a load.
std::shared_ptr<Latch> queueLatch() {
    auto latch = std::make_shared<Latch>();
    g_pendingLatches.push_back(latch);
    return latch;
}

// Takes the oldest queued latch. With two latches queued, the first load to start gets the first
// one. A latch must be queued before any load reaches this point.
QCoro::Task<int> waitForLatch() {
    // The local shared_ptr keeps the latch alive across the suspension after it has left the
    // queue.
    std::shared_ptr<Latch> latch = g_pendingLatches.front();
    g_pendingLatches.pop_front();
    // Suspends until released is emitted and yields its int argument.
    const int value = co_await qCoro(latch.get(), &Latch::released);
    // The tests expect this to surface as "Bad state: load failed with -1" for a value of -1, both
    // in error states and from future().
    if (value < 0) {
        throw StateError(QStringLiteral("load failed with %1").arg(value));
    }
    co_return value;
}

// Counters of how often each factory ran and each dispose hook fired.
struct Counters {
    // Each field counts runs of one factory or dispose hook. init replaces g_count with a fresh
    // value, so every slot starts from zero.
    int counterBuilds = 0;
    int doubledBuilds = 0;
    int plusOneBuilds = 0;
    int readerBuilds = 0;
    // Counts only doubledProvider's dispose hook.
    int disposed = 0;
    int asyncBuilds = 0;
    int futureBuilds = 0;
    int familyBuilds = 0;
    int autoBuilds = 0;
    int autoDisposed = 0;
    int autoChildBuilds = 0;
    int autoChildDisposed = 0;
};
// A global, because the provider factories below are captureless lambdas defined at namespace
// scope.
Counters g_count;

class CounterNotifier : public Notifier<int> {
    Q_OBJECT
public:
    // Both setters go through setState. equalStateNotifiesNobody expects no listener call when the
    // new state equals the old one, and expects a real change to reach listeners synchronously.
    void increment() { setState(state() + 1); }
    void set(int value) { setState(value); }

protected:
    // Runs once per notifier instance. State changes leave counterBuilds at 1, and it only reaches
    // 2 when invalidation replaces the notifier.
    int build() override {
        ++g_count.counterBuilds;
        return 1;
    }
};

// Provider objects are shared globals, but each ProviderContainer keeps its own built state for
// them, as containersKeepSeparateState checks.
const NotifierProvider<CounterNotifier> counterProvider{"counter"};

// Watches the counter, so a counter change invalidates it: counter 1 gives 2 and set(5) gives 10.
// Its dispose hook feeds g_count.disposed.
const Provider<int> doubledProvider{"doubled", [](Ref ref) {
                                        ++g_count.doubledBuilds;
                                        ref.onDispose([] { ++g_count.disposed; });
                                        return ref.watch(counterProvider) * 2;
                                    }};

// Second link of the chain: counter 1 → doubled 2 → 3. After increment(), counter 2 → doubled 4 →
// 5.
const Provider<int> plusOneProvider{"plusOne", [](Ref ref) {
                                        ++g_count.plusOneBuilds;
                                        return ref.watch(doubledProvider) + 1;
                                    }};

// Uses read rather than watch, so it takes the counter once (1 + 100 = 101).
// readCreatesNoDependency expects it to stay 101 and not rebuild after the counter changes.
const Provider<int> readerProvider{"reader", [](Ref ref) {
                                       ++g_count.readerBuilds;
                                       return ref.read(counterProvider) + 100;
                                   }};

// Every build counts in asyncBuilds and consumes one queued latch, so each rebuild needs its own
// latch queued before it starts.
const AsyncProvider<int> latchedProvider{"latched", [](Ref) -> QCoro::Task<int> {
                                             ++g_count.asyncBuilds;
                                             co_return co_await waitForLatch();
                                         }};

// Awaits the settled value of latchedProvider and scales it: a latch value of 2 gives 20 and 3
// gives 30. futureOfAnotherProviderRebuildsOnlyOnInvalidation expects a rebuild when latched is
// invalidated, not when it merely settles.
QCoro::Task<int> tenTimesLatched(Ref ref) {
    ++g_count.futureBuilds;
    const int value = co_await ref.future(latchedProvider);
    co_return value * 10;
}
const AsyncProvider<int> tenTimesProvider{"tenTimes", tenTimesLatched};

// Each int argument is a separate member with its own cache. The text is "number:counter", so
// member 2 with the counter at 4 reads "2:4".
const ProviderFamily<QString, int> greetingFamily{
    "greeting", [](Ref ref, int number) {
        ++g_count.familyBuilds;
        return QStringLiteral("%1:%2").arg(number).arg(ref.watch(counterProvider));
    }};

// An auto-dispose leaf with a constant 7. It stays built only while something watches it, and its
// hook counts its disposals.
const Provider<int> autoChildProvider{"autoChild",
                                      [](Ref ref) {
                                          ++g_count.autoChildBuilds;
                                          ref.onDispose([] { ++g_count.autoChildDisposed; });
                                          return 7;
                                      },
                                      Lifetime::autoDispose};

// Watches the child: 7 + 1 = 8. Because both are auto-dispose, ending the last listener of this
// provider disposes it and then the child, which nothing else watches.
const Provider<int> autoProvider{"auto",
                                 [](Ref ref) {
                                     ++g_count.autoBuilds;
                                     ref.onDispose([] { ++g_count.autoDisposed; });
                                     return ref.watch(autoChildProvider) + 1;
                                 },
                                 Lifetime::autoDispose};

// Has the default lifetime, so its watch keeps autoProvider alive: 8 * 3 = 24.
const Provider<int> keepsAutoAliveProvider{"keepsAutoAlive",
                                           [](Ref ref) { return ref.watch(autoProvider) * 3; }};

// The tests expect readers, and providers that watch this one, to see the text "FormatException:
// bad number".
const Provider<int> failingProvider{
    "failing", [](Ref) -> int { throw FormatError(QStringLiteral("bad number")); }};

// Forward declaration so cycleA can name cycleB before it is defined. The mutual watches form a
// cycle, which the container is expected to report as an error starting with "Bad state: Provider
// cycle" rather than recurse.
extern const Provider<int> cycleBProvider;
const Provider<int> cycleAProvider{"cycleA", [](Ref ref) { return ref.watch(cycleBProvider); }};
const Provider<int> cycleBProvider{"cycleB", [](Ref ref) { return ref.watch(cycleAProvider); }};

// Counts the counter's changes for as long as it is watched.
QList<int> g_heardByListener;
// ref.listen ties a counter listener to this computation. The provider is auto-dispose, so once
// its last subscription ends and it is disposed, the listener stops:
// refListenEndsWithTheComputation hears 2 and 3 but not 4.
const Provider<int> listeningProvider{
    "listening",
    [](Ref ref) {
        ref.listen(counterProvider, [](const int &value) { g_heardByListener << value; });
        return 0;
    },
    Lifetime::autoDispose};

// An auto-dispose async family. Each member consumes one latch when it starts, so members take
// latches in the order they are first listened to; member "a" with 1 yields "a1".
const AsyncProviderFamily<QString, QString> echoFamily{
    "echo",
    [](Ref, QString word) -> QCoro::Task<QString> {
        const int value = co_await waitForLatch();
        co_return word + QString::number(value);
    },
    Lifetime::autoDispose};

// Lets pending rebuilds and disposals run.
void settle() {
    // A second pass lets work posted during the first pass run, such as a dependent's rebuild
    // after the provider it watches rebuilt.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Delivers pending deferred deletions explicitly, so objects released with deleteLater, like a
    // replaced notifier, are gone before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class ProviderContainerTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init before every slot. Clearing the globals stops counts, unused latches and
    // heard values from leaking into the next test.
    void init() {
        g_count = Counters();
        g_pendingLatches.clear();
        g_heardByListener.clear();
    }

    void providersAreLazyAndCached() {
        ProviderContainer container;
        QVERIFY(!container.exists(doubledProvider));
        QCOMPARE(g_count.doubledBuilds, 0);
        // The first read builds doubled and, through its watch, the counter (1 * 2 = 2). The
        // second read is served from the cache, so each build count stays at 1.
        QCOMPARE(container.read(doubledProvider), 2);
        QCOMPARE(container.read(doubledProvider), 2);
        QCOMPARE(g_count.doubledBuilds, 1);
        QCOMPARE(g_count.counterBuilds, 1);
        // The counter exists only because doubled was built and watched it.
        QVERIFY(container.exists(counterProvider));
    }

    void containersKeepSeparateState() {
        ProviderContainer first;
        ProviderContainer second;
        // Only the first container's counter changes (5 * 2 = 10). The second builds its own
        // counter at 1, giving 2.
        first.notifier(counterProvider)->set(5);
        QCOMPARE(first.read(doubledProvider), 10);
        QCOMPARE(second.read(doubledProvider), 2);
    }

    void stateChangeRebuildsTheWholeChain() {
        ProviderContainer container;
        QList<int> seen;
        // The listener stays registered while the Subscription object lives; it ends with the
        // scope.
        Subscription subscription =
            container.listen(plusOneProvider, [&seen](const int &value) { seen << value; });
        QCOMPARE(container.read(plusOneProvider), 3);

        // Counter 1 → 2, so doubled 4 and plusOne 5.
        container.notifier(counterProvider)->increment();
        // Invalidated at once: a read right away sees the new value.
        QCOMPARE(container.read(plusOneProvider), 5);
        settle();
        QCOMPARE(container.read(plusOneProvider), 5);
        QCOMPARE(g_count.doubledBuilds, 2);
        QCOMPARE(g_count.plusOneBuilds, 2);
        QCOMPARE(g_count.counterBuilds, 1);  // a notifier is not rebuilt by its own state
        // One notification per rebuild, even though a synchronous read already rebuilt the chain.
        QCOMPARE(seen, QList<int>{5});
    }

    void listenersHearRebuildsAfterTheEvent() {
        ProviderContainer container;
        QList<int> seen;
        Subscription subscription =
            container.listen(plusOneProvider, [&seen](const int &value) { seen << value; });
        // Counter 10 → doubled 20 → plusOne 21.
        container.notifier(counterProvider)->set(10);
        QVERIFY(seen.isEmpty());  // rebuilt after the current event, not inside set()
        settle();
        QCOMPARE(seen, QList<int>{21});
        QCOMPARE(g_count.plusOneBuilds, 2);
    }

    void equalStateNotifiesNobody() {
        ProviderContainer container;
        QList<int> seen;
        Subscription subscription =
            container.listen(counterProvider, [&seen](const int &value) { seen << value; });
        // build already set the state to 1, so this is an equal state and nothing is heard.
        container.notifier(counterProvider)->set(1);
        settle();
        QVERIFY(seen.isEmpty());
        container.notifier(counterProvider)->set(2);
        QCOMPARE(seen, QList<int>{2});  // notifier changes reach listeners synchronously
    }

    void readCreatesNoDependency() {
        ProviderContainer container;
        QCOMPARE(container.read(readerProvider), 101);
        container.notifier(counterProvider)->set(5);
        settle();
        QCOMPARE(container.read(readerProvider), 101);
        QCOMPARE(g_count.readerBuilds, 1);
    }

    void invalidateRunsDisposeHooksAndRecomputes() {
        ProviderContainer container;
        QCOMPARE(container.read(plusOneProvider), 3);
        // The first invalidate ends doubled's computation and runs its hook once. A second
        // invalidate while a rebuild is still pending runs nothing.
        container.invalidate(doubledProvider);
        QCOMPARE(g_count.disposed, 1);
        container.invalidate(doubledProvider);  // already waiting for a rebuild
        QCOMPARE(g_count.disposed, 1);
        // The read rebuilds doubled and then plusOne, which watches it; the value is still 3.
        QCOMPARE(container.read(plusOneProvider), 3);
        QCOMPARE(g_count.doubledBuilds, 2);
        QCOMPARE(g_count.plusOneBuilds, 2);  // dependents of an invalidated provider rebuild too
    }

    void disposeHooksRunWhenTheContainerGoes() {
        {
            // Destroying a container runs the dispose hooks of everything it still holds built.
            ProviderContainer container;
            container.read(doubledProvider);
            QCOMPARE(g_count.disposed, 0);
        }
        QCOMPARE(g_count.disposed, 1);
    }

    void onDisposeAfterTheComputationEndedRunsAtOnce() {
        ProviderContainer container;
        Ref kept;
        // The override captures the Ref so the test can use it after the computation that owned it
        // has ended.
        container.overrideProvider(doubledProvider, [&kept](Ref ref) {
            kept = ref;
            return 0;
        });
        container.read(doubledProvider);
        QVERIFY(kept.mounted());
        // After invalidation the captured Ref is unmounted. onDispose then runs its callback at
        // once, and any other use throws.
        container.invalidate(doubledProvider);
        QVERIFY(!kept.mounted());
        int ran = 0;
        kept.onDispose([&ran] { ++ran; });
        QCOMPARE(ran, 1);
        QCOMPARE(test::raisedText([&] { kept.read(counterProvider); }),
                 QStringLiteral("Bad state: Cannot use the ref of a provider after it was "
                                "rebuilt or disposed"));
    }

    void rebuiltNotifierIsReplacedAndSilenced() {
        ProviderContainer container;
        // QPointer goes null when the replaced notifier is deleted, which lets the test see when
        // that happens.
        QPointer<CounterNotifier> first = container.notifier(counterProvider);
        QVERIFY(first->mounted());
        // The next notifier() call builds a new instance (counterBuilds 2), whose state starts
        // again at 1.
        container.invalidate(counterProvider);
        QVERIFY(!first->mounted());
        CounterNotifier *second = container.notifier(counterProvider);
        QVERIFY(second != first.data());
        QCOMPARE(g_count.counterBuilds, 2);

        QList<int> seen;
        Subscription subscription =
            container.listen(counterProvider, [&seen](const int &value) { seen << value; });
        // The guard keeps the call off a deleted object; the test expects the old notifier to be
        // deleted only after settle.
        if (first) {
            first->set(50);  // a stale notifier changes nothing the container shows
        }
        QCOMPARE(container.read(counterProvider), 1);
        QVERIFY(seen.isEmpty());
        settle();
        QVERIFY(first.isNull());  // deleted after the event it was replaced in
    }

    void asyncProviderGoesFromLoadingToData() {
        ProviderContainer container;
        // Queued first, because the read starts the load and the load takes a latch as it starts.
        auto latch = queueLatch();
        AsyncValue<int> value = container.read(latchedProvider);
        QVERIFY(value.isLoading());
        QVERIFY(!value.hasValue());
        QVERIFY(!value.hasError());

        QList<bool> loadingSeen;
        Subscription subscription = container.listen(
            latchedProvider,
            [&loadingSeen](const AsyncValue<int> &state) { loadingSeen << state.isLoading(); });
        // The listener is expected to hear only the settled state, so loadingSeen ends as {false}.
        emit latch->released(4);
        settle();
        value = container.read(latchedProvider);
        QVERIFY(!value.isLoading());
        QCOMPARE(value.value(), 4);
        QCOMPARE(loadingSeen, QList<bool>{false});
    }

    void reloadKeepsThePreviousValue() {
        ProviderContainer container;
        auto first = queueLatch();
        // listen builds the provider, so the first load starts here and takes the latch named
        // first.
        Subscription subscription = container.listen(latchedProvider, [](const auto &) {});
        emit first->released(1);
        settle();
        QCOMPARE(container.read(latchedProvider).value(), 1);

        // Queued before the reload starts, so that the reload takes this latch and not a stale
        // one.
        auto second = queueLatch();
        container.invalidate(latchedProvider);
        AsyncValue<int> reloading = container.read(latchedProvider);
        QVERIFY(reloading.isLoading());
        // While it reloads, the earlier value 1 stays visible next to the loading flag.
        QVERIFY(reloading.hasValue());
        QCOMPARE(reloading.value(), 1);

        emit second->released(2);
        settle();

        settle();
        AsyncValue<int> done = container.read(latchedProvider);
        QVERIFY(!done.isLoading());
        QCOMPARE(done.value(), 2);
    }

    void staleResultsAreDropped_data() {
        QTest::addColumn<bool>("staleFinishesFirst");
        QTest::newRow("stale load finishes first") << true;
        QTest::newRow("stale load finishes last") << false;
    }

    void staleResultsAreDropped() {
        QFETCH(bool, staleFinishesFirst);
        ProviderContainer container;
        // The load started by listen takes stale. The invalidate below starts a second load that
        // takes fresh, which makes asyncBuilds 2.
        auto stale = queueLatch();
        QList<int> values;
        Subscription subscription =
            container.listen(latchedProvider, [&values](const AsyncValue<int> &state) {
                if (!state.isLoading()) {
                    values << state.value();
                }
            });
        auto fresh = queueLatch();
        container.invalidate(latchedProvider);
        QVERIFY(container.read(latchedProvider).isLoading());
        QCOMPARE(g_count.asyncBuilds, 2);

        // Whichever latch fires first, only fresh's 2 may be published, so values must end as
        // exactly {2}.
        if (staleFinishesFirst) {
            emit stale->released(1);
            settle();
            // The stale result landing must not end the loading state.
            QVERIFY(container.read(latchedProvider).isLoading());
            emit fresh->released(2);
            settle();
        } else {
            emit fresh->released(2);
            settle();
            emit stale->released(1);
            settle();
        }
        settle();
        QCOMPARE(container.read(latchedProvider).value(), 2);
        QCOMPARE(values, QList<int>{2});
    }

    void errorsBecomeErrorStates() {
        ProviderContainer container;
        auto failing = queueLatch();
        Subscription subscription = container.listen(latchedProvider, [](const auto &) {});
        // -1 fails the load, so both errorText and value() report the StateError text.
        emit failing->released(-1);
        settle();
        AsyncValue<int> failed = container.read(latchedProvider);
        QVERIFY(failed.hasError());
        QVERIFY(!failed.hasValue());
        QCOMPARE(failed.errorText(), QStringLiteral("Bad state: load failed with -1"));
        QCOMPARE(test::raisedText([&] { failed.value(); }),
                 QStringLiteral("Bad state: load failed with -1"));

        // During the retry the old error stays visible, and the retry's success with 3 clears it.
        auto retry = queueLatch();
        container.invalidate(latchedProvider);
        AsyncValue<int> retrying = container.read(latchedProvider);
        QVERIFY(retrying.isLoading());
        QVERIFY(retrying.hasError());  // the previous error stays visible while retrying
        emit retry->released(3);
        settle();
        AsyncValue<int> recovered = container.read(latchedProvider);
        QVERIFY(!recovered.hasError());
        QCOMPARE(recovered.value(), 3);
    }

    // invalidate keeps the data visible while the reload runs; reset (the
    // account's values at a sign-out) does not, and the load that was
    // running when it came is dropped.
    void resetForgetsThePreviousData() {
        ProviderContainer container;
        auto first = queueLatch();
        QList<bool> heardWithData;
        Subscription subscription = container.listen(
            latchedProvider,
            [&](const AsyncValue<int> &value) { heardWithData << value.hasValue(); });
        emit first->released(5);
        settle();
        QCOMPARE(container.read(latchedProvider).value(), 5);

        // The read after this invalidate starts a reload that takes kept, with the earlier value 5
        // still visible.
        auto kept = queueLatch();
        container.invalidate(latchedProvider);
        AsyncValue<int> reloading = container.read(latchedProvider);
        QVERIFY(reloading.isLoading());
        QVERIFY(reloading.hasValue());

        // fresh is queued for the load that starts after reset. reset drops the value, and
        // listeners must never hear a state with data.
        auto fresh = queueLatch();
        heardWithData.clear();
        container.reset(latchedProvider);
        settle();
        AsyncValue<int> forgotten = container.read(latchedProvider);
        QVERIFY(forgotten.isLoading());
        QVERIFY(!forgotten.hasValue());
        QVERIFY(!heardWithData.contains(true));

        // kept belongs to the load that was running when reset came, so its 6 is dropped; only
        // fresh's 7 lands.
        emit kept->released(6);
        settle();
        QVERIFY(!container.read(latchedProvider).hasValue());
        emit fresh->released(7);
        settle();
        QCOMPARE(container.read(latchedProvider).value(), 7);
    }

    // A failed reload keeps the earlier value beside the error, so readers
    // that take "the value when there is one" still see it; value() and
    // future() report the failure, and the next good load clears the error.
    void aFailedReloadKeepsTheEarlierValue() {
        ProviderContainer container;
        auto first = queueLatch();
        Subscription subscription = container.listen(latchedProvider, [](const auto &) {});
        emit first->released(5);
        settle();

        // The reload fails with -4 but keeps 5 beside the error. valueOrNull points at 5, and
        // valueOr(0) returns 5 rather than the fallback 0.
        auto failing = queueLatch();
        container.invalidate(latchedProvider);
        QVERIFY(container.read(latchedProvider).isLoading());  // the reload starts
        emit failing->released(-4);
        settle();
        AsyncValue<int> failed = container.read(latchedProvider);
        QVERIFY(!failed.isLoading());
        QVERIFY(failed.hasError());
        QVERIFY(failed.hasValue());
        QVERIFY(failed.valueOrNull() != nullptr);
        QCOMPARE(*failed.valueOrNull(), 5);
        QCOMPARE(failed.valueOr(0), 5);
        QCOMPARE(failed.errorText(), QStringLiteral("Bad state: load failed with -4"));
        QCOMPARE(test::raisedText([&] { failed.value(); }),
                 QStringLiteral("Bad state: load failed with -4"));
        // future() on a provider in an error state rethrows the stored error even though a value
        // exists.
        QCOMPARE(test::raisedText([&] { test::await(container.future(latchedProvider)); }),
                 QStringLiteral("Bad state: load failed with -4"));

        // Retrying shows both while it runs; success drops the error.
        auto retry = queueLatch();
        container.invalidate(latchedProvider);
        AsyncValue<int> retrying = container.read(latchedProvider);
        QVERIFY(retrying.isLoading());
        QVERIFY(retrying.hasError());
        QCOMPARE(retrying.valueOr(0), 5);
        emit retry->released(6);
        settle();
        AsyncValue<int> recovered = container.read(latchedProvider);
        QVERIFY(!recovered.hasError());
        QCOMPARE(recovered.value(), 6);
    }

    // A factory that throws before its first suspension is a failed load too.
    void aFactoryThrowingAtOnceKeepsTheEarlierValue() {
        ProviderContainer container;
        bool fail = false;
        // The lambda is not a coroutine, so the throw leaves the factory call itself instead of a
        // started task. readyTask gives an already completed task holding 3.
        const AsyncProvider<int> eager{"eager", [&fail](Ref) -> QCoro::Task<int> {
                                           if (fail) {
                                               throw StateError(QStringLiteral("no task"));
                                           }
                                           return detail::readyTask<int>(3);
                                       }};
        QCOMPARE(test::await(container.future(eager)), 3);
        fail = true;
        // With fail set, the rebuild throws at once, which the test expects to become a finished
        // error state that still keeps 3.
        container.invalidate(eager);
        const AsyncValue<int> failed = container.read(eager);
        QVERIFY(!failed.isLoading());
        QCOMPARE(failed.errorText(), QStringLiteral("Bad state: no task"));
        QCOMPARE(failed.valueOr(0), 3);
    }

    void futureAwaitsTheSettledValue() {
        ProviderContainer container;
        auto latch = queueLatch();
        // Queued with the latch as its context object. The emit of 8 happens once test::await
        // spins the event loop.
        QTimer::singleShot(0, latch.get(), [latch] { emit latch->released(8); });
        QCOMPARE(test::await(container.future(latchedProvider)), 8);
        // Settled already: answers without a new load.
        QCOMPARE(test::await(container.future(latchedProvider)), 8);
        QCOMPARE(g_count.asyncBuilds, 1);
    }

    void futureThrowsTheLoadError() {
        ProviderContainer container;
        auto latch = queueLatch();
        // A load that fails with -5 makes future() throw its error text.
        QTimer::singleShot(0, latch.get(), [latch] { emit latch->released(-5); });
        QCOMPARE(test::raisedText([&] { test::await(container.future(latchedProvider)); }),
                 QStringLiteral("Bad state: load failed with -5"));
    }

    void futureOfAnotherProviderRebuildsOnlyOnInvalidation() {
        ProviderContainer container;
        auto first = queueLatch();
        // Building tenTimes awaits latched's future, which starts latched's load with the first
        // latch: 2 gives 20.
        Subscription subscription = container.listen(tenTimesProvider, [](const auto &) {});
        QVERIFY(container.read(tenTimesProvider).isLoading());
        emit first->released(2);
        settle();
        QCOMPARE(container.read(tenTimesProvider).value(), 20);
        settle();
        QCOMPARE(g_count.futureBuilds, 1);  // the dependency settling is not a change

        auto second = queueLatch();
        // Invalidating the dependency rebuilds tenTimes (futureBuilds 2), which shows loading with
        // the earlier 20 until the second latch's 3 gives 30.
        container.invalidate(latchedProvider);
        settle();
        QCOMPARE(g_count.futureBuilds, 2);
        AsyncValue<int> reloading = container.read(tenTimesProvider);
        QVERIFY(reloading.isLoading());
        QCOMPARE(reloading.value(), 20);
        emit second->released(3);
        settle();
        QCOMPARE(container.read(tenTimesProvider).value(), 30);
    }

    void familyMembersAreIsolated() {
        ProviderContainer container;
        // Arguments 1 and 2 build once each. The repeated read of 1 is cached, so familyBuilds is
        // 2.
        QCOMPARE(container.read(greetingFamily(1)), QStringLiteral("1:1"));
        QCOMPARE(container.read(greetingFamily(2)), QStringLiteral("2:1"));
        QCOMPARE(container.read(greetingFamily(1)), QStringLiteral("1:1"));
        QCOMPARE(g_count.familyBuilds, 2);

        // Only member 1 is dropped: member 2 is read from the cache and member 1 rebuilds, making
        // the count 3.
        container.invalidate(greetingFamily(1));
        QCOMPARE(container.read(greetingFamily(2)), QStringLiteral("2:1"));
        QCOMPARE(g_count.familyBuilds, 2);
        QCOMPARE(container.read(greetingFamily(1)), QStringLiteral("1:1"));
        QCOMPARE(g_count.familyBuilds, 3);

        // Both members watch the counter, so set(4) changes both texts.
        container.notifier(counterProvider)->set(4);
        QCOMPARE(container.read(greetingFamily(1)), QStringLiteral("1:4"));
        QCOMPARE(container.read(greetingFamily(2)), QStringLiteral("2:4"));
    }

    void autoDisposeDropsUnwatchedProviders() {
        ProviderContainer container;
        {
            // While this subscription lives, auto (7 + 1 = 8) and its child stay built after
            // settle.
            Subscription subscription = container.listen(autoProvider, [](const int &) {});
            QCOMPARE(container.read(autoProvider), 8);
            settle();
            QVERIFY(container.exists(autoProvider));
            QCOMPARE(g_count.autoDisposed, 0);
        }
        // Once the subscription has gone, settle disposes auto and then the child, running each
        // hook once.
        settle();
        QVERIFY(!container.exists(autoProvider));
        QVERIFY(!container.exists(autoChildProvider));  // nothing watches the child either
        QCOMPARE(g_count.autoDisposed, 1);
        QCOMPARE(g_count.autoChildDisposed, 1);

        // Listening again rebuilds both from scratch, so each build count reaches 2.
        Subscription again = container.listen(autoProvider, [](const int &) {});
        QCOMPARE(g_count.autoBuilds, 2);
        QCOMPARE(g_count.autoChildBuilds, 2);
    }

    void autoDisposeLivesWhileSomethingWatches() {
        ProviderContainer container;
        // A watcher with the default lifetime keeps auto alive: 8 * 3 = 24.
        QCOMPARE(container.read(keepsAutoAliveProvider), 24);
        settle();
        QVERIFY(container.exists(autoProvider));
        QCOMPARE(g_count.autoDisposed, 0);

        // A plain read keeps nothing alive.
        ProviderContainer other;
        // A read alone creates no watcher, so auto is gone after settle.
        QCOMPARE(other.read(autoProvider), 8);
        settle();
        QVERIFY(!other.exists(autoProvider));
    }

    void autoDisposedLoadResultIsDropped() {
        ProviderContainer container;
        // A local auto-dispose async provider. Its only subscription ends at once, so it is
        // disposed while its load still waits on the latch.
        const AsyncProvider<int> shortLived{
            "shortLived", [](Ref) -> QCoro::Task<int> { co_return co_await waitForLatch(); },
            Lifetime::autoDispose};
        auto latch = queueLatch();
        {
            Subscription subscription = container.listen(shortLived, [](const auto &) {});
        }
        settle();
        QVERIFY(!container.exists(shortLived));
        // The late result must not recreate the provider.
        emit latch->released(1);  // finishes after its provider went; nothing to crash on
        settle();
        QVERIFY(!container.exists(shortLived));
    }

    void overridesReplaceFactories() {
        ProviderContainer container;
        // A fixed value replaces doubled for this container only: 40 + 1 = 41.
        container.overrideWithValue(doubledProvider, 40);
        QCOMPARE(container.read(plusOneProvider), 41);

        // A replacement factory negates the counter: -1 + 1 = 0, and the override is already in
        // effect on the next read.
        container.overrideProvider(doubledProvider,
                                   [](Ref ref) { return -ref.watch(counterProvider); });
        QCOMPARE(container.read(plusOneProvider), 0);  // an override in use takes effect at once

        // A value override of an async provider reads as settled 9 without consuming any latch.
        container.overrideWithValue(latchedProvider, 9);
        QCOMPARE(container.read(latchedProvider).value(), 9);

        ProviderContainer untouched;
        // A separate container keeps the original factories: 3.
        QCOMPARE(untouched.read(plusOneProvider), 3);
    }

    void buildErrorsReachReaders() {
        ProviderContainer container;
        QCOMPARE(test::raisedText([&] { container.read(failingProvider); }),
                 QStringLiteral("FormatException: bad number"));
        // A local provider that watches the failing one gets the same error text instead of a
        // value.
        const Provider<int> dependent{"dependent",
                                      [](Ref ref) { return ref.watch(failingProvider) + 1; }};
        QCOMPARE(test::raisedText([&] { container.read(dependent); }),
                 QStringLiteral("FormatException: bad number"));
    }

    void cyclesAreReportedNotFollowed() {
        ProviderContainer container;
        // Reading A leads to B and back to A; the test expects an error text, not endless
        // recursion.
        const QString text = test::raisedText([&] { container.read(cycleAProvider); });
        QVERIFY2(text.startsWith(QStringLiteral("Bad state: Provider cycle")), qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral("depends on itself")));
    }

    void watcherShowsAsyncStates() {
        ProviderContainer container;
        auto first = queueLatch();
        std::unique_ptr<ProviderWatcher> watcher(
            ProviderWatcher::watch(container, latchedProvider));
        QSignalSpy changed(watcher.get(), &ProviderWatcher::changed);
        QVERIFY(watcher->loading());
        QVERIFY(!watcher->hasValue());
        QVERIFY(!watcher->value().isValid());

        emit first->released(6);
        settle();

        settle();
        // One changed signal for the load settling with 6.
        QCOMPARE(changed.count(), 1);
        QVERIFY(!watcher->loading());
        QVERIFY(watcher->hasValue());
        QCOMPARE(watcher->value(), QVariant(6));

        auto second = queueLatch();
        // The reload shows loading with the earlier 6; the failure with -2 then leaves an error
        // and still 6.
        container.invalidate(latchedProvider);
        settle();
        QVERIFY(watcher->loading());
        QCOMPARE(watcher->value(), QVariant(6));

        emit second->released(-2);
        settle();

        settle();
        QVERIFY(!watcher->loading());
        QVERIFY(watcher->hasError());
        QCOMPARE(watcher->errorText(), QStringLiteral("Bad state: load failed with -2"));
        // The earlier value stays visible beside the error.
        QVERIFY(watcher->hasValue());
        QCOMPARE(watcher->value(), QVariant(6));
    }

    void watcherShowsPlainValuesAndErrors() {
        ProviderContainer container;
        std::unique_ptr<ProviderWatcher> doubled(
            ProviderWatcher::watch(container, doubledProvider, nullptr,
                                   [](int value) { return QVariant(QString::number(value)); }));
        QSignalSpy changed(doubled.get(), &ProviderWatcher::changed);
        QVERIFY(!doubled->loading());
        QCOMPARE(doubled->value(), QVariant(QStringLiteral("2")));
        container.notifier(counterProvider)->set(3);
        // changed.wait spins the event loop, because doubled's rebuild after set(3) is deferred;
        // doubled becomes 6, shown as "6".
        QVERIFY(changed.wait(1000));
        QCOMPARE(doubled->value(), QVariant(QStringLiteral("6")));

        std::unique_ptr<ProviderWatcher> failing(
            ProviderWatcher::watch(container, failingProvider));
        QVERIFY(failing->hasError());
        QCOMPARE(failing->errorText(), QStringLiteral("FormatException: bad number"));
    }

    void refListenEndsWithTheComputation() {
        ProviderContainer container;
        {
            // While this subscription keeps listeningProvider built, its ref.listen hears the
            // counter's 2 and 3 synchronously.
            Subscription keep = container.listen(listeningProvider, [](const int &) {});
            container.notifier(counterProvider)->set(2);
            container.notifier(counterProvider)->set(3);
            QCOMPARE(g_heardByListener, (QList<int>{2, 3}));
        }
        settle();
        QVERIFY(!container.exists(listeningProvider));
        container.notifier(counterProvider)->set(4);
        QCOMPARE(g_heardByListener, (QList<int>{2, 3}));
    }

    void asyncFamilyMembersLoadOnTheirOwn() {
        ProviderContainer container;
        // Listening to a and then b makes a's load take forA and b's take forB. b settling first
        // must leave a still loading.
        auto forA = queueLatch();
        auto forB = queueLatch();
        Subscription a = container.listen(echoFamily("a"), [](const auto &) {});
        Subscription b = container.listen(echoFamily("b"), [](const auto &) {});
        emit forB->released(2);
        settle();
        QVERIFY(container.read(echoFamily("a")).isLoading());
        QCOMPARE(container.read(echoFamily("b")).value(), QStringLiteral("b2"));
        emit forA->released(1);
        settle();
        QCOMPARE(container.read(echoFamily("a")).value(), QStringLiteral("a1"));

        // Ending a's subscription disposes only member "a"; "b" stays.
        a.cancel();
        settle();
        QVERIFY(!container.exists(echoFamily("a")));
        QVERIFY(container.exists(echoFamily("b")));
    }

    void watcherFollowsANotifier() {
        ProviderContainer container;
        // A notifier's change reaches the watcher synchronously: one changed signal and the value
        // 2.
        std::unique_ptr<ProviderWatcher> watcher(
            ProviderWatcher::watch(container, counterProvider));
        QSignalSpy changed(watcher.get(), &ProviderWatcher::changed);
        QCOMPARE(watcher->value(), QVariant(1));
        container.notifier(counterProvider)->increment();
        QCOMPARE(changed.count(), 1);  // a notifier's change reaches the watcher at once
        QCOMPARE(watcher->value(), QVariant(2));
        QVERIFY(!watcher->loading());
        QVERIFY(!watcher->hasError());
    }

    void invalidateSelfRecomputesLater() {
        ProviderContainer container;
        Ref kept;
        int builds = 0;
        // The captured Ref lets the test invalidate the provider from outside its factory.
        const Provider<int> self{"self", [&kept, &builds](Ref ref) {
                                     kept = ref;
                                     return ++builds;
                                 }};
        QCOMPARE(container.read(self), 1);
        // Marks the provider stale without building; the next read builds it again and returns 2.
        kept.invalidateSelf();
        QCOMPARE(builds, 1);  // lazily: nothing reads it yet
        QCOMPARE(container.read(self), 2);
    }

    void containerGoneWhileLoading() {
        // Queued outside the container's scope, so the latch outlives the container while tenTimes
        // still waits on it.
        auto latch = queueLatch();
        {
            ProviderContainer container;
            Subscription subscription = container.listen(tenTimesProvider, [](const auto &) {});
            QVERIFY(container.read(tenTimesProvider).isLoading());
        }
        // Releasing after the container is destroyed must rebuild nothing, so futureBuilds stays
        // 1.
        emit latch->released(1);  // the load ends after its container; it is dropped quietly
        settle();
        QCOMPARE(g_count.futureBuilds, 1);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, which gives settle and the awaits an event loop
// to run.
QTEST_GUILESS_MAIN(ProviderContainerTest)
#include "tst_provider_container.moc"
