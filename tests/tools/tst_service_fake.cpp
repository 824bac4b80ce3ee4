// The service-fake program as the demo uses it: it starts on the requested
// port, prints the demo account, and its sign-in flows work with the codes it
// prints. Plus the scripting switches.

#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include "core/http/http_client.h"
#include "core/http/http_error.h"
#include "fixtures/async_support.h"
#include "fixtures/service_fake_fixture.h"
#include "fixtures/test_support.h"

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;

namespace {

// Runs service-fake with the arguments; stops it on destruction.
class FakeProcess {
public:
    // "--port 0" lets the program pick a port, which it prints; the caller's switches follow.
    // Channels are merged so waitForLine sees stdout and stderr as one log.
    explicit FakeProcess(QStringList arguments) {
        m_process.setProgram(binPath(QStringLiteral("service-fake")));
        m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} +
                               arguments);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
    }
    // Gives the program 5 s to end after terminate, then kills it, so a test that stops early does
    // not leave it running.
    ~FakeProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    // Waits until the log has a line matching the pattern; its first capture.
    QString waitForLine(const QString &pattern, int timeoutMs = 10000) {
        // Matches against the whole log gathered so far, not only new data. A line printed before
        // the call is still found, and one line can satisfy several calls. Returns the first
        // capture, or an empty string after timeoutMs.
        const QRegularExpression re(pattern);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            const QRegularExpressionMatch match = re.match(m_log);
            if (match.hasMatch()) {
                return match.captured(1);
            }
            // When nothing arrives within 100 ms, pending events run so this process's own queued
            // work keeps moving.
            if (!m_process.waitForReadyRead(100)) {
                QCoreApplication::processEvents();
            }
            // After a timeout this may read nothing; the loop then checks the clock again.
            m_log += QString::fromUtf8(m_process.readAll());
        }
        return {};
    }
    const QString &log() const { return m_log; }
    // Lets tests wait for the exit and read the exit code directly.
    QProcess &process() { return m_process; }

private:
    // Everything read from the program so far; it only grows.
    QProcess m_process;
    QString m_log;
};

// Path and body are taken by value because the coroutine may resume after the caller's temporaries
// are gone. The body is wrapped as an optional JSON value for HttpClient::post.
QCoro::Task<HttpResponse> post(HttpClient *client, QString path, JsonObject body) {
    co_return co_await client->post(path, std::optional<JsonValue>(JsonValue(body)));
}

}  // namespace

// Some tests run the real program to check its command line and log. The others use
// ServiceFakeFixture, whose state and scripted answers are reached directly.
class ServiceFakeTest : public QObject {
    Q_OBJECT

private slots:
    void programServesTheDemoAccount();
    void programScriptsFailures();
    void programRejectsBadSwitches_data();
    void programRejectsBadSwitches();
    void emailRegistrationAndCodes();
    void deviceLimitAndSupportTickets();
    void scriptedAnswersAreUsedInOrder();
    void probePagesKeepTheConnectionInStep_data();
    void probePagesKeepTheConnectionInStep();
};

void ServiceFakeTest::programServesTheDemoAccount() {
    FakeProcess fake({});
    // The port comes from the log because "--port 0" was passed.
    const QString port =
        fake.waitForLine(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
    QVERIFY2(!port.isEmpty(), qPrintable(fake.log()));
    // The next patterns read the same account line again; waitForLine searches the whole log, so
    // order does not matter.
    QCOMPARE(fake.waitForLine(QStringLiteral("demo account: e-mail (\\S+),")),
             QStringLiteral("demo@corvane.test"));
    QCOMPARE(fake.waitForLine(QStringLiteral("password (\\S+),")), QStringLiteral("corvane-demo"));

    HttpClientOptions options;
    options.baseUrl = QStringLiteral("http://127.0.0.1:%1/api").arg(port);
    // The client reads its token through box, so setting or resetting box->token changes what
    // later requests send.
    auto box = std::make_shared<TokenBox>();
    HttpClient client(options, tokenReaderFor(box));

    // E-mail and password.
    const auto login = awaitOutcome(post(&client, QStringLiteral("/auth/email/login"),
                                         {{QStringLiteral("email"), "demo@corvane.test"},
                                          {QStringLiteral("password"), "corvane-demo"}}));
    QVERIFY2(login.succeeded(), qPrintable(login.errorText()));
    box->token = login.value->data.toObject().value(QStringLiteral("access_token")).toString();
    QVERIFY(!box->token->isEmpty());
    // Kept so the end of the test can check that the log never shows it.
    const QString loginToken = *box->token;
    const auto me = awaitOutcome(client.get(QStringLiteral("/me")));
    QVERIFY2(me.succeeded(), qPrintable(me.errorText()));
    // The demo account's id is 42.
    QCOMPARE(me.value->data.toObject().value(QStringLiteral("id")).toInteger(), 42);

    // Telegram: the code is printed to the log, never sent anywhere.
    box->token.reset();
    // Sent without a token. The name carries an @ here but not in the verify calls, and the log
    // line shows it without one, so both forms must reach the same user.
    QVERIFY(awaitOutcome(post(&client, QStringLiteral("/auth/telegram/request-code"),
                              {{QStringLiteral("telegram_username"), "@corvane_demo"}}))
                .succeeded());
    const QString code =
        fake.waitForLine(QStringLiteral("code for telegram:corvane_demo: (\\d{6})"));
    QVERIFY2(!code.isEmpty(), qPrintable(fake.log()));
    // The wrong code is picked to differ from the printed one: 111111, or 222222 when the printed
    // code is 111111.
    const auto wrong =
        awaitOutcome(post(&client, QStringLiteral("/auth/telegram/verify-code"),
                          {{QStringLiteral("telegram_username"), "corvane_demo"},
                           {QStringLiteral("code"), code == "111111" ? "222222" : "111111"}}));
    QCOMPARE(wrong.errorAs<HttpError>()->statusCode(), 400);
    const auto verified = awaitOutcome(post(
        &client, QStringLiteral("/auth/telegram/verify-code"),
        {{QStringLiteral("telegram_username"), "corvane_demo"}, {QStringLiteral("code"), code}}));
    QVERIFY2(verified.succeeded(), qPrintable(verified.errorText()));
    // A code works once.
    const auto reused = awaitOutcome(post(
        &client, QStringLiteral("/auth/telegram/verify-code"),
        {{QStringLiteral("telegram_username"), "corvane_demo"}, {QStringLiteral("code"), code}}));
    // A second verify with the same code is refused with the detail "Code already used".
    QCOMPARE(
        reused.errorAs<HttpError>()->body().toObject().value(QStringLiteral("detail")).toString(),
        QStringLiteral("Code already used"));
    // The log names requests but never a token.
    fake.waitForLine(QStringLiteral("(never)"), 200);
    QVERIFY(!fake.log().contains(loginToken));
    QVERIFY(!fake.log().contains(QStringLiteral("Bearer")));
}

void ServiceFakeTest::programScriptsFailures() {
    // Each switch is checked through what the client sees: /api/regions gets status 503,
    // /api/plans gives an error of kind Unknown, and /api/app/version a ConnectionError. "--code"
    // fixes the printed code to 424242.
    FakeProcess fake({QStringLiteral("--fail"), QStringLiteral("/api/regions=503"),
                      QStringLiteral("--malformed"), QStringLiteral("/api/plans"),
                      QStringLiteral("--drop"), QStringLiteral("/api/app/version"),
                      QStringLiteral("--code"), QStringLiteral("424242")});
    const QString port =
        fake.waitForLine(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
    QVERIFY2(!port.isEmpty(), qPrintable(fake.log()));
    HttpClientOptions options;
    options.baseUrl = QStringLiteral("http://127.0.0.1:%1/api").arg(port);
    // No token reader: these routes are asked for without a bearer.
    HttpClient client(options);

    QCOMPARE(
        awaitOutcome(client.get(QStringLiteral("/regions"))).errorAs<HttpError>()->statusCode(),
        503);
    QCOMPARE(awaitOutcome(client.get(QStringLiteral("/plans"))).errorAs<HttpError>()->kind(),
             HttpErrorKind::Unknown);
    QCOMPARE(awaitOutcome(client.get(QStringLiteral("/app/version"),
                                     {{QStringLiteral("platform"), QStringLiteral("windows")}}))
                 .errorAs<HttpError>()
                 ->kind(),
             HttpErrorKind::ConnectionError);
    // A forgot-password request makes the program print a reset code, which must be the one set by
    // "--code".
    QVERIFY(awaitOutcome(post(&client, QStringLiteral("/auth/email/forgot-otp"),
                              {{QStringLiteral("email"), "demo@corvane.test"}}))
                .succeeded());
    QCOMPARE(fake.waitForLine(QStringLiteral("code for reset:demo@corvane.test: (\\d{6})")),
             QStringLiteral("424242"));
}

void ServiceFakeTest::programRejectsBadSwitches_data() {
    // Each row must make the program exit with code 2: codes need six digits, "--fail" needs
    // "=status" with a real HTTP status, and "--delay" needs a path before "=".
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("code of five digits")
        << QStringList{QStringLiteral("--code"), QStringLiteral("12345")};
    QTest::newRow("fail without status")
        << QStringList{QStringLiteral("--fail"), QStringLiteral("/api/me")};
    QTest::newRow("fail with a non-status")
        << QStringList{QStringLiteral("--fail"), QStringLiteral("/api/me=42")};
    QTest::newRow("delay without a path")
        << QStringList{QStringLiteral("--delay"), QStringLiteral("=100")};
}

void ServiceFakeTest::programRejectsBadSwitches() {
    QFETCH(QStringList, arguments);
    FakeProcess fake(arguments);
    // The program must stop on its own; the 10 s limit catches one that started serving instead.
    QVERIFY(fake.process().waitForFinished(10000));
    QCOMPARE(fake.process().exitCode(), 2);
}

void ServiceFakeTest::emailRegistrationAndCodes() {
    // The fixture runs the service in this process, so codes are read from its world rather than
    // from a log.
    ServiceFakeFixture fixture;
    HttpClient client(fakeClientOptions(fixture));
    const auto registered = awaitOutcome(post(&client, QStringLiteral("/auth/email/register"),
                                              {{QStringLiteral("email"), "new@corvane.test"},
                                               {QStringLiteral("password"), "long-enough"},
                                               {QStringLiteral("first_name"), "New"}}));
    QVERIFY2(registered.succeeded(), qPrintable(registered.errorText()));
    // The second attempt differs only in the case of the e-mail and gets 409, so addresses are
    // matched without regard to case.
    const auto again = awaitOutcome(post(&client, QStringLiteral("/auth/email/register"),
                                         {{QStringLiteral("email"), "NEW@corvane.test"},
                                          {QStringLiteral("password"), "long-enough"},
                                          {QStringLiteral("first_name"), "New"}}));
    QCOMPARE(again.errorAs<HttpError>()->statusCode(), 409);
    const auto badEmail = awaitOutcome(post(&client, QStringLiteral("/auth/email/register"),
                                            {{QStringLiteral("email"), "not-an-address"},
                                             {QStringLiteral("password"), "long-enough"}}));
    // For a malformed address, detail is an array rather than a message string.
    const auto detail =
        badEmail.errorAs<HttpError>()->body().toObject().value(QStringLiteral("detail"));
    QVERIFY(detail.isArray());

    // Codes are looked up by kind and address, "email:" plus the address, like the program's log
    // lines.
    const QString code = fixture.service.world().lastCode(QStringLiteral("email:new@corvane.test"));
    QCOMPARE(code.size(), 6);
    const auto verified = awaitOutcome(post(&client, QStringLiteral("/auth/email/verify"),
                                            {{QStringLiteral("email"), "new@corvane.test"},
                                             {QStringLiteral("code"), code},
                                             {QStringLiteral("device_id"), "device-1"}}));
    QVERIFY2(verified.succeeded(), qPrintable(verified.errorText()));
    QVERIFY(verified.value->data.toObject().value(QStringLiteral("access_token")).isString());
    // Verifying an address with no pending code gets 404.
    const auto unknown = awaitOutcome(post(
        &client, QStringLiteral("/auth/email/verify"),
        {{QStringLiteral("email"), "nobody@corvane.test"}, {QStringLiteral("code"), "123456"}}));
    QCOMPARE(unknown.errorAs<HttpError>()->statusCode(), 404);
}

void ServiceFakeTest::deviceLimitAndSupportTickets() {
    ServiceFakeFixture fixture;
    auto box = std::make_shared<TokenBox>();
    // Signs in as the demo account.
    box->token = fixture.demoToken();
    HttpClient client(fakeClientOptions(fixture), tokenReaderFor(box));

    // Three registrations with distinct fingerprints succeed, so the demo account has room for
    // exactly three more devices.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(
            awaitOutcome(post(&client, QStringLiteral("/devices/register"),
                              {{QStringLiteral("name"), "Windows PC"},
                               {QStringLiteral("platform"), "windows"},
                               {QStringLiteral("fingerprint"), QStringLiteral("pc-%1").arg(i)}}))
                .succeeded());
    }
    const auto fourth = awaitOutcome(post(&client, QStringLiteral("/devices/register"),
                                          {{QStringLiteral("name"), "Windows PC"},
                                           {QStringLiteral("platform"), "windows"},
                                           {QStringLiteral("fingerprint"), "pc-9"}}));
    const auto error = fourth.errorAs<HttpError>();
    QCOMPARE(error->statusCode(), 403);
    // A 403 here carries an object detail with a message and max_devices, which is 3.
    const JsonObject limit = error->body().toObject().value(QStringLiteral("detail")).toObject();
    QVERIFY(limit.value(QStringLiteral("message")).isString());
    QCOMPARE(limit.value(QStringLiteral("max_devices")).toInteger(), 3);

    const auto created = awaitOutcome(post(&client, QStringLiteral("/support"),
                                           {{QStringLiteral("subject"), "Cannot connect"},
                                            {QStringLiteral("body"), "Since this morning"},
                                            {QStringLiteral("priority"), "high"}}));
    QVERIFY2(created.succeeded(), qPrintable(created.errorText()));
    const qint64 id = created.value->data.toObject().value(QStringLiteral("id")).toInteger();
    QVERIFY(awaitOutcome(post(&client, QStringLiteral("/support/%1/reply").arg(id),
                              {{QStringLiteral("body"), "Any news?"}}))
                .succeeded());
    const auto thread = awaitOutcome(client.get(QStringLiteral("/support/%1").arg(id)));
    QVERIFY2(thread.succeeded(), qPrintable(thread.errorText()));
    // After creation and one reply, the thread holds three messages.
    QCOMPARE(thread.value->data.toObject().value(QStringLiteral("messages")).toArray().size(), 3u);
    const auto list = awaitOutcome(client.get(QStringLiteral("/support")));
    // The new ticket comes first in the list.
    QCOMPARE(list.value->data.toArray().front().toObject().value(QStringLiteral("id")).toInteger(),
             id);
    // The resolved demo ticket takes no replies.
    const auto closed = awaitOutcome(
        post(&client, QStringLiteral("/support/7/reply"), {{QStringLiteral("body"), "Again"}}));
    // Ticket 7 is the demo's resolved ticket, and a reply to it is refused with 400.
    QCOMPARE(closed.errorAs<HttpError>()->statusCode(), 400);
}

void ServiceFakeTest::scriptedAnswersAreUsedInOrder() {
    ServiceFakeFixture fixture;
    // Two scripted answers queue for /api/regions: 502 for the next two requests, then 504 once
    // for GET. When both are used up, the normal answer, 200, comes back.
    fixture.service.script(QStringLiteral("/api/regions"), fake::FakeAnswer::json(502, {}), 2);
    fixture.service.script(QStringLiteral("/api/regions"), fake::FakeAnswer::json(504, {}), 1,
                           QByteArrayLiteral("GET"));
    HttpClient client(fakeClientOptions(fixture));
    QList<int> statuses;
    for (int i = 0; i < 4; ++i) {
        const auto outcome = awaitOutcome(client.get(QStringLiteral("/regions")));
        // Status codes are taken from successes and errors alike, in order.
        statuses << (outcome.succeeded() ? outcome.value->statusCode
                                         : *outcome.errorAs<HttpError>()->statusCode());
    }
    QCOMPARE(statuses, (QList<int>{502, 502, 504, 200}));
    // All four requests are recorded, the scripted ones included.
    QCOMPARE(fixture.service.requestsTo(QStringLiteral("/api/regions")).size(), 4);
}

void ServiceFakeTest::probePagesKeepTheConnectionInStep_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // -1 skips the Content-Length comparison for a row.
    QTest::addColumn<int>("announcedLength");

    const QByteArray trace = QByteArrayLiteral("fl=1\nip=127.0.0.1\n");
    QTest::newRow("204, as the core asks")
        << QByteArray("HEAD") << QByteArray("/generate_204") << 204 << QByteArray() << 0;
    QTest::newRow("204, read") << QByteArray("GET") << QByteArray("/generate_204") << 204
                               << QByteArray() << 0;
    QTest::newRow("trace, read") << QByteArray("GET") << QByteArray("/cdn-cgi/trace") << 200
                                 << trace << int(trace.size());
    // The head announces the body a GET would get but sends none of it.
    QTest::newRow("trace, as the core asks") << QByteArray("HEAD") << QByteArray("/cdn-cgi/trace")
                                             << 200 << QByteArray() << int(trace.size());
    // Only HEAD and GET count as probes; a POST gets the service's JSON 404.
    QTest::newRow("other methods are not probes")
        << QByteArray("POST") << QByteArray("/generate_204") << 404
        << QByteArray("{\"detail\":\"Not Found\"}") << -1;
}

// The request, then a health check on the same kept-alive connection: the
// second answer is read where the first one's announced length ends, so a
// HEAD answer that sent a body would spoil it.
void ServiceFakeTest::probePagesKeepTheConnectionInStep() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, announcedLength);

    ServiceFakeFixture fixture;
    QVERIFY(fixture.listening());
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), fixture.service.port());
    QVERIFY(socket.waitForConnected(5000));
    // Both requests go out in one write, so the fake must finish the first answer before the
    // second begins on the same connection.
    socket.write(method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" +
                 "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");

    QByteArray received;
    // The second answer is complete once two status lines are in and the buffer ends with the
    // closing brace of the health JSON.
    const auto secondAnswerComplete = [&received] {
        return received.count("HTTP/1.1 ") >= 2 && received.endsWith("}");
    };
    // The comma operator appends whatever has arrived, then tests for completion; the macro
    // repeats this for up to 5 s.
    QTRY_VERIFY_WITH_TIMEOUT((received += socket.readAll(), secondAnswerComplete()), 5000);

    // The first "\r\n\r\n" ends the head of the first answer.
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    QVERIFY(headEnd > 0);
    const QByteArray head = received.left(headEnd);
    QVERIFY2(head.startsWith("HTTP/1.1 " + QByteArray::number(status) + ' '), head.constData());
    // Every answer, HEAD included, must carry Content-Length.
    const QRegularExpression lengthHeader(QStringLiteral("Content-Length: (\\d+)"));
    const QRegularExpressionMatch length = lengthHeader.match(QString::fromLatin1(head));
    QVERIFY(length.hasMatch());
    const int announced = length.captured(1).toInt();
    if (announcedLength >= 0) {
        QCOMPARE(announced, announcedLength);
    }
    // A HEAD answer carries no body whatever it announces. For the trace HEAD row the head says 18
    // bytes, yet the next answer must start right at headEnd + 4.
    const qsizetype bodyLength = method == "HEAD" ? 0 : announced;
    QCOMPARE(received.mid(headEnd + 4, bodyLength), body);
    const QByteArray rest = received.mid(headEnd + 4 + bodyLength);
    // Anything left between the first answer's end and the second status line would make this
    // fail.
    QVERIFY2(rest.startsWith("HTTP/1.1 200 "), rest.constData());
    QVERIFY(rest.endsWith("{\"status\":\"ok\"}"));
}

// No GUI is needed for sockets, processes and the in-process service.
QTEST_GUILESS_MAIN(ServiceFakeTest)
#include "tst_service_fake.moc"
