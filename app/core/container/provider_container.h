#pragma once

// The provider container: lazily created, cached, reactive state.
//
// A provider is a global, immutable description (a name and a factory); the
// ProviderContainer owns the state each provider produces. Kinds:
//
//   Provider<T>          a value computed by a plain function (services, derived values)
//   NotifierProvider<N>  an object N : Notifier<S> whose state S changes over time
//   AsyncProvider<T>     a coroutine; its state is AsyncValue<T> (loading/data/error)
//   Family<P, Arg>       one provider of kind P per argument (a ticket number, ...)
//
// Every provider may be Lifetime::autoDispose: it is dropped once nothing
// watches or listens to it any more (checked after the current event).
//
// Inside a factory, the Ref handle (cheap, pass it by value) reads the world:
//   ref.watch(p)       value of p; this provider is rebuilt when p changes or is invalidated
//   ref.read(p)        value of p once, no dependency
//   ref.future(p)      co_await the settled value of an AsyncProvider p (throws its error);
//                      rebuilds this provider when p is invalidated, not on every state step
//   ref.notifier(p)    the notifier object of a NotifierProvider
//   ref.invalidate(p)  drop p's state; it is computed again when next needed
//   ref.reset(p)       as invalidate, and an async p forgets its previous data too
//   ref.onDispose(fn)  run fn when this computation is replaced or the provider is disposed
//   ref.mounted()      false once this computation was replaced (check it after co_await)
//
// Invalidation cascades at once to everything that watches; rebuilds happen
// lazily: on the next read, or after the current event for providers that
// someone listens to. A load of an AsyncProvider keeps the previous data while
// it runs (AsyncValue::isLoading() with hasValue()) and after it failed (then
// with hasError() too), and the result of a load that was invalidated
// meanwhile is dropped.
//
// Example:
//
//   // header:  extern const AsyncProvider<UserModel> meProvider;
//   // source:
//   const AsyncProvider<UserModel> meProvider{
//       QStringLiteral("meProvider"), [](Ref ref) -> QCoro::Task<UserModel> {
//       auto api = ref.watch(vpnApiServiceProvider);   // std::shared_ptr<VpnApiService>
//       co_return co_await api->getMe();
//   }};
//
//   ProviderContainer container;
//   Subscription sub = container.listen(meProvider, [](const AsyncValue<UserModel> &me) {
//       if (me.hasValue()) { ... }
//   });
//   container.invalidate(meProvider);                    // reloads, keeping the old value
//   UserModel me = co_await container.future(meProvider);
//
// Tests replace a provider before (or after) its first use:
//   container.overrideWithValue(secureStorageProvider, std::make_shared<InMemorySecureStore>());
//   container.overrideProvider(meProvider, [](Ref) -> QCoro::Task<UserModel> { ... });
//
// QML and view-models watch any provider through ProviderWatcher
// (provider_watcher.h). Everything runs on the thread of the container.
//
// Coroutine factories must be free functions or captureless lambdas taking
// Ref by value (a lambda's captures do not survive its first suspension).
// Define providers in a .cpp file and declare them extern in the header, so
// that the provider has one address (its identity) in the whole program.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <coroutine>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/container/async_value.h"
#include "core/errors/errors.h"

namespace corvane {

class ProviderContainer;
class Ref;
class NotifierBase;
template <class T>
class Provider;
template <class T>
class AsyncProvider;
template <class N>
class NotifierProvider;

enum class Lifetime { keepAlive, autoDispose };

namespace detail {

class ArgBase {
public:
    virtual ~ArgBase() = default;
    virtual bool equals(const ArgBase &other) const = 0;
};

template <class A>
class ArgHolder final : public ArgBase {
public:
    explicit ArgHolder(A value) : value(std::move(value)) {}
    bool equals(const ArgBase &other) const override {
        const auto *same = dynamic_cast<const ArgHolder *>(&other);
        return same != nullptr && same->value == value;
    }
    A value;
};

// Identity of a provider: the address of its description (or of its family)
// and, for a family member, the argument.
struct ProviderKey {
    const void *id = nullptr;
    std::shared_ptr<const ArgBase> arg;
    size_t argHash = 0;

    bool operator==(const ProviderKey &other) const {
        if (id != other.id || argHash != other.argHash || bool(arg) != bool(other.arg)) {
            return false;
        }
        return !arg || arg->equals(*other.arg);
    }
};

struct ProviderKeyHash {
    size_t operator()(const ProviderKey &key) const {
        return std::hash<const void *>()(key.id) ^ (key.argHash * 0x9e3779b97f4a7c15ULL);
    }
};

// How a dependent depends on a provider.
enum EdgeKind : int {
    watchesValue = 1,   // every state change rebuilds the dependent
    watchesFuture = 2,  // only an invalidation rebuilds the dependent
};

// The container's record of one provider. State lives in the typed subclasses.
class NodeBase : public std::enable_shared_from_this<NodeBase> {
public:
    virtual ~NodeBase() = default;

    // Computes a fresh state. Errors it throws become the node's buildError.
    virtual void build(Ref ref) = 0;
    // Lets go of the object of the previous build (a notifier).
    virtual void retire(bool now) { Q_UNUSED(now); }
    // False while an asynchronous load is running.
    virtual bool settled() const { return true; }
    // Lets go of the data a reload would otherwise keep showing.
    virtual void forget() {}

    ProviderContainer *container = nullptr;
    ProviderKey key;
    QString name;
    Lifetime lifetime = Lifetime::keepAlive;

    quint64 generation = 0;
    bool dirty = true;
    bool building = false;
    bool disposed = false;
    std::exception_ptr buildError;

    std::vector<std::function<void()>> disposeHooks;
    std::vector<NodeBase *> dependencies;
    std::unordered_map<NodeBase *, int> dependents;
    std::map<quint64, std::function<void()>> listeners;
    std::vector<std::coroutine_handle<>> waiters;
};

class ProviderBase {
public:
    virtual ~ProviderBase() = default;

    const QString &name() const { return m_name; }
    Lifetime lifetime() const { return m_lifetime; }
    const ProviderKey &key() const { return m_key; }

    virtual std::shared_ptr<NodeBase> createNode() const = 0;
    // Puts this description's factory into a node of the same kind.
    virtual void configure(NodeBase &node) const = 0;

protected:
    ProviderBase(QString name, Lifetime lifetime)
        : m_key{this, nullptr, 0}, m_name(std::move(name)), m_lifetime(lifetime) {}
    ProviderBase(ProviderKey key, QString name, Lifetime lifetime)
        : m_key(std::move(key)), m_name(std::move(name)), m_lifetime(lifetime) {}
    // A copy keeps the identity of the original.
    ProviderBase(const ProviderBase &) = default;
    ProviderBase &operator=(const ProviderBase &) = default;

private:
    ProviderKey m_key;
    QString m_name;
    Lifetime m_lifetime;
};

template <class T>
class ValueNode;
template <class T>
class AsyncNode;
template <class N>
class NotifierNode;
struct Access;

template <class T>
struct IsAsyncValue : std::false_type {};
template <class T>
struct IsAsyncValue<AsyncValue<T>> : std::true_type {};

}  // namespace detail

// Handle of one computation of one provider. Cheap to copy; safe to keep
// after the computation ended (then mounted() is false and watch/read throw).
class Ref {
public:
    Ref() = default;

    template <class P>
    typename P::Value watch(const P &provider) const;
    template <class P>
    typename P::Value read(const P &provider) const;
    template <class N>
    N *notifier(const NotifierProvider<N> &provider) const;
    template <class T>
    QCoro::Task<T> future(const AsyncProvider<T> &provider) const;
    template <class P>
    void invalidate(const P &provider) const;
    template <class P>
    void reset(const P &provider) const;
    // Drops this provider's state, as invalidate(itself).
    void invalidateSelf() const;
    // Runs hook when this computation is replaced or the provider disposed;
    // at once when that already happened.
    void onDispose(std::function<void()> hook) const;
    // Calls onChange on every change of provider until this computation ends.
    template <class P, class Callback>
    void listen(const P &provider, Callback onChange) const;

    bool mounted() const;
    ProviderContainer *container() const { return m_container.data(); }

private:
    friend struct detail::Access;
    friend class NotifierBase;
    Ref(ProviderContainer *container, std::weak_ptr<detail::NodeBase> node, quint64 generation);
    // The container, or StateError when it is gone.
    ProviderContainer &liveContainer() const;
    // This computation's node, or StateError when it is no longer current.
    std::shared_ptr<detail::NodeBase> currentNode() const;

    QPointer<ProviderContainer> m_container;
    std::weak_ptr<detail::NodeBase> m_node;
    quint64 m_generation = 0;
};

// A registered listener; unregisters itself when destroyed or cancelled.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription &&other) noexcept;
    Subscription &operator=(Subscription &&other) noexcept;
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription();

    void cancel();
    bool active() const;

private:
    friend class ProviderContainer;
    Subscription(ProviderContainer *container, std::weak_ptr<detail::NodeBase> node, quint64 id);

    QPointer<ProviderContainer> m_container;
    std::weak_ptr<detail::NodeBase> m_node;
    quint64 m_id = 0;
};

// Base of every notifier. A notifier is created by its provider's build and
// replaced by a new one when the provider is rebuilt; after that (or after
// disposal) mounted() is false and its state changes reach nobody. Coroutines
// of a notifier guard it with a QPointer: a replaced notifier is deleted
// after the current event.
class NotifierBase : public QObject {
    Q_OBJECT

public:
    ~NotifierBase() override;

    // The handle of the build that created this notifier.
    const Ref &ref() const { return m_ref; }
    bool mounted() const { return m_ref.mounted(); }

protected:
    NotifierBase() = default;
    // Tells the container that the state changed.
    void publishState();
    bool inBuild() const { return m_inBuild; }

private:
    template <class N>
    friend class detail::NotifierNode;
    Ref m_ref;
    bool m_inBuild = false;
};

// A notifier with state S. Subclasses implement build(), which returns the
// initial state; state set with setState() during build() wins over it (a
// load that finished at once). Methods change the state with setState().
template <class S>
class Notifier : public NotifierBase {
public:
    using State = S;

    const S &state() const {
        if (!m_state) {
            throw StateError(QStringLiteral("The notifier's state was read before it was built"));
        }
        return *m_state;
    }

protected:
    virtual S build() = 0;

    void setState(S state) {
        if constexpr (std::equality_comparable<S>) {
            if (m_state && *m_state == state) {
                return;
            }
        }
        m_state.emplace(std::move(state));
        if (inBuild()) {
            m_setInBuild = true;
        } else {
            publishState();
        }
    }

private:
    template <class N>
    friend class detail::NotifierNode;
    std::optional<S> m_state;
    bool m_setInBuild = false;
};

// A value computed by factory(ref). Errors the factory throws are rethrown
// to whoever reads the provider.
template <class T>
class Provider : public detail::ProviderBase {
public:
    using Value = T;
    using Factory = std::function<T(Ref)>;
    template <class Arg>
    using FamilyFactory = std::function<T(Ref, Arg)>;

    Provider(QString name, Factory factory, Lifetime lifetime = Lifetime::keepAlive)
        : ProviderBase(std::move(name), lifetime), m_factory(std::move(factory)) {}
    Provider(detail::ProviderKey key, QString name, Factory factory, Lifetime lifetime)
        : ProviderBase(std::move(key), std::move(name), lifetime), m_factory(std::move(factory)) {}

    Provider withFactory(Factory factory) const {
        Provider copy = *this;
        copy.m_factory = std::move(factory);
        return copy;
    }
    template <class Arg>
    static Factory bindArgument(FamilyFactory<Arg> factory, Arg arg) {
        return [factory = std::move(factory), arg = std::move(arg)](Ref ref) {
            return factory(std::move(ref), arg);
        };
    }

    std::shared_ptr<detail::NodeBase> createNode() const override;
    void configure(detail::NodeBase &node) const override;
    static T valueOf(detail::NodeBase &node);

private:
    Factory m_factory;
};

// A coroutine factory whose state is AsyncValue<T>.
template <class T>
class AsyncProvider : public detail::ProviderBase {
public:
    using Value = AsyncValue<T>;
    using Factory = std::function<QCoro::Task<T>(Ref)>;
    template <class Arg>
    using FamilyFactory = std::function<QCoro::Task<T>(Ref, Arg)>;

    AsyncProvider(QString name, Factory factory, Lifetime lifetime = Lifetime::keepAlive)
        : ProviderBase(std::move(name), lifetime), m_factory(std::move(factory)) {}
    AsyncProvider(detail::ProviderKey key, QString name, Factory factory, Lifetime lifetime)
        : ProviderBase(std::move(key), std::move(name), lifetime), m_factory(std::move(factory)) {}

    AsyncProvider withFactory(Factory factory) const {
        AsyncProvider copy = *this;
        copy.m_factory = std::move(factory);
        return copy;
    }
    template <class Arg>
    static Factory bindArgument(FamilyFactory<Arg> factory, Arg arg) {
        // Not a coroutine itself: the coroutine frame of factory copies its
        // arguments, so nothing here has to outlive this call.
        return [factory = std::move(factory), arg = std::move(arg)](Ref ref) {
            return factory(std::move(ref), arg);
        };
    }

    std::shared_ptr<detail::NodeBase> createNode() const override;
    void configure(detail::NodeBase &node) const override;
    static AsyncValue<T> valueOf(detail::NodeBase &node);

private:
    Factory m_factory;
};

// Holds a notifier N (a subclass of Notifier<S>); watching it gives its state.
template <class N>
class NotifierProvider : public detail::ProviderBase {
public:
    using Value = typename N::State;
    using Factory = std::function<std::unique_ptr<N>()>;
    template <class Arg>
    using FamilyFactory = std::function<std::unique_ptr<N>(Arg)>;

    explicit NotifierProvider(QString name, Lifetime lifetime = Lifetime::keepAlive)
        : NotifierProvider(
              std::move(name), [] { return std::make_unique<N>(); }, lifetime) {}
    NotifierProvider(QString name, Factory factory, Lifetime lifetime = Lifetime::keepAlive)
        : ProviderBase(std::move(name), lifetime), m_factory(std::move(factory)) {}
    NotifierProvider(detail::ProviderKey key, QString name, Factory factory, Lifetime lifetime)
        : ProviderBase(std::move(key), std::move(name), lifetime), m_factory(std::move(factory)) {}

    NotifierProvider withFactory(Factory factory) const {
        NotifierProvider copy = *this;
        copy.m_factory = std::move(factory);
        return copy;
    }
    template <class Arg>
    static Factory bindArgument(FamilyFactory<Arg> factory, Arg arg) {
        return [factory = std::move(factory), arg = std::move(arg)] { return factory(arg); };
    }

    std::shared_ptr<detail::NodeBase> createNode() const override;
    void configure(detail::NodeBase &node) const override;
    static Value valueOf(detail::NodeBase &node);
    static N *notifierOf(detail::NodeBase &node);

private:
    Factory m_factory;
};

// One provider of kind P per argument; family(arg) gives it. Arg needs ==
// and qHash.
template <class P, class Arg>
class Family {
public:
    using FamilyFactory = typename P::template FamilyFactory<Arg>;

    Family(QString name, FamilyFactory factory, Lifetime lifetime = Lifetime::keepAlive)
        : m_name(std::move(name)), m_factory(std::move(factory)), m_lifetime(lifetime) {}
    Family(const Family &) = delete;
    Family &operator=(const Family &) = delete;

    P operator()(Arg arg) const {
        detail::ProviderKey key{this, std::make_shared<detail::ArgHolder<Arg>>(arg),
                                size_t(qHash(arg))};
        QString name =
            m_name + QLatin1Char('(') + QVariant::fromValue(arg).toString() + QLatin1Char(')');
        return P(std::move(key), std::move(name), P::bindArgument(m_factory, std::move(arg)),
                 m_lifetime);
    }

private:
    QString m_name;
    FamilyFactory m_factory;
    Lifetime m_lifetime;
};

template <class T, class Arg>
using ProviderFamily = Family<Provider<T>, Arg>;
template <class T, class Arg>
using AsyncProviderFamily = Family<AsyncProvider<T>, Arg>;
template <class N, class Arg>
using NotifierProviderFamily = Family<NotifierProvider<N>, Arg>;

// Owns the state of every provider used through it.
class ProviderContainer : public QObject {
    Q_OBJECT

public:
    explicit ProviderContainer(QObject *parent = nullptr);
    ~ProviderContainer() override;

    // The current value (computed now when needed).
    template <class P>
    typename P::Value read(const P &provider);
    template <class N>
    N *notifier(const NotifierProvider<N> &provider);
    // The settled value of an asynchronous provider (its error is thrown).
    template <class T>
    QCoro::Task<T> future(const AsyncProvider<T> &provider);
    // Drops the provider's state and everything computed from it.
    template <class P>
    void invalidate(const P &provider);
    // As invalidate, and the reload of an asynchronous provider starts with
    // no data: for values that must not be seen again while the next load
    // runs (the previous account's, after a sign-out).
    template <class P>
    void reset(const P &provider);
    // Calls onChange(value) after every change of the provider's value until
    // the subscription goes. fireImmediately calls it once now as well.
    template <class P>
    Subscription listen(const P &provider, std::function<void(const typename P::Value &)> onChange,
                        bool fireImmediately = false);
    // Same, without the value (the caller reads what it needs).
    template <class P>
    Subscription listenChanges(const P &provider, std::function<void()> onChange);

    // Replaces a provider's factory (tests: fakes of services, fixed values).
    // Effective at once: a provider already computed is invalidated.
    template <class P>
    void overrideProvider(const P &provider, typename P::Factory factory);
    template <class T>
    void overrideWithValue(const Provider<T> &provider, std::type_identity_t<T> value);
    template <class T>
    void overrideWithValue(const AsyncProvider<T> &provider, std::type_identity_t<T> value);

    // Whether the container currently holds state for the provider.
    bool exists(const detail::ProviderBase &provider) const;

private:
    friend class Ref;
    friend class Subscription;
    friend class NotifierBase;
    friend struct detail::Access;

    std::shared_ptr<detail::NodeBase> nodeFor(const detail::ProviderBase &provider);
    void ensureBuilt(detail::NodeBase &node);
    void addDependency(detail::NodeBase &dependent, detail::NodeBase &dependency, int kind);
    void invalidateNode(detail::NodeBase &node);
    void stateChanged(detail::NodeBase &node);
    void notifyListeners(detail::NodeBase &node);
    void wakeWaiters(detail::NodeBase &node);
    void runDisposeHooks(detail::NodeBase &node);
    void installOverride(std::shared_ptr<const detail::ProviderBase> replacement);
    quint64 addListener(detail::NodeBase &node, std::function<void()> listener);
    void removeListener(detail::NodeBase &node, quint64 id);
    void considerDisposal(detail::NodeBase &node);
    void scheduleFlush();
    void flush();
    void checkAlive() const;

    std::unordered_map<detail::ProviderKey, std::shared_ptr<detail::NodeBase>,
                       detail::ProviderKeyHash>
        m_nodes;
    std::unordered_map<detail::ProviderKey, std::shared_ptr<const detail::ProviderBase>,
                       detail::ProviderKeyHash>
        m_overrides;
    std::vector<std::weak_ptr<detail::NodeBase>> m_disposalCandidates;
    quint64 m_nextListenerId = 1;
    bool m_flushScheduled = false;
    bool m_shuttingDown = false;
};

// ---------------------------------------------------------------------------
// Implementation of the templates above.

namespace detail {

// The container internals the templates use.
struct Access {
    static Ref makeRef(ProviderContainer *container, std::weak_ptr<NodeBase> node,
                       quint64 generation) {
        return Ref(container, std::move(node), generation);
    }
    static std::shared_ptr<NodeBase> builtNode(ProviderContainer &container,
                                               const ProviderBase &provider) {
        container.checkAlive();
        auto node = container.nodeFor(provider);
        container.ensureBuilt(*node);
        return node;
    }
    static void stateChanged(NodeBase &node) { node.container->stateChanged(node); }
    static void considerDisposal(NodeBase &node) { node.container->considerDisposal(node); }
    static void addDependency(NodeBase &dependent, NodeBase &dependency, int kind) {
        dependent.container->addDependency(dependent, dependency, kind);
    }
};

// Suspends until the node's load settles (or the node goes away).
// It has a constructor on purpose (see core/async/coroutine_traps.h): a
// brace-initialised one, destroyed twice, released the node's weak count
// twice and freed the node under the container.
struct SettleAwaiter {
    explicit SettleAwaiter(std::weak_ptr<NodeBase> settling) : node(std::move(settling)) {}
    std::weak_ptr<NodeBase> node;
    bool await_ready() const noexcept { return node.expired(); }
    void await_suspend(std::coroutine_handle<> handle) { node.lock()->waiters.push_back(handle); }
    void await_resume() const noexcept {}
};

template <class T>
QCoro::Task<T> awaitSettled(QPointer<ProviderContainer> container, AsyncProvider<T> provider) {
    while (true) {
        if (!container) {
            throw StateError(QStringLiteral("The provider container is gone"));
        }
        std::weak_ptr<NodeBase> pending;
        {
            auto node = Access::builtNode(*container, provider);
            AsyncValue<T> value = AsyncProvider<T>::valueOf(*node);
            if (!value.isLoading()) {
                co_return value.value();
            }
            pending = node;
        }
        co_await SettleAwaiter(pending);
    }
}

template <class T>
class ValueNode final : public NodeBase {
public:
    void build(Ref ref) override {
        value.reset();
        value.emplace(factory(std::move(ref)));
    }
    std::function<T(Ref)> factory;
    std::optional<T> value;
};

template <class T>
class AsyncNode final : public NodeBase {
public:
    void build(Ref ref) override {
        state = state.reloading();
        const quint64 current = generation;
        std::weak_ptr<NodeBase> self = weak_from_this();
        QCoro::Task<T> task;
        try {
            task = factory(std::move(ref));
        } catch (...) {
            state = state.failedWith(std::current_exception());
            return;
        }
        // The driver runs on its own; its Task may be dropped.
        drive(std::move(self), current, std::move(task));
    }
    bool settled() const override { return !state.isLoading(); }
    void forget() override { state = AsyncValue<T>::loading(); }

    static QCoro::Task<void> drive(std::weak_ptr<NodeBase> weak, quint64 startedAt,
                                   QCoro::Task<T> task) {
        std::optional<T> data;
        std::exception_ptr failure;
        try {
            data.emplace(co_await std::move(task));
        } catch (...) {
            failure = std::current_exception();
        }
        auto node = weak.lock();
        if (!node || node->disposed || node->dirty || node->generation != startedAt) {
            co_return;  // a newer load (or nobody) wants this result
        }
        AsyncValue<T> &state = static_cast<AsyncNode &>(*node).state;
        if (failure) {
            state = state.failedWith(std::move(failure));  // the earlier data stays
        } else {
            state = AsyncValue<T>::data(std::move(*data));
        }
        Access::stateChanged(*node);
    }

    std::function<QCoro::Task<T>(Ref)> factory;
    AsyncValue<T> state;
};

template <class N>
class NotifierNode final : public NodeBase {
public:
    ~NotifierNode() override { retire(true); }

    void build(Ref ref) override {
        retire(false);
        std::unique_ptr<N> fresh = factory();
        // Through the bases: N may hide these members.
        Notifier<typename N::State> &typed = *fresh;
        NotifierBase &base = typed;
        base.m_ref = ref;
        base.m_inBuild = true;
        try {
            auto initial = typed.build();
            if (!typed.m_setInBuild) {
                typed.m_state.emplace(std::move(initial));
            }
        } catch (...) {
            base.m_inBuild = false;
            fresh.release()->deleteLater();
            throw;
        }
        base.m_inBuild = false;
        notifier = std::move(fresh);
    }
    void retire(bool now) override {
        if (!notifier) {
            return;
        }
        if (now) {
            notifier.reset();
        } else {
            // Its own method may be on the stack (a notifier that invalidated
            // what it watches), so it goes after the current event.
            notifier.release()->deleteLater();
        }
    }

    std::function<std::unique_ptr<N>()> factory;
    std::unique_ptr<N> notifier;
};

}  // namespace detail

template <class T>
std::shared_ptr<detail::NodeBase> Provider<T>::createNode() const {
    return std::make_shared<detail::ValueNode<T>>();
}
template <class T>
void Provider<T>::configure(detail::NodeBase &node) const {
    static_cast<detail::ValueNode<T> &>(node).factory = m_factory;
}
template <class T>
T Provider<T>::valueOf(detail::NodeBase &node) {
    if (node.buildError) {
        std::rethrow_exception(node.buildError);
    }
    return *static_cast<detail::ValueNode<T> &>(node).value;
}

template <class T>
std::shared_ptr<detail::NodeBase> AsyncProvider<T>::createNode() const {
    return std::make_shared<detail::AsyncNode<T>>();
}
template <class T>
void AsyncProvider<T>::configure(detail::NodeBase &node) const {
    static_cast<detail::AsyncNode<T> &>(node).factory = m_factory;
}
template <class T>
AsyncValue<T> AsyncProvider<T>::valueOf(detail::NodeBase &node) {
    return static_cast<detail::AsyncNode<T> &>(node).state;
}

template <class N>
std::shared_ptr<detail::NodeBase> NotifierProvider<N>::createNode() const {
    return std::make_shared<detail::NotifierNode<N>>();
}
template <class N>
void NotifierProvider<N>::configure(detail::NodeBase &node) const {
    static_cast<detail::NotifierNode<N> &>(node).factory = m_factory;
}
template <class N>
typename NotifierProvider<N>::Value NotifierProvider<N>::valueOf(detail::NodeBase &node) {
    return notifierOf(node)->state();
}
template <class N>
N *NotifierProvider<N>::notifierOf(detail::NodeBase &node) {
    if (node.buildError) {
        std::rethrow_exception(node.buildError);
    }
    return static_cast<detail::NotifierNode<N> &>(node).notifier.get();
}

template <class P>
typename P::Value Ref::watch(const P &provider) const {
    auto self = currentNode();
    auto node = detail::Access::builtNode(liveContainer(), provider);
    detail::Access::addDependency(*self, *node, detail::watchesValue);
    return P::valueOf(*node);
}

template <class P>
typename P::Value Ref::read(const P &provider) const {
    currentNode();
    return liveContainer().read(provider);
}

template <class N>
N *Ref::notifier(const NotifierProvider<N> &provider) const {
    currentNode();
    return liveContainer().notifier(provider);
}

template <class T>
QCoro::Task<T> Ref::future(const AsyncProvider<T> &provider) const {
    auto self = currentNode();
    auto node = detail::Access::builtNode(liveContainer(), provider);
    detail::Access::addDependency(*self, *node, detail::watchesFuture);
    return detail::awaitSettled<T>(m_container, provider);
}

template <class P>
void Ref::invalidate(const P &provider) const {
    liveContainer().invalidate(provider);
}

template <class P>
void Ref::reset(const P &provider) const {
    liveContainer().reset(provider);
}

template <class P, class Callback>
void Ref::listen(const P &provider, Callback onChange) const {
    currentNode();
    auto subscription = std::make_shared<Subscription>(liveContainer().listen(
        provider, std::function<void(const typename P::Value &)>(std::move(onChange))));
    onDispose([subscription] { subscription->cancel(); });
}

template <class P>
typename P::Value ProviderContainer::read(const P &provider) {
    auto node = detail::Access::builtNode(*this, provider);
    considerDisposal(*node);
    return P::valueOf(*node);
}

template <class N>
N *ProviderContainer::notifier(const NotifierProvider<N> &provider) {
    auto node = detail::Access::builtNode(*this, provider);
    considerDisposal(*node);
    return NotifierProvider<N>::notifierOf(*node);
}

template <class T>
QCoro::Task<T> ProviderContainer::future(const AsyncProvider<T> &provider) {
    return detail::awaitSettled<T>(QPointer<ProviderContainer>(this), provider);
}

template <class P>
void ProviderContainer::invalidate(const P &provider) {
    checkAlive();
    auto found = m_nodes.find(provider.key());
    if (found != m_nodes.end()) {
        invalidateNode(*found->second);
    }
}

template <class P>
void ProviderContainer::reset(const P &provider) {
    checkAlive();
    auto found = m_nodes.find(provider.key());
    if (found != m_nodes.end()) {
        // A node already waiting for its rebuild still holds the old data.
        found->second->forget();
        invalidateNode(*found->second);
    }
}

template <class P>
Subscription ProviderContainer::listen(const P &provider,
                                       std::function<void(const typename P::Value &)> onChange,
                                       bool fireImmediately) {
    auto node = detail::Access::builtNode(*this, provider);
    std::weak_ptr<detail::NodeBase> weak = node;
    auto call = [weak, onChange = std::move(onChange)] {
        auto current = weak.lock();
        if (!current) {
            return;
        }
        std::optional<typename P::Value> value;
        try {
            value.emplace(P::valueOf(*current));
        } catch (...) {
            return;  // a failed build has no value to hand out; readers get the error
        }
        onChange(*value);
    };
    if (fireImmediately) {
        call();
    }
    const quint64 id = addListener(*node, std::move(call));
    return Subscription(this, node, id);
}

template <class P>
Subscription ProviderContainer::listenChanges(const P &provider, std::function<void()> onChange) {
    auto node = detail::Access::builtNode(*this, provider);
    const quint64 id = addListener(*node, std::move(onChange));
    return Subscription(this, node, id);
}

template <class P>
void ProviderContainer::overrideProvider(const P &provider, typename P::Factory factory) {
    installOverride(std::make_shared<P>(provider.withFactory(std::move(factory))));
}

template <class T>
void ProviderContainer::overrideWithValue(const Provider<T> &provider,
                                          std::type_identity_t<T> value) {
    overrideProvider(provider, [value = std::move(value)](Ref) { return value; });
}

namespace detail {
template <class T>
QCoro::Task<T> readyTask(T value) {
    co_return value;
}
}  // namespace detail

template <class T>
void ProviderContainer::overrideWithValue(const AsyncProvider<T> &provider,
                                          std::type_identity_t<T> value) {
    overrideProvider(provider,
                     [value = std::move(value)](Ref) { return detail::readyTask<T>(value); });
}

}  // namespace corvane
