/*
 * Keeps a graph of lazily built provider nodes: reads create and build nodes on demand and record
 * dependency edges, and invalidation marks a node and everything depending on it dirty. A queued
 * flush on the event loop then rebuilds only the dirty nodes someone listens to or awaits, and
 * drops auto-dispose nodes nothing uses. Ref and Subscription hold weak node pointers plus a
 * generation or a listener id, so they go quiet after a rebuild, a disposal or shutdown.
 */
#include "core/container/provider_container.h"

#include <QMetaObject>
#include <algorithm>

#include "core/logging/log.h"

namespace corvane {

namespace {
// Runs a callback the container does not control; a throwing listener or hook
// must not leave the container half-way through an update.
template <class Callback>
void runGuarded(const QString &providerName, const char *what, Callback &&callback) {
    // Every exception type is swallowed; only the provider name and the kind of callback reach the
    // log.
    try {
        callback();
    } catch (...) {
        logWarning(
            lcContainer(),
            QStringLiteral("%1 of provider %2 threw").arg(QString::fromLatin1(what), providerName));
    }
}
}  // namespace

// --- Ref -------------------------------------------------------------------

Ref::Ref(ProviderContainer *container, std::weak_ptr<detail::NodeBase> node, quint64 generation)
    : m_container(container), m_node(std::move(node)), m_generation(generation) {}

// A ref is live only for the build that made it: invalidation and each rebuild bump the
// generation, so a ref made at generation 5 is unmounted once the node reaches 6.
bool Ref::mounted() const {
    if (!m_container || m_container->m_shuttingDown) {
        return false;
    }
    auto node = m_node.lock();
    return node && !node->disposed && !node->dirty && node->generation == m_generation;
}

ProviderContainer &Ref::liveContainer() const {
    if (!m_container || m_container->m_shuttingDown) {
        throw StateError(QStringLiteral("The provider container is gone"));
    }
    return *m_container;
}

std::shared_ptr<detail::NodeBase> Ref::currentNode() const {
    liveContainer();
    auto node = m_node.lock();
    if (!node || node->disposed || node->generation != m_generation) {
        throw StateError(
            QStringLiteral("Cannot use the ref of a provider after it was rebuilt or disposed"));
    }
    return node;
}

// Ignored when the container is gone or the ref is stale, so a late callback of an old computation
// cannot invalidate a newer build.
void Ref::invalidateSelf() const {
    if (!m_container || m_container->m_shuttingDown) {
        return;
    }
    if (auto node = m_node.lock(); node && node->generation == m_generation) {
        m_container->invalidateNode(*node);
    }
}

// A hook given to an unmounted ref runs at once, inside this call, so its cleanup is never lost.
void Ref::onDispose(std::function<void()> hook) const {
    if (!hook) {
        return;
    }
    if (mounted()) {
        m_node.lock()->disposeHooks.push_back(std::move(hook));
        return;
    }
    hook();  // this computation is over already
}

// --- Subscription ----------------------------------------------------------

Subscription::Subscription(ProviderContainer *container, std::weak_ptr<detail::NodeBase> node,
                           quint64 id)
    : m_container(container), m_node(std::move(node)), m_id(id) {}

Subscription::Subscription(Subscription &&other) noexcept
    : m_container(std::move(other.m_container)),
      m_node(std::move(other.m_node)),
      m_id(std::exchange(other.m_id, 0)) {}

Subscription &Subscription::operator=(Subscription &&other) noexcept {
    if (this != &other) {
        cancel();
        m_container = std::move(other.m_container);
        m_node = std::move(other.m_node);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

Subscription::~Subscription() {
    cancel();
}

// Zeroing the id first makes a repeated cancel, or the destructor after one, do nothing; removing
// the listener may queue the node for disposal.
void Subscription::cancel() {
    const quint64 id = std::exchange(m_id, 0);
    if (id == 0 || !m_container) {
        return;
    }
    if (auto node = m_node.lock()) {
        m_container->removeListener(*node, id);
    }
    m_node.reset();
}

bool Subscription::active() const {
    return m_id != 0 && m_container && !m_node.expired();
}

// --- NotifierBase ----------------------------------------------------------

NotifierBase::~NotifierBase() = default;

// A stale ref makes this a no-op, so a notifier of a replaced build cannot invalidate dependents.
void NotifierBase::publishState() {
    if (!m_ref.mounted()) {
        return;  // replaced or disposed: nobody sees this notifier any more
    }
    if (auto node = m_ref.m_node.lock()) {
        node->container->stateChanged(*node);
    }
}

// --- ProviderContainer -----------------------------------------------------

ProviderContainer::ProviderContainer(QObject *parent) : QObject(parent) {}

// The shutdown flag is raised first so that refs report unmounted and stateChanged,
// considerDisposal and scheduleFlush do nothing while hooks and woken waiters run.
ProviderContainer::~ProviderContainer() {
    m_shuttingDown = true;
    // Dispose hooks first, while every node still exists, newest first.
    std::vector<std::shared_ptr<detail::NodeBase>> nodes;
    nodes.reserve(m_nodes.size());
    for (auto &entry : m_nodes) {
        nodes.push_back(entry.second);
    }
    for (auto &node : nodes) {
        node->disposed = true;
        runDisposeHooks(*node);
    }
    // Whoever awaits a load learns that the container is gone.
    for (auto &node : nodes) {
        wakeWaiters(*node);
    }
    // Edges are raw pointers between nodes, so all of them are cleared before the map lets go; the
    // copies in nodes keep every node alive until the destructor ends.
    for (auto &node : nodes) {
        node->retire(true);
        node->dependencies.clear();
        node->dependents.clear();
        node->listeners.clear();
    }
    m_nodes.clear();
}

bool ProviderContainer::exists(const detail::ProviderBase &provider) const {
    return m_nodes.find(provider.key()) != m_nodes.end();
}

void ProviderContainer::checkAlive() const {
    if (m_shuttingDown) {
        throw StateError(QStringLiteral("The provider container is gone"));
    }
}

// The override for the key, when one is installed, supplies createNode and configure; key, name
// and lifetime always come from the provider passed in.
std::shared_ptr<detail::NodeBase> ProviderContainer::nodeFor(const detail::ProviderBase &provider) {
    checkAlive();
    auto found = m_nodes.find(provider.key());
    if (found != m_nodes.end()) {
        return found->second;
    }
    const detail::ProviderBase *description = &provider;
    auto replaced = m_overrides.find(provider.key());
    if (replaced != m_overrides.end()) {
        description = replaced->second.get();
    }
    auto node = description->createNode();
    description->configure(*node);
    node->container = this;
    node->key = provider.key();
    node->name = provider.name();
    node->lifetime = provider.lifetime();
    m_nodes.emplace(provider.key(), node);
    return node;
}

// A clean node returns at once. Reaching a node whose build is still running is reported as a
// self-dependency, which also catches cycles that pass through other providers.
void ProviderContainer::ensureBuilt(detail::NodeBase &node) {
    if (node.disposed) {
        throw StateError(QStringLiteral("Provider %1 was disposed").arg(node.name));
    }
    if (node.building) {
        throw StateError(QStringLiteral("Provider %1 depends on itself").arg(node.name));
    }
    if (!node.dirty) {
        return;
    }
    // Keep the node alive through the build even if a callback drops it.
    auto keep = node.shared_from_this();

    // The new computation declares its dependencies afresh.
    for (detail::NodeBase *dependency : std::exchange(node.dependencies, {})) {
        // A former dependency that the new build stops reading is only queued for disposal; the
        // flush rechecks it, so one the build reads again survives.
        dependency->dependents.erase(&node);
        considerDisposal(*dependency);
    }
    ++node.generation;
    node.dirty = false;
    node.building = true;
    node.buildError = nullptr;
    try {
        node.build(detail::Access::makeRef(this, keep, node.generation));
    } catch (...) {
        // A throwing build does not propagate from here: the error is kept in buildError and
        // listeners and waiters are still told.
        node.buildError = std::current_exception();
    }
    node.building = false;

    notifyListeners(node);
    if (node.settled()) {
        wakeWaiters(node);
    }
}

// A repeated read of the same dependency ORs its kind bit into the existing edge, so dependencies
// lists each node once.
void ProviderContainer::addDependency(detail::NodeBase &dependent, detail::NodeBase &dependency,
                                      int kind) {
    if (&dependent == &dependency) {
        throw StateError(QStringLiteral("Provider %1 depends on itself").arg(dependent.name));
    }
    auto [edge, added] = dependency.dependents.try_emplace(&dependent, kind);
    if (added) {
        dependent.dependencies.push_back(&dependency);
    } else {
        edge->second |= kind;
    }
}

// The early return on dirty nodes ends the recursion, so a diamond of dependents is invalidated
// once per node; rebuilding waits for the queued flush.
void ProviderContainer::invalidateNode(detail::NodeBase &node) {
    if (node.disposed || node.dirty) {
        // Already waiting for a rebuild; its dependents were told then.
        return;
    }
    auto keep = node.shared_from_this();
    ++node.generation;  // a running load of the old computation is now stale
    node.dirty = true;
    runDisposeHooks(node);

    std::vector<detail::NodeBase *> dependents;
    dependents.reserve(node.dependents.size());
    for (const auto &edge : node.dependents) {
        dependents.push_back(edge.first);
    }
    for (detail::NodeBase *dependent : dependents) {
        invalidateNode(*dependent);
    }
    scheduleFlush();
}

// Only dependents whose edge has the watchesValue bit are invalidated; other edge kinds leave the
// dependent's current build as it is.
void ProviderContainer::stateChanged(detail::NodeBase &node) {
    if (node.building || node.disposed || m_shuttingDown) {
        return;  // the end of the build reports it
    }
    auto keep = node.shared_from_this();
    std::vector<detail::NodeBase *> dependents;
    for (const auto &edge : node.dependents) {
        if (edge.second & detail::watchesValue) {
            dependents.push_back(edge.first);
        }
    }
    for (detail::NodeBase *dependent : dependents) {
        invalidateNode(*dependent);
    }
    notifyListeners(node);
    if (node.settled()) {
        wakeWaiters(node);
    }
}

void ProviderContainer::notifyListeners(detail::NodeBase &node) {
    if (node.listeners.empty()) {
        return;
    }
    // A listener may cancel others (or itself); call only those still there.
    std::vector<quint64> ids;
    ids.reserve(node.listeners.size());
    for (const auto &entry : node.listeners) {
        ids.push_back(entry.first);
    }
    for (quint64 id : ids) {
        auto found = node.listeners.find(id);
        if (found == node.listeners.end()) {
            continue;
        }
        // Copied before the call so that a listener cancelling its own subscription does not
        // destroy the function while it runs.
        auto listener = found->second;
        runGuarded(node.name, "A listener", listener);
        if (node.disposed || m_shuttingDown) {
            return;
        }
    }
}

// Taking the list first means a coroutine that resumes and waits again stays queued for the next
// settle instead of being resumed in this loop.
void ProviderContainer::wakeWaiters(detail::NodeBase &node) {
    for (auto handle : std::exchange(node.waiters, {})) {
        handle.resume();
    }
}

void ProviderContainer::runDisposeHooks(detail::NodeBase &node) {
    auto hooks = std::exchange(node.disposeHooks, {});
    for (auto &hook : hooks) {
        runGuarded(node.name, "A dispose hook", hook);
    }
}

// An existing node is reconfigured in place, so its listeners and dependents stay attached and its
// rebuild uses the new configuration; nodes created later get the override through nodeFor.
void ProviderContainer::installOverride(std::shared_ptr<const detail::ProviderBase> replacement) {
    checkAlive();
    const detail::ProviderKey key = replacement->key();
    m_overrides[key] = replacement;
    auto found = m_nodes.find(key);
    if (found != m_nodes.end()) {
        replacement->configure(*found->second);
        invalidateNode(*found->second);
    }
}

quint64 ProviderContainer::addListener(detail::NodeBase &node, std::function<void()> listener) {
    const quint64 id = m_nextListenerId++;
    node.listeners.emplace(id, std::move(listener));
    return id;
}

void ProviderContainer::removeListener(detail::NodeBase &node, quint64 id) {
    node.listeners.erase(id);
    considerDisposal(node);
}

// A weak pointer is queued so a node erased before the flush is skipped; queuing one node twice is
// harmless because the flush skips nodes already disposed.
void ProviderContainer::considerDisposal(detail::NodeBase &node) {
    if (node.lifetime != Lifetime::autoDispose || node.disposed || m_shuttingDown) {
        return;
    }
    if (!node.listeners.empty() || !node.dependents.empty() || !node.waiters.empty()) {
        return;
    }
    // Checked again after the current event: a rebuild may watch it again.
    m_disposalCandidates.push_back(node.weak_from_this());
    scheduleFlush();
}

// The flag is cleared when the flush starts, so work queued during a flush schedules another one.
void ProviderContainer::scheduleFlush() {
    if (m_flushScheduled || m_shuttingDown) {
        return;
    }
    m_flushScheduled = true;
    QMetaObject::invokeMethod(this, &ProviderContainer::flush, Qt::QueuedConnection);
}

void ProviderContainer::flush() {
    m_flushScheduled = false;
    if (m_shuttingDown) {
        return;
    }

    // Rebuild what somebody listens to or awaits; the rest waits for a read.
    std::vector<std::shared_ptr<detail::NodeBase>> active;
    // Collected as shared pointers first because rebuilding can add or dispose nodes; dirtiness is
    // rechecked because an earlier rebuild in this loop may have built the node already.
    for (auto &entry : m_nodes) {
        const auto &node = entry.second;
        if (node->dirty && !node->disposed &&
            (!node->listeners.empty() || !node->waiters.empty())) {
            active.push_back(node);
        }
    }
    for (auto &node : active) {
        if (node->dirty && !node->disposed && !m_shuttingDown) {
            ensureBuilt(*node);
        }
    }

    // Drop auto-dispose providers that nothing uses any more. Dropping one
    // may leave its own dependencies unused in turn.
    while (!m_disposalCandidates.empty() && !m_shuttingDown) {
        // Disposal can queue new candidates, handled by the next pass: disposing A drops its edge
        // to B, and B, when auto-dispose and now unused, is disposed in the following pass.
        auto candidates = std::exchange(m_disposalCandidates, {});
        for (auto &weak : candidates) {
            auto node = weak.lock();
            // Rechecked here: a listener, dependent or waiter gained since queuing, or a build in
            // progress, keeps the node.
            if (!node || node->disposed || !node->listeners.empty() || !node->dependents.empty() ||
                !node->waiters.empty() || node->building) {
                continue;
            }
            node->disposed = true;
            ++node->generation;
            runDisposeHooks(*node);
            node->retire(false);
            for (detail::NodeBase *dependency : std::exchange(node->dependencies, {})) {
                dependency->dependents.erase(node.get());
                considerDisposal(*dependency);
            }
            m_nodes.erase(node->key);
        }
    }
}

}  // namespace corvane
