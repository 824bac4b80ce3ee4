/*
 * Implements the in-memory key source: each call counts itself first, may yield once, then throws
 * the general failure, then for writes the write-only failure, before touching the key.
 */
#include "core/storage/store_key_source.h"

#include <QCoro/QCoroTimer>
#include <chrono>

#include "core/errors/errors.h"

namespace corvane {

QCoro::Task<std::optional<QByteArray>> InMemoryKeySource::readKey() {
    ++m_reads;
    if (m_answerLater) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    if (m_failure) {
        throw StateError(*m_failure);
    }
    // A copy: co_return of a member would move out of it.
    std::optional<QByteArray> key = m_key;
    co_return key;
}

QCoro::Task<void> InMemoryKeySource::writeKey(QByteArray key) {
    ++m_writes;
    if (m_answerLater) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    if (m_failure) {
        throw StateError(*m_failure);
    }
    // Checked after m_failure, so when both are set the general message wins; either way the key
    // stays unchanged.
    if (m_writeFailure) {
        throw StateError(*m_writeFailure);
    }
    m_key = std::move(key);
    co_return;
}

}  // namespace corvane
