#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <exception>
#include <utility>

namespace corvane {

// One statistics sample of a connection: integer figures under the keys
// "upload_bytes", "download_bytes", "upload_speed", "download_speed" and
// "duration_seconds", in that order. Empty when there is no connection.
class VpnStats {
public:
    using Entry = std::pair<QString, qint64>;

    VpnStats() = default;
    static VpnStats sample(qint64 uploadBytes, qint64 downloadBytes, qint64 uploadSpeed,
                           qint64 downloadSpeed, qint64 durationSeconds);

    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry> &entries() const { return m_entries; }
    // The figure under key, or fallback when the sample has none.
    qint64 value(QStringView key, qint64 fallback = 0) const;

    bool operator==(const VpnStats &other) const = default;

private:
    QList<Entry> m_entries;
};

// The tunnel engine: runs the tunnel for one configuration document at a
// time and reports what happens on its state stream.
//
// State stream: the signals stateText() and stateError(). stateText carries
// "connecting", "connected", "disconnecting" and "disconnected"; stateError
// carries a failure as the error object itself (an AppError in practice;
// show it with errorDisplayText). Both are delivered after the engine step
// that caused them has finished (queued on the engine's thread), never from
// inside connect() or disconnect(), and in the order they were sent.
//
// Everything runs on the thread that owns the engine.
class VpnEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~VpnEngine() override = default;

    // Connects the tunnel for the configuration document text. Completes
    // when the tunnel is "connected"; raises the start's failure. A start
    // that a later connect() or disconnect() overtook completes quietly.
    virtual QCoro::Task<void> connect(QString config) = 0;
    // Stops everything; completes after "disconnected" has been sent.
    virtual QCoro::Task<void> disconnect() = 0;
    // The latest statistics sample (empty when not connected).
    virtual VpnStats getStats() const = 0;

signals:
    void stateText(const QString &state);
    void stateError(const std::exception_ptr &error);
};

}  // namespace corvane

Q_DECLARE_METATYPE(std::exception_ptr)
