// What reaches a log: every line of the application's categories is redacted
// on its way, so locations with share links or addresses and HTTP calls with
// tokens never show them.
#include <QHttpServer>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "app.h"
#include "core/http/http_client.h"
#include "core/http/http_error.h"
#include "core/logging/log.h"
#include "core/router/router.h"
#include "fixtures/await_task.h"
#include "fixtures/probe_server.h"

using namespace corvane;

namespace {

// One captured message with its category name; the message type is not kept.
struct LogLine {
    QString category;
    QString message;
};

// Global because qInstallMessageHandler takes a plain function pointer with no context, so collect
// has nowhere else to put lines.
QList<LogLine> g_lines;

// Appends every message of any type and category; tests filter by category afterwards.
void collect(QtMsgType, const QMessageLogContext &context, const QString &message) {
    g_lines.append({QString::fromLatin1(context.category), message});
}

// Collects every message while it lives, with the information lines of our
// categories switched on.
class CapturedLog {
public:
    CapturedLog() {
        g_lines.clear();
        // Keeps the handler that was active so the destructor can put it back; the list is cleared
        // first so each test sees only its own lines.
        m_previous = qInstallMessageHandler(collect);
        // Switches on info output for every category under "corvane." while the capture lives.
        QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.info=true"));
    }
    ~CapturedLog() {
        // Empty rules drop the override, so later tests again see the default filtering.
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
    }

    // Messages of one category, in the order they were logged.
    QStringList messages(const QString &category) const {
        QStringList result;
        for (const LogLine &line : g_lines) {
            if (line.category == category) {
                result.append(line.message);
            }
        }
        return result;
    }
    // All captured messages joined by newlines, used to search for secrets in any category.
    QString all() const {
        QStringList result;
        for (const LogLine &line : g_lines) {
            result.append(line.message);
        }
        return result.join(QLatin1Char('\n'));
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// A share link with an identifier before "@", a host and port, and pbk, sid and fragment parts,
// used as the sample secret in raw and encoded form.
const QString kLink = QStringLiteral(
    "vless://0b7d5a1e-3c1f-4e0a-9d55-2f3a4b5c6d7e@example.com:443?security=reality&"
    "pbk=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA&sid=ab#home");

// toPercentEncoding escapes ':', '/', '@', '?', '&', '=' and '#', so a whole link becomes one
// opaque query value.
QString percentEncoded(const QString &text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace

class LogTest : public QObject {
    Q_OBJECT

private slots:
    void redactForLog_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The raw link is replaced up to the following blank, keeping the words around it.
        QTest::newRow("plain link") << "key " + kLink + " added"
                                    << "key [VPN profile hidden] added";
        // The link's own '&' is encoded as %26, so the redaction ends at the first raw '&' and
        // keeps "&x=1".
        QTest::newRow("encoded link") << "uri=" + percentEncoded(kLink) + "&x=1"
                                      << "uri=[VPN profile hidden]&x=1";
        // The scheme is recognised even when its "://" is percent-encoded, and the rest up to the
        // end is hidden.
        QTest::newRow("encoded scheme only") << "uri=trojan%3A%2F%2Fpass@host:443"
                                             << "uri=[VPN profile hidden]";
        QTest::newRow("e-mail") << "signed in as Jane.Doe+vpn@mail.example.org today"
                                << "signed in as [e-mail hidden] today";
        // An encoded '@' (%40) still marks an e-mail address.
        QTest::newRow("encoded e-mail") << "email=jane%40example.com"
                                        << "email=[e-mail hidden]";
        QTest::newRow("bearer token") << "Authorization: Bearer abc.def-123"
                                      << "Authorization: Bearer [hidden]";
        // An '@' followed by a version number is not taken for an address, so the text stays as it
        // is.
        QTest::newRow("version is no address") << "sing-box@1.8.0 started"
                                               << "sing-box@1.8.0 started";
        QTest::newRow("nothing secret") << "GET /api/me 200 12 ms"
                                        << "GET /api/me 200 12 ms";
    }

    void redactForLog() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(corvane::redactForLog(text), expected);
    }

    void locationForLog_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected");
        // Locations keep their path; only query values are replaced.
        QTest::newRow("no query") << "/support/12"
                                  << "/support/12";
        QTest::newRow("encoded key link")
            << "/keys/add?uri=" + percentEncoded(kLink) << "/keys/add?uri=[hidden]";
        // In the raw link the link's own '&' splits off pbk and sid as further parameters, so each
        // of their values is hidden separately.
        QTest::newRow("raw key link")
            << "/keys/add?uri=" + kLink << "/keys/add?uri=[hidden]&pbk=[hidden]&sid=[hidden]";
        QTest::newRow("e-mail") << "/auth/email-code?email=jane%40example.com"
                                << "/auth/email-code?email=[hidden]";
        // A parameter without '=' keeps its name as it is, while every value after '=' is hidden.
        QTest::newRow("parameter without value") << "/x?flag&a=1"
                                                 << "/x?flag&a=[hidden]";
    }

    void locationForLog() {
        QFETCH(QString, location);
        QFETCH(QString, expected);
        QCOMPARE(corvane::locationForLog(location), expected);
    }

    // The router's category logs each location shown, without what its
    // query carries.
    void routerLogsLocationsRedacted_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QStringList>("secrets");
        QTest::newRow("key link") << "/keys/add?uri=" + kLink << true
                                  << "location /keys/add?uri=[hidden]&pbk=[hidden]&sid=[hidden]"
                                  << QStringList{"vless", "0b7d5a1e", "example.com", "AAAA"};
        QTest::newRow("encoded key link")
            << "/keys/add?uri=" + percentEncoded(kLink) << true << "location /keys/add?uri=[hidden]"
            << QStringList{"vless", "0b7d5a1e", "example.com"};
        QTest::newRow("e-mail") << "/auth/email-code?email=jane.doe%40example.com" << false
                                << "location /auth/email-code?email=[hidden]"
                                << QStringList{"jane", "example.com"};
    }

    void routerLogsLocationsRedacted() {
        QFETCH(QString, location);
        QFETCH(bool, signedIn);
        QFETCH(QString, logged);
        QFETCH(QStringList, secrets);
        CapturedLog log;
        CorvaneVpnApp app(nullptr);
        // The location is handed to the router unchanged; only the log line is redacted.
        auto router = std::make_shared<Router>(location, signedIn, true);
        QCOMPARE(router->location(), location);
        app.setRouter(router);
        // Exactly one router line, the redacted location, appears once the router is set.
        QCOMPARE(log.messages(QStringLiteral("corvane.router")), QStringList{logged});
        for (const QString &secret : secrets) {
            // Secrets are searched case-insensitively across every captured line, not only the
            // router's.
            QVERIFY2(!log.all().contains(secret, Qt::CaseInsensitive), qPrintable(log.all()));
        }
    }

    // Each call: method, path without query, status and duration; never the
    // bearer token or the query's values.
    void httpCallsLogged() {
        // Paths without a route answer 404.
        QHttpServer server;
        // Answers 204 with no body.
        server.route(QStringLiteral("/me"), [] {
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NoContent);
        });
        // <arg> captures one path segment, so any id after /connect/ gets a 204.
        server.route(QStringLiteral("/connect/<arg>"), [](const QString &) {
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NoContent);
        });
        // Port 0 lets the system pick a free port; listen returns 0 on failure.
        const quint16 port = server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);
        HttpClientOptions options;
        options.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
        // The token provider returns a fixed token, so the test can check that neither it nor the
        // word "Bearer" shows up in any log line.
        HttpClient client(options, []() -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("token-6f1d2c");
        });

        // Capture starts after setup, so only the three calls below produce lines.
        CapturedLog log;
        // The query value "code-4471" must be absent from the logged line, which shows only the
        // path.
        test::await(client.get(QStringLiteral("/me"), {{"code", "code-4471"}}));
        // The segment after /connect/ is logged as [hidden].
        test::await(client.post(QStringLiteral("/connect/AbCdEf123")));
        QString raised;
        try {
            test::await(client.get(QStringLiteral("/missing")));
        } catch (const HttpError &error) {
            raised = error.displayText();
        }
        // A 404 comes back as an HttpError exception, not as a normal response.
        QVERIFY(raised.contains("404"));

        const QStringList lines = log.messages(QStringLiteral("corvane.http"));
        // One line per call, including the one that raised.
        QCOMPARE(lines.size(), 3);
        const QRegularExpression shape(QStringLiteral(
            R"(^(GET /me 204|POST /connect/\[hidden\] 204|GET /missing 404) \d+ ms$)"));
        for (const QString &line : lines) {
            QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
        }
        for (const char *secret : {"token-6f1d2c", "code-4471", "AbCdEf123", "Bearer"}) {
            QVERIFY2(!log.all().contains(QLatin1String(secret)), qPrintable(log.all()));
        }
    }

    // A call that never got an answer names its failure instead of a status.
    void failedCallLogged() {
        // A silent server accepts the request but never answers, so the call can end only through
        // the receive timeout.
        test::ProbeServer server;
        QVERIFY(server.listen());
        server.setDefaultStatus(test::ProbeServer::kSilent);
        HttpClientOptions options;
        options.baseUrl = server.url(QString());
        // 200 ms keeps the slot short while still expiring before any answer could come.
        options.receiveTimeout = std::chrono::milliseconds(200);
        HttpClient client(options);

        CapturedLog log;
        QVERIFY_THROWS_EXCEPTION(HttpError,
                                 test::await(client.get(QStringLiteral("/slow?key=k-9"))));
        const QStringList lines = log.messages(QStringLiteral("corvane.http"));
        QCOMPARE(lines.size(), 1);
        // The logged path drops "?key=k-9", and "failed (receive timeout)" stands where a status
        // would be.
        QVERIFY2(
            QRegularExpression(QStringLiteral(R"(^GET /slow failed \(receive timeout\) \d+ ms$)"))
                .match(lines.first())
                .hasMatch(),
            qPrintable(lines.first()));
    }

    // Switched off (the default), nothing is written.
    void infoLinesAreOffByDefault() {
        // No CapturedLog here, so the filter rules stay at their default while the handler is
        // installed by hand.
        g_lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        logInfo(lcRouter(), QStringLiteral("location /home"));
        logWarning(lcRouter(), QStringLiteral("a warning about jane@example.com"));
        qInstallMessageHandler(previous);
        // Only the warning arrives: info lines of the category are off by default, and warnings
        // are redacted like everything else.
        QCOMPARE(g_lines.size(), 1);
        QCOMPARE(g_lines.first().message, QStringLiteral("a warning about [e-mail hidden]"));
    }
};

QTEST_MAIN(LogTest)
#include "tst_log.moc"
