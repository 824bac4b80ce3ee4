#include "core/storage/in_memory_secure_store.h"

#include <QCoro/QCoroTimer>
#include <chrono>

#include "core/errors/errors.h"

namespace corvane {

QCoro::Task<void> InMemorySecureStore::_pause() const {
    if (m_answerLater) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
}

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key) {
    auto self = shared_from_this();
    m_operations << QStringLiteral("read:") + key;
    co_await _pause();
    if (m_readFailure) {
        throw StateError(*m_readFailure);
    }
    auto found = m_values.constFind(key);
    if (found == m_values.constEnd()) {
        co_return std::nullopt;
    }
    co_return *found;
}

QCoro::Task<void> InMemorySecureStore::write(QString key, QString value) {
    auto self = shared_from_this();
    m_operations << QStringLiteral("write:") + key;
    co_await _pause();
    if (m_writeFailure) {
        throw StateError(*m_writeFailure);
    }
    m_values.insert(key, value);
}

QCoro::Task<void> InMemorySecureStore::remove(QString key) {
    auto self = shared_from_this();
    m_operations << QStringLiteral("remove:") + key;
    co_await _pause();
    if (m_writeFailure) {
        throw StateError(*m_writeFailure);
    }
    m_values.remove(key);
}

}  // namespace corvane
