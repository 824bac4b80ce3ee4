/*
 * Records each incoming request and picks its answer: the first scripted rule whose path and
 * method match, otherwise the DemoWorld. A scripted answer may instead ask for the world's answer
 * with the script's own delay. Delivery then applies a fault (drop, silence, broken body) or
 * writes a raw HTTP/1.1 response, on a timer when delayed. Large generated bodies are streamed as
 * the socket drains, so only a few pieces wait in its buffer.
 */
#include "fake_service.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include "core/errors/errors.h"
#include "demo_world.h"

namespace corvane::fake {

namespace {

// Gives the upper-case name that Rule::method is compared with; any method not listed becomes
// "UNKNOWN", so no method-restricted rule matches it.
QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Head:
            return "HEAD";
        case QHttpServerRequest::Method::Options:
            return "OPTIONS";
        case QHttpServerRequest::Method::Patch:
            return "PATCH";
        case QHttpServerRequest::Method::Connect:
            return "CONNECT";
        case QHttpServerRequest::Method::Trace:
            return "TRACE";
        default:
            return "UNKNOWN";
    }
}

// Statuses not listed, such as 302, get the generic word "Status", so the status line stays well
// formed.
QByteArray reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 422:
            return "Unprocessable Entity";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "Status";
    }
}

// One streamed piece is 65536 bytes; write() keeps about four of them queued in the socket.
constexpr qint64 kStreamPiece = 64 * 1024;

}  // namespace

// Returns the first case-insensitive match, so "content-type" finds "Content-Type"; a repeated
// header yields only its first value.
QByteArray RecordedRequest::header(const QByteArray &name) const {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const {
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QString RecordedRequest::queryValue(const QString &key) const {
    for (const auto &[name, value] : query) {
        if (name == key) {
            return value;
        }
    }
    return {};
}

// A whitespace-only body counts as empty; that and a FormatError from the parser both give a null
// value instead of an exception.
JsonValue RecordedRequest::json() const {
    if (body.trimmed().isEmpty()) {
        return {};
    }
    try {
        return parseJson(body);
    } catch (const FormatError &) {
        return {};
    }
}

FakeAnswer FakeAnswer::json(int status, const JsonValue &body) {
    FakeAnswer answer;
    answer.status = status;
    answer.body = toCompactJson(body);
    return answer;
}

FakeAnswer FakeAnswer::text(int status, QByteArray body, QByteArray contentType) {
    FakeAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.contentType = std::move(contentType);
    return answer;
}

// Clearing the content type means write() sends no Content-Type header, only Content-Length: 0.
FakeAnswer FakeAnswer::empty(int status) {
    FakeAnswer answer;
    answer.status = status;
    answer.contentType.clear();
    return answer;
}

FakeAnswer FakeAnswer::dropConnection(std::chrono::milliseconds delay) {
    FakeAnswer answer;
    answer.fault = Fault::DropConnection;
    answer.delay = delay;
    return answer;
}

FakeAnswer FakeAnswer::noAnswer() {
    FakeAnswer answer;
    answer.fault = Fault::NoAnswer;
    return answer;
}

FakeAnswer FakeAnswer::malformed(int status) {
    FakeAnswer answer;
    answer.status = status;
    answer.fault = Fault::MalformedBody;
    return answer;
}

// Only meaningful as a scripted answer: handleRequest() replaces it with the world's answer but
// keeps this delay.
FakeAnswer FakeAnswer::worldAfter(std::chrono::milliseconds delay) {
    FakeAnswer answer;
    answer.fromWorld = true;
    answer.delay = delay;
    return answer;
}

FakeService::FakeService(QObject *parent)
    : QAbstractHttpServer(parent), m_world(std::make_unique<DemoWorld>()) {
    m_clock.start();
}

FakeService::~FakeService() = default;

quint16 FakeService::listenOnLoopback(quint16 port) {
    // listen() gives the bound port, or 0 on failure; with port 0 the system picks a free one, and
    // rootUrl() uses the stored value.
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

QString FakeService::rootUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString FakeService::apiBaseUrl() const {
    return rootUrl() + QStringLiteral("/api");
}

void FakeService::script(const QString &path, FakeAnswer answer, int times,
                         const QByteArray &method) {
    // Upper-cased so "get" matches the recorded "GET"; an empty method stays empty and matches any
    // method.
    m_rules.append(Rule{method.toUpper(), path, std::move(answer), times});
}

void FakeService::scriptAlways(const QString &path, FakeAnswer answer, const QByteArray &method) {
    script(path, std::move(answer), -1, method);
}

void FakeService::clearScripts() {
    m_rules.clear();
}

QList<RecordedRequest> FakeService::requestsTo(const QString &path) const {
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : m_requests) {
        if (request.path == path) {
            matching.append(request);
        }
    }
    return matching;
}

void FakeService::setRequestObserver(std::function<void(const RecordedRequest &)> observer) {
    m_observer = std::move(observer);
}

// Recording comes first, so requests that end in a drop or in silence still appear in requests()
// and reach the observer.
bool FakeService::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path();
    for (const auto &[key, value] : request.query().queryItems(QUrl::FullyDecoded)) {
        recorded.query.append({key, value});
    }
    recorded.headers = request.headers();
    recorded.body = request.body();
    recorded.remoteAddress = request.remoteAddress().toString();
    recorded.receivedAtMs = m_clock.elapsed();
    m_requests.append(recorded);
    if (m_observer) {
        m_observer(recorded);
    }

    FakeAnswer answer;
    bool scripted = false;
    // The first matching rule wins. A positive count is decremented and the rule removed at zero:
    // times 2 answers two requests, then the world answers. A negative count is never decremented,
    // so the rule stays until clearScripts().
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        Rule &rule = m_rules[i];
        if (rule.path != recorded.path ||
            (!rule.method.isEmpty() && rule.method != recorded.method)) {
            continue;
        }
        answer = rule.answer;
        scripted = true;
        if (rule.remaining > 0 && --rule.remaining == 0) {
            m_rules.removeAt(i);
        }
        break;
    }
    if (!scripted) {
        answer = m_world->handle(recorded);
    } else if (answer.fromWorld) {
        const std::chrono::milliseconds delay = answer.delay;
        answer = m_world->handle(recorded);
        answer.delay = delay;
    }

    // Set after the answer is chosen, so it applies to scripted and world answers alike; write()
    // then sends the head with the full Content-Length.
    answer.headOnly = recorded.method == "HEAD";

    // If the socket is deleted before the timer fires, the QPointer reads null and nothing is
    // sent; the answer is captured by copy because this frame is gone by then.
    if (answer.delay.count() > 0) {
        const QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(answer.delay, this, [this, guarded, answer] {
            if (guarded) {
                deliver(guarded.data(), answer);
            }
        });
    } else {
        deliver(socket, answer);
    }
    return true;
}

void FakeService::missingHandler(const QHttpServerRequest &, QTcpSocket *socket) {
    write(socket, FakeAnswer::json(404, JsonObject{{QStringLiteral("detail"), "Not Found"}}));
}

// Any delay has already passed when this runs, so a delayed drop closes late; NoAnswer writes
// nothing and leaves the socket open.
void FakeService::deliver(QTcpSocket *socket, const FakeAnswer &answer) {
    switch (answer.fault) {
        case FakeAnswer::Fault::DropConnection:
            socket->disconnectFromHost();
            return;
        case FakeAnswer::Fault::NoAnswer:
            return;
        // The scripted status and headers stay; only the body becomes an unterminated JSON object,
        // still labelled application/json.
        case FakeAnswer::Fault::MalformedBody: {
            FakeAnswer broken = answer;
            broken.fault = FakeAnswer::Fault::None;
            broken.contentType = QByteArrayLiteral("application/json");
            broken.body = QByteArrayLiteral("{\"detail\": \"half an obj");
            write(socket, broken);
            return;
        }
        case FakeAnswer::Fault::None:
            write(socket, answer);
            return;
    }
}

void FakeService::write(QTcpSocket *socket, const FakeAnswer &answer) {
    // For a generated body the announced length is generatedBytes and body is ignored; a HEAD
    // answer announces it but stops after the head.
    const qint64 length = answer.generatedBytes > 0 ? answer.generatedBytes : answer.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                      reasonPhrase(answer.status) + "\r\n";
    if (!answer.contentType.isEmpty()) {
        head += "Content-Type: " + answer.contentType + "\r\n";
    }
    for (const auto &[name, value] : answer.headers) {
        head += name + ": " + value + "\r\n";
    }
    head += "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
    socket->write(head);
    if (answer.headOnly) {
        return;
    }
    if (answer.generatedBytes <= 0) {
        socket->write(answer.body);
        return;
    }

    // A large body goes out piece by piece, as the client takes it, so the
    // fake never holds it in memory and the client sees a real stream.
    struct Pending {
        qint64 left;
        QMetaObject::Connection connection;
    };
    // Shared by every call of pump: left counts bytes still to generate, and the connection is
    // kept so the last call can disconnect.
    auto pending = std::make_shared<Pending>(Pending{answer.generatedBytes, {}});
    const QPointer<QTcpSocket> guarded(socket);
    const auto pump = [guarded, pending] {
        if (!guarded) {
            return;
        }
        // Refills only while fewer than four pieces are queued. Example: 1,000,000 bytes go out as
        // 15 full pieces and a last one of 16,960 bytes, about four at first, then topped up on
        // each bytesWritten.
        while (pending->left > 0 && guarded->bytesToWrite() < 4 * kStreamPiece) {
            const qint64 size = std::min(pending->left, kStreamPiece);
            guarded->write(QByteArray(size, 'x'));
            pending->left -= size;
        }
        if (pending->left == 0) {
            QObject::disconnect(pending->connection);
        }
    };
    // The socket is the context, so the connection ends with it; pump() runs once directly to
    // start, since bytesWritten only follows earlier writes.
    pending->connection = QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    pump();
}

}  // namespace corvane::fake
