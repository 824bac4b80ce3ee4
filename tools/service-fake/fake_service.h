#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "core/json/ordered_json.h"

class QTcpSocket;

namespace corvane::fake {

class DemoWorld;

// One request as the fake received it.
struct RecordedRequest {
    QByteArray method;  // "GET", "POST", ...
    QString path;       // "/api/me"; without the query
    QList<std::pair<QString, QString>> query;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QString remoteAddress;
    qint64 receivedAtMs = 0;  // on the fake's own monotonic clock

    // Header value by case-insensitive name; a null array when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // Value of a query item; a null string when absent.
    QString queryValue(const QString &key) const;
    // The body as JSON; a null value when it is empty or not JSON.
    JsonValue json() const;
};

// What the fake sends back for one request.
struct FakeAnswer {
    enum class Fault {
        None,
        DropConnection,  // close the connection without answering
        NoAnswer,        // keep the connection open and never answer
        MalformedBody,   // the status as given, a body that is not valid JSON
    };

    int status = 200;
    QByteArray body;
    QByteArray contentType = QByteArrayLiteral("application/json");
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Wait this long before answering (or before dropping the connection).
    std::chrono::milliseconds delay{0};
    Fault fault = Fault::None;
    // A generated body of this many bytes, written piece by piece as the
    // connection drains (the speed-test download); body is ignored then.
    qint64 generatedBytes = 0;
    // Scripted answers only: let the demo world answer, after the delay.
    bool fromWorld = false;
    // A HEAD request: the head alone, announcing the length a GET would get,
    // so that a kept-alive connection stays in step.
    bool headOnly = false;

    static FakeAnswer json(int status, const JsonValue &body);
    static FakeAnswer text(int status, QByteArray body,
                           QByteArray contentType = QByteArrayLiteral("text/plain"));
    static FakeAnswer empty(int status);
    static FakeAnswer dropConnection(std::chrono::milliseconds delay = {});
    static FakeAnswer noAnswer();
    static FakeAnswer malformed(int status = 200);
    // The world's normal answer, delivered late.
    static FakeAnswer worldAfter(std::chrono::milliseconds delay);
};

// A fake of the whole service API on loopback: the demo world answers every
// endpoint, and answers can be scripted per path to misbehave on purpose.
// Every request is recorded. Used by the service-fake program and, in-process,
// by the tests.
class FakeService : public QAbstractHttpServer {
public:
    explicit FakeService(QObject *parent = nullptr);
    ~FakeService() override;

    // Listens on 127.0.0.1 (or the given address); port 0 picks a free one.
    // Returns the port, 0 on failure.
    quint16 listenOnLoopback(quint16 port = 0);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:PORT" and that + "/api".
    QString rootUrl() const;
    QString apiBaseUrl() const;

    DemoWorld &world() { return *m_world; }

    // The next `times` requests to `path` (a full server path such as
    // "/api/me"; method empty = any) get `answer` instead of the world's.
    // times < 0: until clearScripts(). Rules are tried in the order added.
    void script(const QString &path, FakeAnswer answer, int times = 1,
                const QByteArray &method = {});
    void scriptAlways(const QString &path, FakeAnswer answer, const QByteArray &method = {});
    void clearScripts();

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }
    // Called for every request as it arrives (the program logs with it).
    void setRequestObserver(std::function<void(const RecordedRequest &)> observer);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Rule {
        QByteArray method;
        QString path;
        FakeAnswer answer;
        int remaining;
    };

    void deliver(QTcpSocket *socket, const FakeAnswer &answer);
    void write(QTcpSocket *socket, const FakeAnswer &answer);

    std::unique_ptr<DemoWorld> m_world;
    QList<Rule> m_rules;
    QList<RecordedRequest> m_requests;
    std::function<void(const RecordedRequest &)> m_observer;
    QElapsedTimer m_clock;
    quint16 m_port = 0;
};

}  // namespace corvane::fake
