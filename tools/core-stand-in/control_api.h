#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QString>

class QNetworkAccessManager;
class QTcpServer;
class QTcpSocket;

namespace standin {

class CoreLog;

// The control API on the "external_controller" address: GET /version,
// /proxies/NAME/delay and /connections behind the bearer secret. A small
// HTTP/1.1 server of its own (keep-alive, no request bodies) so that the
// delay answer can wait for a real fetch without blocking other requests.
class ControlApi : public QObject {
    Q_OBJECT
public:
    struct Settings {
        QHostAddress host;
        quint16 port = 0;
        QString secret;
        QSet<QString> outboundTags;
        bool probesFail = false;
        qint64 trafficRate = 0;  // synthetic bytes per second, download side
        QString timingFile;      // where to note the time of the first /version answer
    };

    ControlApi(Settings settings, const CoreLog &log, const QElapsedTimer &started,
               QObject *parent = nullptr);

    // Starts listening; false (and error set) when the address cannot be bound.
    bool listen(QString *error);

private:
    struct Request {
        QByteArray method;
        QByteArray target;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool keepAlive = true;
    };

    void onConnection();
    void onReadable(QTcpSocket *socket);
    void handle(QTcpSocket *socket, const Request &request);
    void answer(QTcpSocket *socket, int status, const QByteArray &body, bool keepAlive);
    void probe(QTcpSocket *socket, const QString &url, int timeoutMs, bool keepAlive);
    QByteArray connectionsBody() const;
    void noteFirstVersion();
    void noteTiming(const char *event);

    Settings m_settings;
    const CoreLog &m_log;
    const QElapsedTimer &m_started;
    QTcpServer *m_server = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    qint64 m_probeUpload = 0;
    qint64 m_probeDownload = 0;
    bool m_versionAnswered = false;
};

}  // namespace standin
