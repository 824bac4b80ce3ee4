#include "core/storage/keychain_key_source.h"

#include <qt6keychain/keychain.h>
#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>
#include <memory>
#include <type_traits>

#include "core/errors/errors.h"
#include "corvane_product.h"

namespace corvane {

namespace {

// What a finished request brought back.
struct Outcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QByteArray data;
};

// Where the answer of a request goes: the waiting side (the caller's thread)
// owns it; the keychain thread hands the outcome over through a queued call
// that checks it is still there.
class Answer final : public QObject {
    Q_OBJECT
public:
    Outcome outcome;
signals:
    void arrived();
};

// The keychain's own thread with an event loop. Its requests go out and
// come back there, whatever the thread that asked is busy with: the Secret
// Service takes several round trips per request, and on the main thread
// each of them waited for the start-up's work (engine, fonts, first frame)
// before the next could go out, so a returning user saw the neutral start
// page and home later. The thread ends with the application object.
struct KeychainThread {
    QThread *thread = nullptr;
    QObject *context = nullptr;
};

KeychainThread &keychainThread() {
    static KeychainThread instance;
    return instance;
}

void stopKeychainThread() {
    KeychainThread &worker = keychainThread();
    if (worker.thread == nullptr) {
        return;
    }
    worker.thread->quit();
    // Requests in flight are asynchronous, so the loop ends at once; a
    // request left over is dropped with the thread. A thread that does not
    // end is left to the process's exit rather than destroyed running.
    if (worker.thread->wait(QDeadlineTimer(2000))) {
        delete worker.thread;
    }
    worker = KeychainThread{};
}

QObject *keychainContext() {
    KeychainThread &worker = keychainThread();
    if (worker.thread == nullptr) {
        worker.thread = new QThread;
        worker.thread->setObjectName(QStringLiteral("corvane-keychain"));
        worker.context = new QObject;
        worker.context->moveToThread(worker.thread);
        QObject::connect(worker.thread, &QThread::finished, worker.context, &QObject::deleteLater);
        worker.thread->start();
        qAddPostRoutine(&stopKeychainThread);
    }
    return worker.context;
}

// Makes the job on the keychain thread and starts it there; the outcome is
// handed to `answer` on its thread when the job finishes. A job whose
// answer is no longer awaited (its time limit passed) still finishes on its
// own and is deleted then: deleting it while its request is out would let
// the keychain backend call back into freed memory if the service answers.
template <class Job>
void startOnKeychainThread(const QString &service, const QString &entry, QByteArray data,
                           QPointer<Answer> answer) {
    QMetaObject::invokeMethod(keychainContext(), [service, entry, data, answer] {
        auto *job = new Job(service);
        job->setAutoDelete(false);
        job->setInsecureFallback(false);
        job->setKey(entry);
        if constexpr (std::is_same_v<Job, QKeychain::WritePasswordJob>) {
            job->setBinaryData(data);
        }
        QObject::connect(job, &QKeychain::Job::finished, job, [job, answer] {
            Outcome outcome;
            outcome.error = job->error();
            outcome.errorString = job->errorString();
            if constexpr (std::is_same_v<Job, QKeychain::ReadPasswordJob>) {
                outcome.data = job->binaryData();
            }
            job->deleteLater();
            // The waiting side may have given up and deleted the answer
            // meanwhile: the check runs on its thread.
            QMetaObject::invokeMethod(
                qApp,
                [answer, outcome] {
                    if (answer) {
                        answer->outcome = outcome;
                        emit answer->arrived();
                    }
                },
                Qt::QueuedConnection);
        });
        job->start();
    });
}

// Sends the request and waits for its outcome, at most timeLimit; none when
// it did not come in time.
template <class Job>
QCoro::Task<std::optional<Outcome>> request(QString service, QString entry, QByteArray data,
                                            std::chrono::milliseconds timeLimit) {
    auto answer = std::make_unique<Answer>();
    // Listen before starting, so that an early answer is not missed.
    auto arrived = qCoro(answer.get(), &Answer::arrived, timeLimit);
    startOnKeychainThread<Job>(service, entry, data, QPointer<Answer>(answer.get()));
    const auto outcome = co_await std::move(arrived);
    if (!outcome.has_value()) {
        co_return std::nullopt;
    }
    // A named value: see core/async/coroutine_traps.h.
    std::optional<Outcome> result = answer->outcome;
    co_return result;
}

StateError keychainError(const QString &action, const Outcome &outcome) {
    return StateError(QStringLiteral("The system keychain could not %1 the storage key: %2")
                          .arg(action, outcome.errorString));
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
    const std::optional<Outcome> outcome =
        co_await request<QKeychain::ReadPasswordJob>(m_service, m_entry, {}, m_timeLimit);
    if (!outcome) {
        throw keychainHung(QStringLiteral("read"), m_timeLimit);
    }
    switch (outcome->error) {
        case QKeychain::NoError:
            co_return outcome->data;
        case QKeychain::EntryNotFound:
            co_return std::nullopt;
        default:
            throw keychainError(QStringLiteral("read"), *outcome);
    }
}

QCoro::Task<void> KeychainKeySource::writeKey(QByteArray key) {
    const std::optional<Outcome> outcome =
        co_await request<QKeychain::WritePasswordJob>(m_service, m_entry, key, m_timeLimit);
    if (!outcome) {
        throw keychainHung(QStringLiteral("store"), m_timeLimit);
    }
    if (outcome->error != QKeychain::NoError) {
        throw keychainError(QStringLiteral("store"), *outcome);
    }
}

QCoro::Task<void> KeychainKeySource::removeKey() {
    const std::optional<Outcome> outcome =
        co_await request<QKeychain::DeletePasswordJob>(m_service, m_entry, {}, m_timeLimit);
    if (!outcome) {
        throw keychainHung(QStringLiteral("remove"), m_timeLimit);
    }
    if (outcome->error != QKeychain::NoError && outcome->error != QKeychain::EntryNotFound) {
        throw keychainError(QStringLiteral("remove"), *outcome);
    }
}

}  // namespace corvane

#include "keychain_key_source.moc"
