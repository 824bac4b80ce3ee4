#include "core/storage/keychain_key_source.h"

#include <qt6keychain/keychain.h>
#include <QCoro/QCoroSignal>
#include <memory>

#include "core/errors/errors.h"
#include "corvane_product.h"

namespace corvane {

namespace {

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

template <class Job>
using JobPointer = std::unique_ptr<Job, DeleteLater>;

template <class Job>
JobPointer<Job> makeJob(const QString &service, const QString &entry) {
    JobPointer<Job> job(new Job(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(entry);
    return job;
}

// Starts the job and waits until it finished, at most timeLimit; false when
// it is still running then.
QCoro::Task<bool> run(QKeychain::Job *job, std::chrono::milliseconds timeLimit) {
    // Listen before starting, so that an early finish is not missed.
    auto finished = qCoro(job, &QKeychain::Job::finished, timeLimit);
    job->start();
    const auto outcome = co_await std::move(finished);
    co_return outcome.has_value();
}

// A job that did not finish in time is left to finish on its own: deleting
// it while its request is still out would let the keychain backend call back
// into freed memory when (if ever) the service answers.
template <class Job>
void abandon(JobPointer<Job> job) {
    Job *running = job.release();
    QObject::connect(running, &QKeychain::Job::finished, running, &QObject::deleteLater);
}

StateError keychainError(const QString &action, QKeychain::Job *job) {
    return StateError(QStringLiteral("The system keychain could not %1 the storage key: %2")
                          .arg(action, job->errorString()));
}

// Worded for the user; it avoids the word "timeout" on purpose, which the
// connection advice reads as a server that did not answer.
StateError keychainHung(const QString &action, std::chrono::milliseconds timeLimit) {
    const double seconds = double(timeLimit.count()) / 1000.0;
    return StateError(
        QStringLiteral("The system keychain did not answer within %1 s when asked to %2 the "
                       "storage key. Unlock the keychain (or restart the keyring service) and "
                       "try again.")
            .arg(QString::number(seconds, 'g', 3), action));
}

}  // namespace

QString KeychainKeySource::defaultService() {
    return QStringLiteral(CORVANE_PRODUCT_NAME);
}

QString KeychainKeySource::defaultEntry() {
    return QStringLiteral("secure-store-key");
}

KeychainKeySource::KeychainKeySource(QString service, QString entry,
                                     std::chrono::milliseconds timeLimit)
    : m_service(std::move(service)), m_entry(std::move(entry)), m_timeLimit(timeLimit) {}

QCoro::Task<std::optional<QByteArray>> KeychainKeySource::readKey() {
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, m_entry);
    if (!co_await run(job.get(), m_timeLimit)) {
        abandon(std::move(job));
        throw keychainHung(QStringLiteral("read"), m_timeLimit);
    }
    switch (job->error()) {
        case QKeychain::NoError:
            co_return job->binaryData();
        case QKeychain::EntryNotFound:
            co_return std::nullopt;
        default:
            throw keychainError(QStringLiteral("read"), job.get());
    }
}

QCoro::Task<void> KeychainKeySource::writeKey(QByteArray key) {
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, m_entry);
    job->setBinaryData(key);
    if (!co_await run(job.get(), m_timeLimit)) {
        abandon(std::move(job));
        throw keychainHung(QStringLiteral("store"), m_timeLimit);
    }
    if (job->error() != QKeychain::NoError) {
        throw keychainError(QStringLiteral("store"), job.get());
    }
}

QCoro::Task<void> KeychainKeySource::removeKey() {
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, m_entry);
    if (!co_await run(job.get(), m_timeLimit)) {
        abandon(std::move(job));
        throw keychainHung(QStringLiteral("remove"), m_timeLimit);
    }
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        throw keychainError(QStringLiteral("remove"), job.get());
    }
}

}  // namespace corvane
