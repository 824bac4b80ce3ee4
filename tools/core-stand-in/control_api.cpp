/*
 * Serves a small HTTP/1.1 control interface with JSON bodies on a `QTcpServer`. Requests go from
 * `onConnection` to `onReadable`, which parses one request head into a `Request`, then to
 * `handle`, which checks the bearer secret and routes by path. `answer` writes a response, and
 * `probe` answers later from a network reply. Per-connection state lives in two socket properties:
 * "buffer" holds bytes after the last parsed head, and "busy" marks a pending probe. The probe
 * byte counters are shared with `connectionsBody`. `listen` must be called before any connection
 * arrives.
 */
#include "control_api.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include "core_log.h"

#ifdef __linux__
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace standin {
namespace {

// Caps a request head that has not yet reached its blank line; larger heads get the connection
// aborted.
constexpr qsizetype kMaxHeaderBytes = 16 * 1024;

// JSON bodies as the core writes them: sorted keys, trailing newline.
QByteArray jsonBody(const QJsonObject &object) {
    // Compact output with a trailing newline; `QJsonDocument` writes object keys in sorted order.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// Creates a TUN interface through the device node "tun" in the working
// folder, which only a process with CAP_NET_ADMIN may do, and lets it go
// again at once. The node is one a test made there, so that the machine's
// own /dev/net/tun is left alone. The answer names the interface, or the
// system's error.
QJsonObject tryTunDevice() {
#ifdef __linux__
    // The path is relative, so it opens the node in the process's working folder.
    const int fd = ::open("tun", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return {{QStringLiteral("error"), QString::fromLocal8Bit(std::strerror(errno))}};
    }
    ifreq request{};
    request.ifr_flags = IFF_TUN | IFF_NO_PI;
    // The kernel replaces "%d" with the next free number, and the name it chose is written back
    // into `ifr_name`.
    std::strncpy(request.ifr_name, "standin%d", IFNAMSIZ - 1);
    const int result = ::ioctl(fd, TUNSETIFF, &request);
    // `errno` is saved before `close`, which may change it.
    const int error = errno;
    ::close(fd);
    if (result != 0) {
        return {{QStringLiteral("error"), QString::fromLocal8Bit(std::strerror(error))}};
    }
    // The interface is released by the `close` above, since it was never made persistent. The
    // answer only reports the name it got.
    return {{QStringLiteral("interface"), QString::fromLocal8Bit(request.ifr_name)}};
#else
    return {{QStringLiteral("error"), QStringLiteral("no TUN devices on this system")}};
#endif
}

QByteArray messageBody(const char *message) {
    return jsonBody(QJsonObject{{QStringLiteral("message"), QLatin1String(message)}});
}

// Codes not listed fall back to "Error"; for example, the 500 from the TUN route gives "500
// Error".
const char *reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "Error";
    }
}

}  // namespace

ControlApi::ControlApi(Settings settings, const CoreLog &log, const QElapsedTimer &started,
                       QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_log(log), m_started(started) {
    // Both objects are children of this instance and are destroyed with it.
    m_server = new QTcpServer(this);
    m_network = new QNetworkAccessManager(this);
    // Probes go out directly, as the core's outbound would; never through a
    // proxy configured for this machine.
    m_network->setProxy(QNetworkProxy::NoProxy);
    connect(m_server, &QTcpServer::newConnection, this, &ControlApi::onConnection);
}

// The "listen" timing line and the log line are written only after the bind succeeds. On failure,
// the server's error text is returned.
bool ControlApi::listen(QString *error) {
    if (!m_server->listen(m_settings.host, m_settings.port)) {
        *error = m_server->errorString();
        return false;
    }
    noteTiming("listen");
    m_log.write(CoreLog::Info, QStringLiteral("clash-api: restful api listening at %1:%2")
                                   .arg(m_settings.host.toString())
                                   .arg(m_settings.port));
    return true;
}

void ControlApi::onConnection() {
    // Drains every pending connection, since one signal may stand for several. Each socket deletes
    // itself once disconnected.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void ControlApi::onReadable(QTcpSocket *socket) {
    // Requests on one connection are answered in order; a delay probe holds
    // the connection until it is answered, as with any HTTP/1.1 server.
    if (socket->property("busy").toBool()) {
        return;
    }
    // Only reached when no probe is pending. While busy, unread bytes stay in the socket and are
    // picked up later through `bytesAvailable` in `answer`.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        // The size limit applies to the saved leftover plus the new bytes, so a head arriving in
        // many small pieces is still capped.
        if (buffer.size() > kMaxHeaderBytes) {
            socket->abort();
            return;
        }
        socket->setProperty("buffer", buffer);
        return;
    }
    const QByteArray head = buffer.left(end);
    // Bytes after the blank line are kept for the next request on this connection.
    socket->setProperty("buffer", buffer.mid(end + 4));

    // Lines are split on '\n' and trimmed, which also removes the '\r' of each CRLF.
    const QList<QByteArray> lines = head.split('\n');
    Request request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    // A request line without exactly method, target and version gets a 400, and the connection is
    // closed.
    if (first.size() != 3) {
        answer(socket, 400, messageBody("Body invalid"), false);
        return;
    }
    request.method = first.at(0);
    request.target = first.at(1);
    // Keep-alive defaults to on only for "HTTP/1.1". A `Connection` header of "close" or
    // "keep-alive" overrides it, and any other value keeps the default.
    request.keepAlive = first.at(2) == "HTTP/1.1";
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QByteArray line = lines.at(index).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            continue;
        }
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name == "connection") {
            const QByteArray lower = value.toLower();
            request.keepAlive = lower == "close"        ? false
                                : lower == "keep-alive" ? true
                                                        : request.keepAlive;
        }
    }
    handle(socket, request);
}

void ControlApi::handle(QTcpSocket *socket, const Request &request) {
    // With a secret set, the last `Authorization` header must equal "Bearer " plus the secret byte
    // for byte. A missing header compares as empty and gets a 401. This check runs before the
    // method and path checks.
    if (!m_settings.secret.isEmpty()) {
        QByteArray authorization;
        for (const auto &header : request.headers) {
            if (header.first == "authorization") {
                authorization = header.second;
            }
        }
        if (authorization != "Bearer " + m_settings.secret.toUtf8()) {
            answer(socket, 401, messageBody("Unauthorized"), request.keepAlive);
            return;
        }
    }
    if (request.method != "GET") {
        answer(socket, 405, messageBody("Method Not Allowed"), request.keepAlive);
        return;
    }
    const QUrl url(QString::fromLatin1(request.target));
    const QString path = url.path();
    if (path == QLatin1String("/version")) {
        noteFirstVersion();
        answer(socket, 200,
               jsonBody(QJsonObject{
                   {QStringLiteral("meta"), true},
                   {QStringLiteral("premium"), true},
                   {QStringLiteral("version"), QStringLiteral("sing-box 1.13.2 (stand-in)")}}),
               request.keepAlive);
        return;
    }
    if (path == QLatin1String("/connections")) {
        answer(socket, 200, connectionsBody(), request.keepAlive);
        return;
    }
    if (path == QLatin1String("/stand-in/tun")) {
        const QJsonObject result = tryTunDevice();
        answer(socket, result.contains(QStringLiteral("error")) ? 500 : 200, jsonBody(result),
               request.keepAlive);
        return;
    }
    const QStringList parts = path.split(QLatin1Char('/'));
    // "", "proxies", NAME, "delay"
    if (parts.size() == 4 && parts.at(1) == QLatin1String("proxies") &&
        parts.at(3) == QLatin1String("delay")) {
        const QString name = parts.at(2);
        const QUrlQuery query(url);
        bool ok = false;
        // `timeout` must be a positive integer in milliseconds. A missing or non-numeric value
        // gets a 400 before the proxy name is looked up.
        const int timeout = query.queryItemValue(QStringLiteral("timeout")).toInt(&ok);
        const QString target = query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded);
        if (!ok || timeout <= 0) {
            answer(socket, 400, messageBody("Body invalid"), request.keepAlive);
            return;
        }
        // Only names listed in the settings' outbound tags can be probed; any other name gets a
        // 404.
        if (!m_settings.outboundTags.contains(name)) {
            answer(socket, 404, messageBody("Resource not found"), request.keepAlive);
            return;
        }
        probe(socket, target, timeout, request.keepAlive);
        return;
    }
    answer(socket, 404, messageBody("Resource not found"), request.keepAlive);
}

void ControlApi::answer(QTcpSocket *socket, int status, const QByteArray &body, bool keepAlive) {
    // The body length is counted in bytes of the already-encoded body.
    QByteArray response =
        "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
        "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
        "\r\n";
    response += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    response += "\r\n" + body;
    socket->write(response);
    // Clearing "busy" lets the next request on this connection be parsed.
    socket->setProperty("busy", false);
    // `disconnectFromHost` closes only after pending data is written, so the response is still
    // sent.
    if (!keepAlive) {
        socket->disconnectFromHost();
        return;
    }
    // A pipelined request may already be waiting.
    if (!socket->property("buffer").toByteArray().isEmpty() || socket->bytesAvailable() > 0) {
        // The socket is the context object, so the deferred call is dropped if the socket is
        // deleted first.
        QTimer::singleShot(0, socket, [this, socket] { onReadable(socket); });
    }
}

void ControlApi::probe(QTcpSocket *socket, const QString &target, int timeoutMs, bool keepAlive) {
    // Set before any return below, so bytes arriving during the probe wait until `answer` clears
    // it.
    socket->setProperty("busy", true);
    // The socket deletes itself on disconnect, and the `QPointer` lets the deferred callbacks see
    // that and skip answering.
    QPointer<QTcpSocket> client(socket);
    const QUrl url(target);
    // Forced failures, invalid URLs and schemes other than http or https still answer on the next
    // event-loop turn, like a real probe, rather than from inside `handle`.
    if (m_settings.probesFail || !url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        QTimer::singleShot(0, this, [this, client, keepAlive] {
            if (client) {
                answer(client, 503, messageBody("An error occurred in the delay test"), keepAlive);
            }
        });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    // Redirects are not followed, so a 3xx reply carries a status and counts as an answer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Allocated on the heap so it lives until the `finished` handler reads it and deletes it.
    auto *timer = new QElapsedTimer;
    timer->start();
    QNetworkReply *reply = m_network->head(request);
    // The whole probe, connecting included, ends at the deadline.
    QTimer::singleShot(timeoutMs, reply, [reply] { reply->abort(); });
    // Upload grows by the encoded URL length plus a fixed 64 for each probe sent, whether or not
    // it succeeds.
    m_probeUpload += url.toEncoded().size() + 64;
    // Reply headers are counted even when the client has gone. An answer is written only while the
    // socket still exists.
    connect(reply, &QNetworkReply::finished, this, [this, reply, timer, client, keepAlive] {
        const qint64 elapsed = timer->elapsed();
        delete timer;
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        for (const auto &header : reply->rawHeaderPairs()) {
            m_probeDownload += header.first.size() + header.second.size() + 4;
        }
        if (!client) {
            return;
        }
        // Any HTTP status gives 200 with the elapsed milliseconds, clamped to at least 1, so a 0
        // ms reply reports 1. Cancellation by the deadline timer or a transfer timeout gives 504.
        // Other errors are logged and give 503.
        if (status.isValid()) {
            // Any HTTP answer counts, as it does for the core.
            m_probeDownload += 17;
            answer(client, 200,
                   jsonBody(QJsonObject{{QStringLiteral("delay"), qMax<qint64>(1, elapsed)}}),
                   keepAlive);
        } else if (reply->error() == QNetworkReply::OperationCanceledError ||
                   reply->error() == QNetworkReply::TimeoutError) {
            answer(client, 504, messageBody("Timeout"), keepAlive);
        } else {
            m_log.write(
                CoreLog::Error,
                QStringLiteral("outbound/vless[proxy]: delay test: %1").arg(reply->errorString()));
            answer(client, 503, messageBody("An error occurred in the delay test"), keepAlive);
        }
    });
}

QByteArray ControlApi::connectionsBody() const {
    // `trafficRate` is applied per second at a resolution of hundredths. For example, 2500 ms
    // elapsed gives 250 hundredths, and a rate of 1000 gives 2500 synthetic bytes.
    const qint64 seconds100 = m_started.elapsed() / 10;  // hundredths of a second
    const qint64 synthetic = m_settings.trafficRate * seconds100 / 100;
    // Download is the probe bytes plus the synthetic amount, and upload is the probe bytes plus a
    // quarter of it. The connection list is always empty and memory is a fixed 12 MiB.
    return jsonBody(QJsonObject{
        {QStringLiteral("connections"), QJsonArray()},
        {QStringLiteral("downloadTotal"), m_probeDownload + synthetic},
        {QStringLiteral("memory"), 12 * 1024 * 1024},
        {QStringLiteral("uploadTotal"), m_probeUpload + synthetic / 4},
    });
}

// Only the first /version request writes a timing line; later ones are ignored.
void ControlApi::noteFirstVersion() {
    if (m_versionAnswered) {
        return;
    }
    m_versionAnswered = true;
    noteTiming("version");
}

// Appends one line per event, such as "listen 12.345", giving milliseconds since `m_started` with
// three decimals. Nothing is written when no timing file is set or the file cannot be opened.
void ControlApi::noteTiming(const char *event) {
    if (m_settings.timingFile.isEmpty()) {
        return;
    }
    QFile file(m_settings.timingFile);
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        file.write(QByteArray(event) + ' ' +
                   QByteArray::number(static_cast<double>(m_started.nsecsElapsed()) / 1e6, 'f', 3) +
                   '\n');
    }
}

}  // namespace standin
