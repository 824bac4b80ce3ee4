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

// Starts the job and waits until it finished.
QCoro::Task<void> run(QKeychain::Job *job) {
    // Listen before starting, so that an early finish is not missed.
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
}

StateError keychainError(const QString &action, QKeychain::Job *job) {
    return StateError(QStringLiteral("The system keychain could not %1 the storage key: %2")
                          .arg(action, job->errorString()));
}

}  // namespace

QString KeychainKeySource::defaultService() {
    return QStringLiteral(CORVANE_PRODUCT_NAME);
}

QString KeychainKeySource::defaultEntry() {
    return QStringLiteral("secure-store-key");
}

KeychainKeySource::KeychainKeySource(QString service, QString entry)
    : m_service(std::move(service)), m_entry(std::move(entry)) {}

QCoro::Task<std::optional<QByteArray>> KeychainKeySource::readKey() {
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, m_entry);
    co_await run(job.get());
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
    co_await run(job.get());
    if (job->error() != QKeychain::NoError) {
        throw keychainError(QStringLiteral("store"), job.get());
    }
}

QCoro::Task<void> KeychainKeySource::removeKey() {
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, m_entry);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        throw keychainError(QStringLiteral("remove"), job.get());
    }
}

}  // namespace corvane
