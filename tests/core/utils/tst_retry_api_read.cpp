// The single retry of transient account reads: which failures count as
// transient, when the second request is made, and what reaches the caller.

#include <QTest>
#include <QTimer>
#include <memory>

#include "core/api/vpn_api_service.h"
#include "core/http/http_client.h"
#include "core/http/http_error.h"
#include "core/utils/retry_api_read.h"
#include "fixtures/async_support.h"
#include "fixtures/service_fake_fixture.h"

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;

namespace {

// A read that fails with the scripted errors in turn, then returns 7.
struct ScriptedRead {
    QList<std::exception_ptr> failures;
    int calls = 0;
};

QCoro::Task<int> runScriptedRead(std::shared_ptr<ScriptedRead> read) {
    const int call = read->calls++;
    if (call < read->failures.size()) {
        std::rethrow_exception(read->failures[call]);
    }
    co_return 7;
}

std::function<QCoro::Task<int>()> readerOf(std::shared_ptr<ScriptedRead> read) {
    return [read] { return runScriptedRead(read); };
}

std::exception_ptr httpFailure(HttpErrorKind kind, std::optional<int> status = std::nullopt) {
    return std::make_exception_ptr(HttpError(kind, QStringLiteral("scripted"), status));
}

std::function<QCoro::Task<UserModel>()> meReader(std::shared_ptr<VpnApiService> api) {
    return [api] { return api->getMe(); };
}

// The API of the fixture's demo account, with the client's limits.
std::shared_ptr<VpnApiService> signedInApi(ServiceFakeFixture &fixture,
                                           std::chrono::milliseconds receiveTimeout = 30s) {
    auto box = std::make_shared<TokenBox>();
    box->token = fixture.demoToken();
    return std::make_shared<VpnApiService>(std::make_shared<HttpClient>(
        fakeClientOptions(fixture, 15s, receiveTimeout), tokenReaderFor(box)));
}

}  // namespace

class RetryApiReadTest : public QObject {
    Q_OBJECT

private slots:
    void transientFailures_data();
    void transientFailures();
    void nonHttpFailuresAreNotTransient();
    void mayRetryIsAskedBeforeAndAfterThePause();
    void secondFailureIsReportedUnchanged();
    void gatewayErrorThenSuccessOverTheNetwork();
    void serverErrorIsNotRetriedOverTheNetwork();
    void connectionErrorThenReceiveTimeout();
};

void RetryApiReadTest::transientFailures_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");  // -1: none
    QTest::addColumn<bool>("transient");

    const auto row = [](const char *name, HttpErrorKind kind, int status, bool transient) {
        QTest::newRow(name) << int(kind) << status << transient;
    };
    row("connection timeout", HttpErrorKind::ConnectionTimeout, -1, true);
    row("receive timeout", HttpErrorKind::ReceiveTimeout, -1, true);
    row("connection error", HttpErrorKind::ConnectionError, -1, true);
    row("502", HttpErrorKind::BadResponse, 502, true);
    row("503", HttpErrorKind::BadResponse, 503, true);
    row("504", HttpErrorKind::BadResponse, 504, true);
    row("500", HttpErrorKind::BadResponse, 500, false);
    row("401", HttpErrorKind::BadResponse, 401, false);
    row("403", HttpErrorKind::BadResponse, 403, false);
    row("404", HttpErrorKind::BadResponse, 404, false);
    row("429", HttpErrorKind::BadResponse, 429, false);
    row("bad response without status", HttpErrorKind::BadResponse, -1, false);
    row("send timeout", HttpErrorKind::SendTimeout, -1, false);
    row("bad certificate", HttpErrorKind::BadCertificate, -1, false);
    row("cancel", HttpErrorKind::Cancel, -1, false);
    row("unknown", HttpErrorKind::Unknown, -1, false);
    row("unknown even with a 503", HttpErrorKind::Unknown, 503, false);
}

void RetryApiReadTest::transientFailures() {
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(bool, transient);

    const std::exception_ptr failure =
        httpFailure(HttpErrorKind(kind), status < 0 ? std::nullopt : std::optional<int>(status));
    QCOMPARE(isTransientApiReadError(failure), transient);

    // A transient failure gets exactly one more attempt; any other none.
    auto read = std::make_shared<ScriptedRead>();
    read->failures = {failure};
    const auto outcome =
        awaitOutcome(retryTransientApiRead<int>(readerOf(read), [] { return true; }));
    QCOMPARE(read->calls, transient ? 2 : 1);
    QCOMPARE(outcome.succeeded(), transient);
    if (transient) {
        QCOMPARE(*outcome.value, 7);
    } else {
        QCOMPARE(int(outcome.errorAs<HttpError>()->kind()), kind);
    }
}

void RetryApiReadTest::nonHttpFailuresAreNotTransient() {
    auto read = std::make_shared<ScriptedRead>();
    read->failures = {std::make_exception_ptr(FormatError(QStringLiteral("bad record")))};
    QVERIFY(!isTransientApiReadError(read->failures[0]));
    QVERIFY(!isTransientApiReadError(std::exception_ptr()));
    const auto outcome =
        awaitOutcome(retryTransientApiRead<int>(readerOf(read), [] { return true; }));
    QCOMPARE(read->calls, 1);
    QCOMPARE(outcome.errorText(), QStringLiteral("FormatException: bad record"));
}

void RetryApiReadTest::mayRetryIsAskedBeforeAndAfterThePause() {
    const std::exception_ptr gateway = httpFailure(HttpErrorKind::BadResponse, 503);

    // Refused right away: no pause, no second request.
    auto refused = std::make_shared<ScriptedRead>();
    refused->failures = {gateway};
    auto asked = std::make_shared<int>(0);
    const auto first = awaitOutcome(retryTransientApiRead<int>(readerOf(refused), [asked] {
        *asked += 1;
        return false;
    }));
    QCOMPARE(refused->calls, 1);
    QCOMPARE(*asked, 1);
    QCOMPARE(first.errorAs<HttpError>()->statusCode(), 503);

    // Allowed first, withdrawn during the pause (a sign-in happened): the
    // first failure is reported and no second request goes out.
    auto withdrawn = std::make_shared<ScriptedRead>();
    withdrawn->failures = {gateway};
    auto allowed = std::make_shared<bool>(true);
    QTimer::singleShot(100ms, [allowed] { *allowed = false; });
    const auto second = awaitOutcome(
        retryTransientApiRead<int>(readerOf(withdrawn), [allowed] { return *allowed; }));
    QCOMPARE(withdrawn->calls, 1);
    QCOMPARE(second.errorAs<HttpError>()->statusCode(), 503);
}

void RetryApiReadTest::secondFailureIsReportedUnchanged() {
    auto read = std::make_shared<ScriptedRead>();
    read->failures = {httpFailure(HttpErrorKind::ConnectionError),
                      httpFailure(HttpErrorKind::BadResponse, 401)};
    const auto outcome =
        awaitOutcome(retryTransientApiRead<int>(readerOf(read), [] { return true; }));
    QCOMPARE(read->calls, 2);
    const auto error = outcome.errorAs<HttpError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), HttpErrorKind::BadResponse);
    QCOMPARE(error->statusCode(), 401);
}

void RetryApiReadTest::gatewayErrorThenSuccessOverTheNetwork() {
    ServiceFakeFixture fixture;
    fixture.service.script(QStringLiteral("/api/me"), fake::FakeAnswer::json(503, {}));
    auto api = signedInApi(fixture);

    const auto outcome =
        awaitOutcome(retryTransientApiRead<UserModel>(meReader(api), [] { return true; }));
    QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
    QCOMPARE(outcome.value->id, fake::DemoWorld::demoUserId());

    const auto requests = fixture.service.requestsTo(QStringLiteral("/api/me"));
    QCOMPARE(requests.size(), 2);
    // The second attempt follows the pause, not at once.
    QVERIFY2(requests[1].receivedAtMs - requests[0].receivedAtMs >= 240,
             qPrintable(QString::number(requests[1].receivedAtMs - requests[0].receivedAtMs)));
}

void RetryApiReadTest::serverErrorIsNotRetriedOverTheNetwork() {
    ServiceFakeFixture fixture;
    fixture.service.script(QStringLiteral("/api/me"), fake::FakeAnswer::json(500, {}));
    auto api = signedInApi(fixture);

    const auto outcome =
        awaitOutcome(retryTransientApiRead<UserModel>(meReader(api), [] { return true; }));
    QCOMPARE(outcome.errorAs<HttpError>()->statusCode(), 500);
    QCOMPARE(fixture.service.requestsTo(QStringLiteral("/api/me")).size(), 1);
}

void RetryApiReadTest::connectionErrorThenReceiveTimeout() {
    ServiceFakeFixture fixture;
    // Dropped twice because Qt resends once by itself on a closed connection.
    fixture.service.script(QStringLiteral("/api/me"), fake::FakeAnswer::dropConnection(), 2);
    fixture.service.script(QStringLiteral("/api/me"), fake::FakeAnswer::noAnswer());
    auto api = signedInApi(fixture, 400ms);

    const auto outcome =
        awaitOutcome(retryTransientApiRead<UserModel>(meReader(api), [] { return true; }));
    const auto error = outcome.errorAs<HttpError>();
    QVERIFY2(error, qPrintable(outcome.errorText()));
    QCOMPARE(error->kind(), HttpErrorKind::ReceiveTimeout);
}

QTEST_GUILESS_MAIN(RetryApiReadTest)
#include "tst_retry_api_read.moc"
