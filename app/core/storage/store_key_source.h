#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace corvane {

// Where the secure store keeps its 32-byte key: the OS credential store in
// the app (KeychainKeySource), memory in unit tests (InMemoryKeySource).
class StoreKeySource {
public:
    virtual ~StoreKeySource() = default;

    // The stored key, or nothing when no key was ever stored. Throws when the
    // credential store cannot be asked (then nobody may assume the key is gone).
    virtual QCoro::Task<std::optional<QByteArray>> readKey() = 0;
    virtual QCoro::Task<void> writeKey(QByteArray key) = 0;
};

// A key source in memory, for tests: it can start empty or with a key, lose
// its key, and fail on purpose.
class InMemoryKeySource final : public StoreKeySource {
public:
    InMemoryKeySource() = default;
    explicit InMemoryKeySource(QByteArray key) : m_key(std::move(key)) {}

    QCoro::Task<std::optional<QByteArray>> readKey() override;
    QCoro::Task<void> writeKey(QByteArray key) override;

    const std::optional<QByteArray> &key() const { return m_key; }
    void forgetKey() { m_key.reset(); }
    // While set, every call throws a StateError with this text.
    void setFailure(std::optional<QString> message) { m_failure = std::move(message); }
    // While set, only writing a key throws a StateError with this text.
    void setWriteFailure(std::optional<QString> message) { m_writeFailure = std::move(message); }
    // Answers after the current event instead of at once, like a real keychain.
    void setAnswerLater(bool later) { m_answerLater = later; }
    int readCount() const { return m_reads; }
    int writeCount() const { return m_writes; }

private:
    std::optional<QByteArray> m_key;
    std::optional<QString> m_failure;
    std::optional<QString> m_writeFailure;
    bool m_answerLater = false;
    int m_reads = 0;
    int m_writes = 0;
};

}  // namespace corvane
