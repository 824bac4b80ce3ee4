// The HTTP client against the service fake and a few raw sockets, all on
// loopback: the token hook, JSON in and out, streaming, and every failure kind.

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/http/http_client.h"
#include "core/http/http_error.h"
#include "fixtures/async_support.h"
#include "fixtures/service_fake_fixture.h"

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;

namespace {

// A TCP server whose connections do what the test needs: nothing at all
// (never read, never answer), or answer a request slowly, a piece at a time.
class RawServer {
public:
    // Silent accepts connections and never touches them; Drip answers each request with a JSON
    // array sent one digit at a time.
    enum class Mode { Silent, Drip };

    // pieces and gap matter only for Drip: they set how many timer ticks each write a digit and
    // how far apart those ticks are.
    explicit RawServer(Mode mode, int pieces = 0, std::chrono::milliseconds gap = 0ms)
        : m_mode(mode), m_pieces(pieces), m_gap(gap) {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // Drains every pending connection in one signal, since several may have queued before
            // the slot runs.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // A small read buffer: once it is full Qt stops reading, the
                // kernel buffers fill, and the client's upload really stalls.
                socket->setReadBufferSize(1024);
                // The socket stays a child of the server, so the server's
                // destruction ends every connection.
                if (m_mode == Mode::Drip) {
                    startDrip(socket);
                }
            }
        });
        // Port 0 lets the system choose a free loopback port; port() reports it, and it is 0 if
        // listening failed.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void startDrip(QTcpSocket *socket) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Only the first read that holds the end of the headers starts an answer. The started
            // property stops later reads on the same connection from writing a second answer, and
            // reads without the blank line are dropped unanswered.
            if (!socket->readAll().contains("\r\n\r\n") || socket->property("started").toBool()) {
                return;
            }
            socket->setProperty("started", true);
            // Content-Length is pieces + 2: the opening bracket, one digit per piece, and the
            // closing bracket. With 8 pieces the body is "[11111111]", 10 bytes.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(m_pieces + 2) + "\r\n\r\n[");
            // The timer is parented to the socket, so it is destroyed with the connection.
            auto *timer = new QTimer(socket);
            // The count lives on the heap because the lambda captures by value and is not mutable;
            // each connection gets its own counter.
            auto sent = std::make_shared<int>(0);
            const int pieces = m_pieces;
            // pieces is copied in, so the ticks need nothing from the RawServer itself.
            QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, pieces] {
                *sent += 1;
                // The last piece also closes the array, which completes exactly Content-Length
                // bytes, and the timer stops there.
                socket->write(*sent == pieces ? "1]" : "1");
                if (*sent == pieces) {
                    timer->stop();
                }
            });
            // Every piece, the first included, waits one gap, so the client sees a silence of that
            // length before each digit.
            timer->start(m_gap);
        });
    }

    QTcpServer m_server;
    Mode m_mode;
    int m_pieces;
    std::chrono::milliseconds m_gap;
};

// Without a box the client gets an empty AccessTokenReader. With a box it gets the reader from
// tokenReaderFor, which the tests inspect through the box's token and reads.
std::unique_ptr<HttpClient> clientFor(const ServiceFakeFixture &fixture,
                                      std::shared_ptr<TokenBox> box = {}) {
    return std::make_unique<HttpClient>(
        fakeClientOptions(fixture), box ? tokenReaderFor(box) : HttpClient::AccessTokenReader());
}

// Sends the request and, once the caller is resumed (answered or failed),
// tells how many of the client's requests are still out.
QCoro::Task<int> inFlightWhenResumed(HttpClient *client, HttpRequest request) {
    // Only HttpError is swallowed, so a failed request still yields a count; any other exception
    // propagates out of the task.
    try {
        co_await client->send(std::move(request));
    } catch (const HttpError &) {
    }
    // Read right after the await returns, so it shows whether the client stopped counting the
    // request before resuming its caller.
    co_return client->requestsInFlight();
}

}  // namespace

class HttpClientTest : public QObject {
    Q_OBJECT

private slots:
    void requestWithoutStoredTokenHasNoAuthorization();
    void tokenIsReadAgainForEveryRequest();
    void unauthorisedAnswerIsBadResponseAndKeepsToken();
    void jsonBodyGoesOutCompactAndAnswerIsDecoded();
    void answersThatAreNotJson_data();
    void answersThatAreNotJson();
    void queryValuesAreEncoded();
    void failureKinds_data();
    void failureKinds();
    void receiveLimitBoundsSilenceNotTheWholeAnswer();
    void streamHandsOverChunksAndKeepsNothing();
    void cancelledRequestFailsWithCancel();
    void displayTextNamesKindAndStatus();
    void timedOutRequestsGiveTheirConnectionsBack();
    void requestsInFlightEndBeforeTheCallerResumes();
};

// Client paths are relative to a base that maps "/regions" to "/api/regions" on the fake. With an
// empty box the header is left out, yet the reader is still asked once, and Content-Type is
// application/json even on a GET.
void HttpClientTest::requestWithoutStoredTokenHasNoAuthorization() {
    ServiceFakeFixture fixture;
    QVERIFY(fixture.listening());
    auto box = std::make_shared<TokenBox>();
    auto client = clientFor(fixture, box);

    const auto outcome = awaitOutcome(client->get(QStringLiteral("/regions")));
    QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
    QCOMPARE(outcome.value->statusCode, 200);

    const auto requests = fixture.service.requestsTo(QStringLiteral("/api/regions"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].header("Content-Type"), QByteArray("application/json"));
    QVERIFY(!requests[0].hasHeader("Authorization"));
    QCOMPARE(box->reads, 1);
}

void HttpClientTest::tokenIsReadAgainForEveryRequest() {
    ServiceFakeFixture fixture;
    auto box = std::make_shared<TokenBox>();
    auto client = clientFor(fixture, box);

    // The box is filled after the client is built, which works only because the token is fetched
    // for each request rather than at construction.
    box->token = fixture.demoToken();
    QVERIFY(awaitOutcome(client->get(QStringLiteral("/me"))).succeeded());
    const QString second = fixture.demoToken();
    box->token = second;
    QVERIFY(awaitOutcome(client->get(QStringLiteral("/me"))).succeeded());
    box->token.reset();
    QVERIFY(awaitOutcome(client->get(QStringLiteral("/regions"))).succeeded());
    box->token = QString();  // stored but empty: no header either
    QVERIFY(awaitOutcome(client->get(QStringLiteral("/regions"))).succeeded());

    const auto requests = fixture.service.requests();
    QCOMPARE(requests.size(), 4);
    QVERIFY(requests[0].header("Authorization").startsWith("Bearer fake-"));
    QCOMPARE(requests[1].header("Authorization"), "Bearer " + second.toUtf8());
    QVERIFY(!requests[2].hasHeader("Authorization"));
    QVERIFY(!requests[3].hasHeader("Authorization"));
    // One read per request, none cached: four requests, four reads.
    QCOMPARE(box->reads, 4);
}

// A 401 is a plain BadResponse carrying the status and the decoded JSON detail, and the client
// must leave the stored token as it was.
void HttpClientTest::unauthorisedAnswerIsBadResponseAndKeepsToken() {
    ServiceFakeFixture fixture;
    auto box = std::make_shared<TokenBox>();
    box->token = QStringLiteral("revoked-token");
    auto client = clientFor(fixture, box);

    const auto outcome = awaitOutcome(client->get(QStringLiteral("/me")));
    const auto error = outcome.errorAs<HttpError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), HttpErrorKind::BadResponse);
    QCOMPARE(error->statusCode(), 401);
    QCOMPARE(error->body().toObject().value(QStringLiteral("detail")).toString(),
             QStringLiteral("Could not validate credentials"));
    QCOMPARE(box->token.value_or(QStringLiteral("<none>")), QStringLiteral("revoked-token"));
}

void HttpClientTest::jsonBodyGoesOutCompactAndAnswerIsDecoded() {
    ServiceFakeFixture fixture;
    // The answer's keys are scripted in z, a order, so the check below shows that decoding keeps
    // their order instead of sorting them.
    fixture.service.scriptAlways(
        QStringLiteral("/api/echo"),
        fake::FakeAnswer::json(201,
                               JsonObject{{QStringLiteral("z"), 1}, {QStringLiteral("a"), "два"}}));
    auto client = clientFor(fixture);

    const JsonObject body{{QStringLiteral("region_id"), 3}, {QStringLiteral("name"), "Windows PC"}};
    const auto outcome = awaitOutcome(client->post(QStringLiteral("/echo"), JsonValue(body)));
    QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
    QCOMPARE(outcome.value->statusCode, 201);
    QCOMPARE(outcome.value->data.toObject().keys(),
             (QStringList{QStringLiteral("z"), QStringLiteral("a")}));
    QCOMPARE(outcome.value->data.toObject().value(QStringLiteral("a")).toString(),
             QStringLiteral("два"));

    const auto requests = fixture.service.requestsTo(QStringLiteral("/api/echo"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].method, QByteArray("POST"));
    // The body must be compact and keep insertion order: region_id before name, no spaces.
    QCOMPARE(requests[0].body, QByteArray("{\"region_id\":3,\"name\":\"Windows PC\"}"));

    // A POST without a body sends none.
    QVERIFY(awaitOutcome(client->post(QStringLiteral("/echo"))).succeeded());
    const auto bare = fixture.service.requestsTo(QStringLiteral("/api/echo"));
    QCOMPARE(bare.size(), 2);
    QVERIFY(bare[1].body.isEmpty());
}

void HttpClientTest::answersThatAreNotJson_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("expectedType");
    QTest::addColumn<QString>("expectedText");

    // Each row scripts a 200 answer. expectedText is compared with toString() and stays empty for
    // rows whose value is not a string.
    QTest::newRow("empty body is null") << QByteArray() << QByteArray("application/json")
                                        << int(JsonValue::Type::Null) << QString();
    QTest::newRow("plain text stays text")
        << QByteArray("pong") << QByteArray("text/plain") << int(JsonValue::Type::String)
        << QStringLiteral("pong");
    // Without a Content-Type the body is still tried as JSON, so "[1,2]" comes back as an array.
    QTest::newRow("JSON without content type is decoded")
        << QByteArray("[1,2]") << QByteArray() << int(JsonValue::Type::Array) << QString();
}

void HttpClientTest::answersThatAreNotJson() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(int, expectedType);
    QFETCH(QString, expectedText);

    ServiceFakeFixture fixture;
    fixture.service.script(QStringLiteral("/api/thing"),
                           fake::FakeAnswer::text(200, body, contentType));
    auto client = clientFor(fixture);
    const auto outcome = awaitOutcome(client->get(QStringLiteral("/thing")));
    QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
    QCOMPARE(int(outcome.value->data.type()), expectedType);
    QCOMPARE(outcome.value->data.toString(), expectedText);
}

void HttpClientTest::queryValuesAreEncoded() {
    ServiceFakeFixture fixture;
    auto client = clientFor(fixture);
    // Space, ampersand, equals, plus, slash, a Cyrillic letter and a question mark would each
    // split or change the query if sent raw; the fake must read back the same string.
    const QString tricky = QStringLiteral("a b&c=d+e/ф?");
    QVERIFY(awaitOutcome(client->get(QStringLiteral("/ads/current"),
                                     {{QStringLiteral("platform"), QStringLiteral("windows")},
                                      {QStringLiteral("user_id"), tricky}}))
                .succeeded());
    const auto requests = fixture.service.requestsTo(QStringLiteral("/api/ads/current"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].queryValue(QStringLiteral("platform")), QStringLiteral("windows"));
    QCOMPARE(requests[0].queryValue(QStringLiteral("user_id")), tricky);
}

// How failureKinds provokes each failure; every value has a data row and a case in the switch.
enum class Setup {
    ScriptedStatus,
    DroppedConnection,
    Refused,
    MalformedSuccess,
    MalformedFailure,
    NoAnswer,
    NoAnswerToPost,
    SilentTls,
    UntrustedCertificate,
    StalledUpload,
};
// Registration lets Setup serve as a QTest data column.
Q_DECLARE_METATYPE(Setup)

void HttpClientTest::failureKinds_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");  // -1: no response

    QTest::newRow("503 is a bad response")
        << Setup::ScriptedStatus << int(HttpErrorKind::BadResponse) << 503;
    QTest::newRow("closed without answer is a connection error")
        << Setup::DroppedConnection << int(HttpErrorKind::ConnectionError) << -1;
    QTest::newRow("refused connection is a connection error")
        << Setup::Refused << int(HttpErrorKind::ConnectionError) << -1;
    QTest::newRow("200 with broken JSON is unknown")
        << Setup::MalformedSuccess << int(HttpErrorKind::Unknown) << 200;
    QTest::newRow("500 with broken JSON is still a bad response")
        << Setup::MalformedFailure << int(HttpErrorKind::BadResponse) << 500;
    QTest::newRow("no answer within the receive limit")
        << Setup::NoAnswer << int(HttpErrorKind::ReceiveTimeout) << -1;
    QTest::newRow("POST never answered within the receive limit")
        << Setup::NoAnswerToPost << int(HttpErrorKind::ReceiveTimeout) << -1;
    QTest::newRow("TLS handshake never completes within the connect limit")
        << Setup::SilentTls << int(HttpErrorKind::ConnectionTimeout) << -1;
    QTest::newRow("untrusted certificate")
        << Setup::UntrustedCertificate << int(HttpErrorKind::BadCertificate) << -1;
    QTest::newRow("upload stalls past the send limit")
        << Setup::StalledUpload << int(HttpErrorKind::SendTimeout) << -1;
}

void HttpClientTest::failureKinds() {
    QFETCH(Setup, setup);
    QFETCH(int, kind);
    QFETCH(int, status);

    ServiceFakeFixture fixture;
    // Limits of 400 ms keep the timeout rows short; some cases override them.
    HttpClientOptions options = fakeClientOptions(fixture, 400ms, 400ms);
    // Declared before the switch so the servers and the certificate folder stay alive until the
    // request below has finished.
    std::unique_ptr<RawServer> raw;
    std::unique_ptr<fake::FakeService> secure;
    QTemporaryDir certificateDir;
    HttpRequest request;
    request.path = QStringLiteral("/me");

    switch (setup) {
        case Setup::ScriptedStatus:
            // The JSON body is empty, so only the 503 status decides the kind.
            fixture.service.script(QStringLiteral("/api/me"), fake::FakeAnswer::json(503, {}));
            break;
        case Setup::DroppedConnection:
            // Always: Qt resends an idempotent request once when a kept-alive
            // connection closes under it.
            fixture.service.scriptAlways(QStringLiteral("/api/me"),
                                         fake::FakeAnswer::dropConnection());
            break;
        case Setup::Refused: {
            // A probe listens only to obtain a free port; once it closes, connecting there is
            // refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            options.baseUrl = QStringLiteral("http://127.0.0.1:%1/api").arg(probe.serverPort());
            break;  // the probe closes here, so nothing listens on its port
        }
        case Setup::MalformedSuccess:
            fixture.service.script(QStringLiteral("/api/me"), fake::FakeAnswer::malformed(200));
            break;
        case Setup::MalformedFailure:
            fixture.service.script(QStringLiteral("/api/me"), fake::FakeAnswer::malformed(500));
            break;
        case Setup::NoAnswer:
            fixture.service.script(QStringLiteral("/api/me"), fake::FakeAnswer::noAnswer());
            break;
        case Setup::NoAnswerToPost:
            fixture.service.script(QStringLiteral("/api/me"), fake::FakeAnswer::noAnswer());
            // Same silent answer, but the request carries a body, so the receive limit must still
            // apply after an upload.
            request.method = QByteArrayLiteral("POST");
            request.body = JsonValue(JsonObject{{QStringLiteral("email"), "a@b.c"}});
            break;
        case Setup::SilentTls:
            // The silent server accepts the TCP connection but never speaks TLS, so the handshake
            // stalls and the connect limit fires, not the receive limit.
            raw = std::make_unique<RawServer>(RawServer::Mode::Silent);
            options.baseUrl = QStringLiteral("https://127.0.0.1:%1/api").arg(raw->port());
            break;
        case Setup::UntrustedCertificate: {
            // QSKIP ends this row as skipped when Qt has no TLS backend.
            if (!QSslSocket::supportsSsl()) {
                QSKIP("no TLS backend");
            }
            const QString key = certificateDir.filePath(QStringLiteral("key.pem"));
            const QString cert = certificateDir.filePath(QStringLiteral("cert.pem"));
            QProcess openssl;
            openssl.start(
                QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                 key, QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("1"),
                 QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")});
            // Waits up to 60 s; if openssl is missing or the run fails, the row fails.
            QVERIFY2(openssl.waitForFinished(60000) && openssl.exitCode() == 0,
                     "openssl could not make a test certificate");
            QFile certFile(cert);
            QFile keyFile(key);
            QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
            secure = std::make_unique<fake::FakeService>();
            secure->sslSetup(QSslCertificate(&certFile, QSsl::Pem),
                             QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
            QVERIFY(secure->listenOnLoopback() != 0);
            options.baseUrl = QStringLiteral("https://127.0.0.1:%1/api").arg(secure->port());
            // A long connect limit lets the handshake reach the certificate check instead of
            // ending as a connect timeout.
            options.connectTimeout = 10s;
            break;
        }
        case Setup::StalledUpload:
            // The silent server never reads past its 1024-byte buffer. Once the kernel buffers
            // fill, the upload stops moving and only the 400 ms send limit can end it.
            raw = std::make_unique<RawServer>(RawServer::Mode::Silent);
            options.baseUrl = QStringLiteral("http://127.0.0.1:%1/api").arg(raw->port());
            options.sendTimeout = 400ms;
            options.receiveTimeout = 0ms;
            request.method = QByteArrayLiteral("POST");
            // Far more than the socket buffers on both ends take in.
            request.body = JsonValue(QString(64 * 1024 * 1024, QLatin1Char('x')));
            break;
    }

    HttpClient client(options);
    const auto outcome = awaitOutcome(client.send(request));
    // A request that never ends fails here, so the checks below never inspect an unfinished
    // outcome.
    QVERIFY2(outcome.finished, "the request never finished");
    const auto error = outcome.errorAs<HttpError>();
    QVERIFY2(error, qPrintable(outcome.errorText()));
    QCOMPARE(int(error->kind()), kind);
    // Rows with no response require the status code to be unset; the other rows require it to
    // equal the row's status.
    if (status < 0) {
        QVERIFY(!error->statusCode());
    } else {
        QCOMPARE(error->statusCode(), status);
    }
}

void HttpClientTest::receiveLimitBoundsSilenceNotTheWholeAnswer() {
    // Eight pieces 150 ms apart take far longer than the 400 ms limit in
    // total, but no gap is that long.
    RawServer drip(RawServer::Mode::Drip, 8, 150ms);
    HttpClientOptions options;
    options.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(drip.port());
    options.receiveTimeout = 400ms;
    HttpClient client(options);
    const auto outcome = awaitOutcome(client.get(QStringLiteral("/slow")));
    QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
    // 8 pieces at 150 ms take about 1.2 s in total, three times the 400 ms limit, yet the whole
    // body arrives: the limit bounds each silence, not the whole answer.
    QCOMPARE(toCompactJson(outcome.value->data), QByteArray("[11111111]"));
}

void HttpClientTest::streamHandsOverChunksAndKeepsNothing() {
    ServiceFakeFixture fixture;
    HttpClientOptions options = fakeClientOptions(fixture);
    // The download route lives outside /api, so the base is the fake's root URL.
    options.baseUrl = fixture.service.rootUrl();
    HttpClient client(options);

    auto received = std::make_shared<qint64>(0);
    auto chunks = std::make_shared<int>(0);
    HttpRequest request;
    request.path = QStringLiteral("/tools/speedtest/download");
    request.query = {{QStringLiteral("size_mb"), QStringLiteral("10")}};
    const auto outcome =
        awaitOutcome(client.stream(request, [received, chunks](const QByteArray &c) {
            *received += c.size();
            *chunks += 1;
        }));
    QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
    // 10 MiB is 10485760 bytes, all passed to the callback in more than one chunk, while the
    // result's data stays null.
    QCOMPARE(*received, qint64(10) * 1024 * 1024);
    QVERIFY(*chunks > 1);
    QVERIFY(outcome.value->data.isNull());

    // An error answer of a stream is decoded, not handed to the callback.
    request.query = {{QStringLiteral("size_mb"), QStringLiteral("0")}};
    *received = 0;
    const auto refused = awaitOutcome(
        client.stream(request, [received](const QByteArray &c) { *received += c.size(); }));
    const auto error = refused.errorAs<HttpError>();
    QVERIFY(error);
    QCOMPARE(error->statusCode(), 422);
    QVERIFY(error->body().isObject());
    QCOMPARE(*received, 0);
}

void HttpClientTest::cancelledRequestFailsWithCancel() {
    ServiceFakeFixture fixture;
    fixture.service.script(QStringLiteral("/api/me"), fake::FakeAnswer::noAnswer());
    auto client = clientFor(fixture);
    HttpRequest request;
    request.path = QStringLiteral("/me");
    request.cancelToken = std::make_shared<HttpCancelToken>();
    // Cancels after 100 ms; the scripted answer never comes, so only the token can end the
    // request.
    QTimer::singleShot(100ms, [token = request.cancelToken] { token->cancel(); });

    const auto outcome = awaitOutcome(client->send(request));
    const auto error = outcome.errorAs<HttpError>();
    QVERIFY2(error, qPrintable(outcome.errorText()));
    QCOMPARE(error->kind(), HttpErrorKind::Cancel);

    // A token cancelled before the request starts stops it before it is sent.
    fixture.service.clearRequests();
    // The same token is reused, and it is already cancelled.
    const auto early = awaitOutcome(client->send(request));
    QCOMPARE(early.errorAs<HttpError>()->kind(), HttpErrorKind::Cancel);
    // Nothing reached the fake, so the cancel is checked before anything is sent.
    QVERIFY(fixture.service.requests().isEmpty());
}

void HttpClientTest::displayTextNamesKindAndStatus() {
    const HttpError notFound(HttpErrorKind::BadResponse,
                             QStringLiteral("The server answered with status code 404."), 404);
    // The display text is "HttpError [", the kind's name, "]: ", then the message.
    QCOMPARE(notFound.displayText(),
             QStringLiteral("HttpError [bad response]: The server answered with status code 404."));
    const HttpError timeout(HttpErrorKind::ReceiveTimeout, QStringLiteral("nothing came"));
    QVERIFY(timeout.displayText().contains(QStringLiteral("receive timeout")));
    // A failure after the status line still names the status.
    const HttpError cut(HttpErrorKind::ConnectionError, QStringLiteral("closed"), 200);
    QVERIFY(cut.displayText().contains(QStringLiteral("200")));
}

// Qt keeps at most six connections per server. A request that timed out
// must give its connection back: otherwise, after six of them, nothing
// reaches the service again until the program restarts.
void HttpClientTest::timedOutRequestsGiveTheirConnectionsBack() {
    ServiceFakeFixture fixture;
    // The 150 ms limit makes each attempt end as a quick ReceiveTimeout.
    HttpClient client(fakeClientOptions(fixture, 2s, 150ms));
    fixture.service.scriptAlways(QStringLiteral("/api/regions"), fake::FakeAnswer::noAnswer());
    // Eight attempts, more than the six connections Qt keeps per server.
    for (int attempt = 1; attempt <= 8; ++attempt) {
        const auto outcome = awaitOutcome(client.get(QStringLiteral("/regions")));
        const auto error = outcome.errorAs<HttpError>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        QVERIFY2(
            error->kind() == HttpErrorKind::ReceiveTimeout,
            qPrintable(QStringLiteral("attempt %1: %2").arg(attempt).arg(outcome.errorText())));
        // Every attempt must reach the fake, so the count grows by one per pass; it would stall at
        // six if timed-out connections were not given back.
        QCOMPARE(fixture.service.requestsTo(QStringLiteral("/api/regions")).size(), attempt);
    }
    // With the scripts cleared, the route answers normally and one more request must succeed.
    fixture.service.clearScripts();
    const auto outcome = awaitOutcome(client.get(QStringLiteral("/regions")));
    QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
}

void HttpClientTest::requestsInFlightEndBeforeTheCallerResumes() {
    ServiceFakeFixture fixture;
    fixture.service.script(QStringLiteral("/api/me"), fake::FakeAnswer::noAnswer());
    auto client = clientFor(fixture);
    QCOMPARE(client->requestsInFlight(), 0);

    HttpRequest held;
    held.path = QStringLiteral("/me");
    held.cancelToken = std::make_shared<HttpCancelToken>();
    // The task starts at once and stays suspended on the unanswered request; it is awaited only at
    // the end.
    QCoro::Task<int> waiting = inFlightWhenResumed(client.get(), held);
    // Counted from the call on, before anything has gone out.
    QCOMPARE(client->requestsInFlight(), 1);

    // An answered request no longer counts when its caller goes on; the
    // unanswered one still does.
    HttpRequest answered;
    answered.path = QStringLiteral("/regions");
    // This caller sees 1, which is the held request alone, so its own answered request was already
    // uncounted when it resumed.
    const auto first = awaitOutcome(inFlightWhenResumed(client.get(), answered));
    QVERIFY2(first.succeeded(), qPrintable(first.errorText()));
    QCOMPARE(*first.value, 1);
    QCOMPARE(client->requestsInFlight(), 1);

    // A failed one (here: cancelled) stops counting the same way.
    held.cancelToken->cancel();
    const auto second = awaitOutcome(std::move(waiting));
    QVERIFY2(second.succeeded(), qPrintable(second.errorText()));
    QCOMPARE(*second.value, 0);
    QCOMPARE(client->requestsInFlight(), 0);
}

QTEST_GUILESS_MAIN(HttpClientTest)
#include "tst_http_client.moc"
