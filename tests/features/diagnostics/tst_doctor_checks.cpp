// The connection doctor's two checks against the service fake: what each
// kind of answer turns into, the overall limit, the body cap and the cancel.

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include "core/http/http_client.h"
#include "features/diagnostics/services/doctor_checks.h"
#include "fixtures/await_task.h"
#include "fixtures/service_fake_fixture.h"

using namespace corvane;
using namespace std::chrono_literals;

namespace {

QString runCheck(DoctorCheck::Kind kind, const QString &url,
                 std::chrono::milliseconds limit = 3'000ms) {
    DoctorCheck check(kind, QStringLiteral("Check"), QStringLiteral("no response"), url);
    check.limit = limit;
    return test::await(runDoctorCheck(check));
}

}  // namespace

class TestDoctorChecks : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fake = std::make_unique<test::ServiceFakeFixture>();
        QVERIFY(m_fake->listening());
    }

    void healthUrlDropsOneSlash() {
        QCOMPARE(healthCheckUrl("https://a.example/api"),
                 QStringLiteral("https://a.example/api/health"));
        QCOMPARE(healthCheckUrl("https://a.example/api/"),
                 QStringLiteral("https://a.example/api/health"));
    }

    // The fake's own health answer needs no token.
    void healthAnswersWithoutToken() {
        const QString line =
            runCheck(DoctorCheck::Kind::Health, healthCheckUrl(m_fake->apiBaseUrl()));
        QVERIFY2(QRegularExpression(QStringLiteral("^Check: OK · \\d+ ms$")).match(line).hasMatch(),
                 qPrintable(line));
        const auto requests = m_fake->service.requestsTo(QStringLiteral("/api/health"));
        QCOMPARE(requests.size(), 1);
        QVERIFY(!requests.first().hasHeader("Authorization"));
    }

    void failures_data() {
        QTest::addColumn<int>("kind");  // 0 health, 1 echo
        QTest::addColumn<int>("script");
        QTest::addColumn<QString>("pattern");

        // 0: 204, 1: 401, 2: dropped, 3: HTML page, 4: too large
        QTest::newRow("204 is not an answer") << 0 << 0 << "^Check: no response\\nHTTP 204$";
        QTest::newRow("401") << 0 << 1 << "^Check: no response\\n.*401";
        QTest::newRow("dropped") << 0 << 2 << "^Check: no response\\n.*connection error";
        QTest::newRow("HTML page from the echo")
            << 1 << 3 << "^Check: no response\\nInvalid IP response$";
        QTest::newRow("answer too large")
            << 1 << 4 << "^Check: no response\\nResponse larger than 4096 bytes$";
    }

    void failures() {
        QFETCH(int, kind);
        QFETCH(int, script);
        QFETCH(QString, pattern);
        const QString path = kind == 0 ? QStringLiteral("/api/health") : QStringLiteral("/ip");
        fake::FakeAnswer answer;
        switch (script) {
            case 0:
                answer = fake::FakeAnswer::empty(204);
                break;
            case 1:
                answer = fake::FakeAnswer::json(401, JsonObject{{"detail", "Not authenticated"}});
                break;
            case 2:
                answer = fake::FakeAnswer::dropConnection();
                break;
            case 3:
                answer = fake::FakeAnswer::text(200, "<html><body>203.0.113.7</body></html>",
                                                "text/html");
                break;
            default:
                answer = fake::FakeAnswer::text(200, QByteArray(64 * 1024, 'x'));
                break;
        }
        // Every time: Qt sends a request again once when the server closed
        // the connection without a word.
        m_fake->service.script(path, answer, -1);
        const QString url = m_fake->service.rootUrl() + path;
        const QString line =
            runCheck(kind == 0 ? DoctorCheck::Kind::Health : DoctorCheck::Kind::IpEcho, url);
        QVERIFY2(QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption |
                                                 QRegularExpression::CaseInsensitiveOption)
                     .match(line)
                     .hasMatch(),
                 qPrintable(line));
    }

    void echoOfTheFake() {
        const QString line =
            runCheck(DoctorCheck::Kind::IpEcho, m_fake->service.rootUrl() + QStringLiteral("/ip"));
        QVERIFY2(QRegularExpression(QStringLiteral("^Check: 127\\.0\\.0\\.1 · \\d+ ms$"))
                     .match(line)
                     .hasMatch(),
                 qPrintable(line));
    }

    // A server that takes the request and never answers ends the check at
    // its overall limit, not at some later idle limit.
    void silentServerEndsAtTheLimit() {
        m_fake->service.script(QStringLiteral("/api/health"), fake::FakeAnswer::noAnswer());
        QElapsedTimer clock;
        clock.start();
        const QString line =
            runCheck(DoctorCheck::Kind::Health, healthCheckUrl(m_fake->apiBaseUrl()), 400ms);
        // The idle and the overall limit are the same here; either may end it.
        QVERIFY2(line.startsWith(QStringLiteral("Check: no response\n")), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("timeout"), Qt::CaseInsensitive), qPrintable(line));
        QVERIFY2(clock.elapsed() < 3'000, qPrintable(QString::number(clock.elapsed())));
    }

    // An answer that would come after the limit is not waited for.
    void lateAnswerIsNotWaitedFor() {
        m_fake->service.script(QStringLiteral("/api/health"),
                               fake::FakeAnswer::worldAfter(std::chrono::milliseconds(2'000)));
        QElapsedTimer clock;
        clock.start();
        const QString line =
            runCheck(DoctorCheck::Kind::Health, healthCheckUrl(m_fake->apiBaseUrl()), 300ms);
        QVERIFY2(line.startsWith(QStringLiteral("Check: no response\n")), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("timeout"), Qt::CaseInsensitive), qPrintable(line));
        QVERIFY(clock.elapsed() < 1'500);
    }

    void cancelledCheckEndsQuickly() {
        m_fake->service.script(QStringLiteral("/api/health"), fake::FakeAnswer::noAnswer());
        DoctorCheck check(DoctorCheck::Kind::Health, QStringLiteral("Check"),
                          QStringLiteral("no response"), healthCheckUrl(m_fake->apiBaseUrl()));
        check.limit = 10'000ms;
        check.cancel = std::make_shared<HttpCancelToken>();
        QTimer::singleShot(100, [token = check.cancel] { token->cancel(); });
        QElapsedTimer clock;
        clock.start();
        const QString line = test::await(runDoctorCheck(check));
        QVERIFY2(line.contains(QStringLiteral("cancel")), qPrintable(line));
        QVERIFY(clock.elapsed() < 3'000);
    }

private:
    std::unique_ptr<test::ServiceFakeFixture> m_fake;
};

QTEST_GUILESS_MAIN(TestDoctorChecks)
#include "tst_doctor_checks.moc"
