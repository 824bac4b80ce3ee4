#pragma once

#include <QHash>
#include <QStringList>

#include "core/storage/secure_store.h"

namespace corvane {

// A secure store in memory, for tests and demos: no file, no keychain. It
// records every operation ("read:KEY", "write:KEY", "remove:KEY",
// "startOver") so tests can check order, can fail reads or writes on purpose
// (StateError with the given text), and can answer after the current event
// instead of at once.
// Operations take effect in call order when called, as in the real store.
class InMemorySecureStore final : public SecureStore,
                                  public std::enable_shared_from_this<InMemorySecureStore> {
public:
    InMemorySecureStore() = default;
    explicit InMemorySecureStore(QHash<QString, QString> values) : m_values(std::move(values)) {}

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    // Empties the store ("startOver" in operations); no notice.
    QCoro::Task<void> startOver() override;
    QList<StoreResetNotice> takeResetNotices() override { return {}; }
    void setResetListener(std::function<void()>) override {}

    const QHash<QString, QString> &values() const { return m_values; }
    void setValues(QHash<QString, QString> values) { m_values = std::move(values); }
    const QStringList &operations() const { return m_operations; }
    void clearOperations() { m_operations.clear(); }

    void setReadFailure(std::optional<QString> message) { m_readFailure = std::move(message); }
    void setWriteFailure(std::optional<QString> message) { m_writeFailure = std::move(message); }
    void setAnswerLater(bool later) { m_answerLater = later; }

private:
    QCoro::Task<void> pause() const;

    QHash<QString, QString> m_values;
    QStringList m_operations;
    std::optional<QString> m_readFailure;
    std::optional<QString> m_writeFailure;
    bool m_answerLater = false;
};

}  // namespace corvane
