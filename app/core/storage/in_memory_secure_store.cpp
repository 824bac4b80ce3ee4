/*
 * Implements the in-memory secure store's operations as coroutines that record the call, apply or
 * skip the change, then may yield once before answering. Each operation reads its failure setting
 * and changes m_values before the pause, so changes land in call order even when answers come
 * later; a set failure leaves the values untouched and is thrown only after the pause.
 */
#include "core/storage/in_memory_secure_store.h"

#include <QCoro/QCoroTimer>
#include <chrono>

#include "core/errors/errors.h"

namespace corvane {

// Waits on one zero-length timer so the caller resumes after the current event; without
// m_answerLater it finishes at once.
QCoro::Task<void> InMemorySecureStore::pause() const {
    if (m_answerLater) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
}

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key) {
    // Every operation takes effect when it is called, in call order, like the
    // real store's queue; only the answer may come later.
    auto self = shared_from_this();
    m_operations << QStringLiteral("read:") + key;
    // Captured before pausing, so a failure set while the answer is pending does not affect this
    // call.
    const std::optional<QString> failure = m_readFailure;
    std::optional<QString> value;
    if (auto found = m_values.constFind(key); found != m_values.constEnd()) {
        value = *found;
    }
    co_await pause();
    if (failure) {
        throw StateError(*failure);
    }
    co_return value;
}

QCoro::Task<void> InMemorySecureStore::write(QString key, QString value) {
    auto self = shared_from_this();
    m_operations << QStringLiteral("write:") + key;
    const std::optional<QString> failure = m_writeFailure;
    if (!failure) {
        m_values.insert(key, value);
    }
    co_await pause();
    if (failure) {
        throw StateError(*failure);
    }
}

QCoro::Task<void> InMemorySecureStore::remove(QString key) {
    auto self = shared_from_this();
    m_operations << QStringLiteral("remove:") + key;
    const std::optional<QString> failure = m_writeFailure;
    if (!failure) {
        m_values.remove(key);
    }
    co_await pause();
    if (failure) {
        throw StateError(*failure);
    }
}

QCoro::Task<void> InMemorySecureStore::startOver() {
    auto self = shared_from_this();
    m_operations << QStringLiteral("startOver");
    const std::optional<QString> failure = m_writeFailure;
    if (!failure) {
        m_values.clear();
    }
    co_await pause();
    if (failure) {
        throw StateError(*failure);
    }
}

}  // namespace corvane
