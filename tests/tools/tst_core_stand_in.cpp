// The stand-in core: its check, its control API and its misbehaviour
// switches, run as the real program.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "features/vpn/services/windows_config.h"
#include "fixtures/core_fixture.h"
#include "fixtures/probe_server.h"
#include "fixtures/test_support.h"

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kProfile = QStringLiteral(
    "vless://0b7d5a1e-3c1f-4e0a-9d55-2f3a4b5c6d7e@example.com:443?security=reality&"
    "pbk=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA&sid=ab&sni=example.com&fp=chrome&type=tcp#x");

// Parses the config the app itself would write for kProfile back into an object, so each test
// starts from the real shape and changes only what it is about.
QJsonObject baseDocument() {
    return QJsonDocument::fromJson(buildWindowsConfig(kProfile, true)).object();
}

quint16 freePort() {
    QTcpServer server;
    server.listen(QHostAddress(QHostAddress::LocalHost), 0);
    return server.serverPort();
}

// Reads a dotted path like "outbounds.0.tag" and sets it.
void setPath(QJsonObject &document, const QString &path, const QJsonValue &value) {
    // "outbounds.1.tag" becomes ["outbounds", "1", "tag"], one segment per level.
    const QStringList parts = path.split(QLatin1Char('.'));
    // Qt JSON values are changed on copies, so apply takes each level out, changes it and hands
    // the rebuilt level back to its parent on the way up. std::function lets the lambda call
    // itself.
    std::function<QJsonValue(QJsonValue, int)> apply = [&](QJsonValue node, int index) {
        const QString &key = parts.at(index);
        const bool last = index == parts.size() - 1;
        bool isIndex = false;
        // A segment that parses as an integer addresses an array element; any other segment is an
        // object key. So "dns.servers.0.detour" walks object, object, array, object.
        const int position = key.toInt(&isIndex);
        if (isIndex) {
            QJsonArray array = node.toArray();
            // On the last segment the value is stored; otherwise the existing child is rebuilt and
            // stored back in its place.
            array[position] = last ? value : apply(array.at(position), index + 1);
            return QJsonValue(array);
        }
        QJsonObject object = node.toObject();
        // A missing key reads as undefined, and toObject turns that into an empty object, so a
        // path through absent keys creates the objects it passes.
        object[key] = last ? value : apply(object.value(key), index + 1);
        return QJsonValue(object);
    };
    // The root is an object, so the rebuilt top value is taken back as one.
    document = apply(document, 0).toObject();
}

struct RunResult {
    // Stays -1 when the process did not finish in time, and no test expects -1, so a hang fails
    // the exit code comparison.
    int exitCode = -1;
    QByteArray standardError;
};

RunResult runStandIn(const QStringList &arguments, int timeoutMs = 10000) {
    QProcess process;
    process.start(standInCorePath(), arguments);
    RunResult result;
    // On timeout the child is killed and reaped so it does not outlive the test, and the default
    // result goes back.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.standardError = process.readAllStandardError();
    return result;
}

}  // namespace

class TestCoreStandIn : public QObject {
    Q_OBJECT

private:
    // Holds every written document for the whole run. Names repeat, so a later write replaces an
    // earlier file of the same name.
    QTemporaryDir m_dir;
    // One manager serves all control API requests; initTestCase sets it to use no proxy.
    QNetworkAccessManager m_network;

    // Truncate keeps a shorter document from leaving the tail of an earlier one. Check tests use
    // the default name "c", and startCore uses "run".
    QString writeDocument(const QJsonObject &document, const QString &name = QStringLiteral("c")) {
        const QString path = m_dir.filePath(name + QStringLiteral(".json"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QJsonDocument(document).toJson(QJsonDocument::Compact));
        return path;
    }

    // A running core with the control API on a fresh port.
    struct Running {
        // Held by unique_ptr because QProcess cannot be copied or moved, while Running is returned
        // by value.
        std::unique_ptr<QProcess> process;
        // The control API port written into the document's external_controller.
        quint16 port = 0;
        // The bearer secret the control API expects in the Authorization header.
        QString secret;
    };

    // Puts an experimental.clash_api block into the document, replacing any there. It points the
    // controller at a fresh loopback port with a fixed secret, writes the document and starts "run
    // -c". The document is taken by value, so the caller's copy is untouched. The call returns
    // once the process has started, not once the API listens; callers wait with getWhenUp.
    Running startCore(QJsonObject document = baseDocument(),
                      const QString &workingDirectory = QString()) {
        Running running;
        running.port = freePort();
        running.secret = QStringLiteral("c2RmdsQ6VMPtF8EgnP3xWLEqSYBdy4DuvuE4BNXqL7N=");
        document[QStringLiteral("experimental")] =
            QJsonObject{{QStringLiteral("clash_api"),
                         QJsonObject{{QStringLiteral("external_controller"),
                                      QStringLiteral("127.0.0.1:%1").arg(running.port)},
                                     {QStringLiteral("secret"), running.secret}}}};
        running.process = std::make_unique<QProcess>();
        // An empty path leaves the child in the test's own directory. tunDeviceNeedsItsNode passes
        // a folder where it may have made a file named tun.
        running.process->setWorkingDirectory(workingDirectory);
        running.process->start(standInCorePath(), {QStringLiteral("run"), QStringLiteral("-c"),
                                                   writeDocument(document, QStringLiteral("run"))});
        running.process->waitForStarted();
        return running;
    }

    // Kills rather than terminates, because canIgnoreSigterm leaves a process that does not stop
    // on SIGTERM. It does nothing when there is no process or it has already exited.
    static void stopCore(Running &running) {
        if (running.process && running.process->state() != QProcess::NotRunning) {
            running.process->kill();
            running.process->waitForFinished();
        }
    }

    // GET with the bearer secret (or the given authorization); status and body.
    std::pair<int, QByteArray> get(quint16 port, const QString &pathAndQuery,
                                   const QByteArray &authorization, int timeoutMs = 10000) {
        // The path and query are appended as given, so callers percent-encode query values
        // themselves.
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(pathAndQuery)));
        // A null array sends no Authorization header at all, as the "none" row of
        // controlApiNeedsTheSecret needs.
        if (!authorization.isNull()) {
            request.setRawHeader("Authorization", authorization);
        }
        QNetworkReply *reply = m_network.get(request);
        // The spy runs the event loop while waiting. A refused connection or an unfinished reply
        // leaves no HTTP status, and toInt then yields 0, which getWhenUp treats as not answered
        // yet.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(timeoutMs);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return {status, body};
    }

    // The first answer once the control API listens (a refused connection
    // is asked again); {0, {}} when it never did or the core went away.
    std::pair<int, QByteArray> getWhenUp(const Running &running, const QString &path) {
        // Uses the right secret, so a 401 here means the API answered.
        const QByteArray bearer = "Bearer " + running.secret.toUtf8();
        std::pair<int, QByteArray> answer;
        // qWaitFor runs events and asks the lambda again until it returns true or 10 s pass. A
        // process that has died also ends the wait. settled is then true, but answer still has
        // status 0, so callers see {0, ...} either way.
        const bool settled = QTest::qWaitFor(
            [&] {
                if (running.process->state() == QProcess::NotRunning) {
                    return true;
                }
                answer = get(running.port, path, bearer);
                // Status 0 means no HTTP answer, as while the core is still starting. Any real
                // status ends the loop, 401 included.
                return answer.first != 0;
            },
            10'000);
        return settled ? answer : std::pair<int, QByteArray>{};
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFile::exists(standInCorePath()), qPrintable(standInCorePath()));
        // Without a proxy, a system proxy cannot take over the loopback control API requests.
        m_network.setProxy(QNetworkProxy::NoProxy);
    }

    // Adds the sections the app adds at run time, a certificate store and a controller with CORS
    // origins. check must accept the result with exit 0 and nothing on stderr.
    void checkAcceptsOurDocument() {
        QJsonObject document = baseDocument();
        document[QStringLiteral("certificate")] =
            QJsonObject{{QStringLiteral("store"), QStringLiteral("mozilla")}};
        document[QStringLiteral("experimental")] = QJsonObject{
            {QStringLiteral("clash_api"),
             QJsonObject{{QStringLiteral("external_controller"), QStringLiteral("127.0.0.1:9090")},
                         {QStringLiteral("secret"), QStringLiteral("x")},
                         {QStringLiteral("access_control_allow_origin"),
                          QJsonArray{QStringLiteral("http://127.0.0.1")}}}}};
        const RunResult result =
            runStandIn({QStringLiteral("check"), QStringLiteral("-c"), writeDocument(document)});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.standardError, QByteArray());
    }

    // Each row puts one bad value at one path of an otherwise valid base document; message is a
    // substring of the expected error. Rows at index 1 rely on the base document having at least
    // two outbounds. The duplicate row relies on another outbound already being tagged proxy.
    void checkRefuses_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown top-level key")
            << "extra" << QJsonValue(1) << "unknown field \"extra\"";
        QTest::newRow("outbound without tag")
            << "outbounds.1.tag" << QJsonValue(QString()) << "missing tag";
        QTest::newRow("outbound without type")
            << "outbounds.1.type" << QJsonValue(QString()) << "missing outbound type";
        QTest::newRow("unknown outbound type")
            << "outbounds.1.type" << QJsonValue("warp") << "unknown outbound type: warp";
        QTest::newRow("duplicate tag")
            << "outbounds.1.tag" << QJsonValue("proxy") << "duplicate outbound/endpoint tag: proxy";
        QTest::newRow("route final unknown")
            << "route.final" << QJsonValue("nowhere") << "default outbound not found: nowhere";
        QTest::newRow("dns detour unknown") << "dns.servers.0.detour" << QJsonValue("nowhere")
                                            << "detour outbound not found: nowhere";
        QTest::newRow("dns final unknown")
            << "dns.final" << QJsonValue("nowhere") << "default DNS server not found: nowhere";
        // Text where a number or boolean belongs; for these rows the message checked is just the
        // field's path.
        QTest::newRow("tun mtu text")
            << "inbounds.0.mtu" << QJsonValue("1500") << "inbounds[0].mtu";
        QTest::newRow("tun auto_route text")
            << "inbounds.0.auto_route" << QJsonValue("true") << "inbounds[0].auto_route";
        // An address without a prefix length.
        QTest::newRow("tun address bad")
            << "inbounds.0.address" << QJsonValue(QJsonArray{"172.19.0.1"}) << "invalid prefix";
        QTest::newRow("controller without port")
            << "experimental.clash_api.external_controller" << QJsonValue("127.0.0.1")
            << "parse external controller address";
        QTest::newRow("log level unknown")
            << "log.level" << QJsonValue("loud") << "parse log level: loud";
    }

    // The same check run for each row. Exit code 1 and the message alone are not enough: the error
    // must also have the shape of a FATAL line.
    void checkRefuses() {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(QString, message);
        QJsonObject document = baseDocument();
        setPath(document, path, value);
        const RunResult result =
            runStandIn({QStringLiteral("check"), QStringLiteral("-c"), writeDocument(document)});
        QCOMPARE(result.exitCode, 1);
        const QString error = QString::fromUtf8(result.standardError);
        // ANSI red around FATAL, then the reset code and the elapsed counter in brackets, before
        // the message.
        QVERIFY2(error.startsWith(QStringLiteral("\x1b[31mFATAL\x1b[0m[0000] ")),
                 qPrintable(error));
        QVERIFY2(error.contains(message), qPrintable(error));
        // One newline means exactly one line, so nothing such as usage text follows the FATAL
        // line.
        QCOMPARE(error.count(QLatin1Char('\n')), 1);
    }

    // The colon after "level" is missing on the file's second line, so the parse error must give
    // its position as row 2.
    void checkRefusesBrokenJson() {
        const QString path = m_dir.filePath(QStringLiteral("broken.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"log\":\n{\"level\" \"warn\"}}");
        file.close();
        const RunResult result = runStandIn({QStringLiteral("check"), QStringLiteral("-c"), path});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.standardError.contains("row 2, column"), result.standardError.constData());
    }

    void checkFailsOnRequest() {
        // With this variable set for the child, check of the valid base document must still exit 1
        // with a FATAL line.
        ScopedEnvironment environment{{"STANDIN_CHECK_FAIL", "1"}};
        const RunResult result = runStandIn(
            {QStringLiteral("check"), QStringLiteral("-c"), writeDocument(baseDocument())});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.standardError.contains("FATAL"));
    }

    void controlApiNeedsTheSecret_data() {
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<int>("status");
        QTest::newRow("none") << QByteArray() << 401;
        QTest::newRow("wrong secret") << QByteArray("Bearer nope") << 401;
        QTest::newRow("not bearer") << QByteArray("Basic abc") << 401;
        // Repeats the literal secret in startCore, so the two must change together.
        QTest::newRow("right secret")
            << QByteArray("Bearer c2RmdsQ6VMPtF8EgnP3xWLEqSYBdy4DuvuE4BNXqL7N=") << 200;
    }

    void controlApiNeedsTheSecret() {
        QFETCH(QByteArray, authorization);
        QFETCH(int, status);
        Running running = startCore();
        // This first request only waits until the API listens; the row's own request follows.
        QCOMPARE(getWhenUp(running, QStringLiteral("/version")).first, 200);
        const auto [answer, body] = get(running.port, QStringLiteral("/version"), authorization);
        QCOMPARE(answer, status);
        if (status == 401) {
            // The 401 body is compared byte for byte, trailing newline included.
            QCOMPARE(body, QByteArray("{\"message\":\"Unauthorized\"}\n"));
        } else {
            QVERIFY(
                QJsonDocument::fromJson(body).object().value(QStringLiteral("version")).isString());
        }
        stopCore(running);
    }

    // The device node is the test's to make; without a usable one the
    // answer is the system's error, never a made-up success.
    void tunDeviceNeedsItsNode_data() {
        QTest::addColumn<bool>("regularFile");
        QTest::addColumn<QString>("error");
        // std::strerror gives the platform's own wording for the errno, so the expected text is
        // whatever the C library says: ENOENT when nothing is there.
        QTest::newRow("no node") << false << QString::fromLocal8Bit(std::strerror(ENOENT));
        // ENOTTY is what a device request on a plain file returns.
        QTest::newRow("a plain file") << true << QString::fromLocal8Bit(std::strerror(ENOTTY));
    }

    void tunDeviceNeedsItsNode() {
        QFETCH(bool, regularFile);
        QFETCH(QString, error);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (regularFile) {
            // Opening for writing creates the empty file; it is closed when node leaves this
            // block, before the core starts.
            QFile node(folder.filePath(QStringLiteral("tun")));
            QVERIFY(node.open(QIODevice::WriteOnly));
        }
        Running running = startCore(baseDocument(), folder.path());
        const auto [status, body] = getWhenUp(running, QStringLiteral("/stand-in/tun"));
        // A failed open is reported as 500 with the system error text in the "error" field.
        QCOMPARE(status, 500);
        QCOMPARE(QJsonDocument::fromJson(body).object().value(QStringLiteral("error")).toString(),
                 error);
        stopCore(running);
    }

    // In the query, PROBE, SILENT and CLOSED are replaced in delayProbe with encoded URLs: the
    // probe server's 204 page, its silent page, and a port nothing listens on. proxy is the
    // outbound named in the request path.
    void delayProbe_data() {
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::newRow("answered") << "proxy"
                                  << "timeout=3000&url=PROBE" << 200 << "delay";
        QTest::newRow("refused") << "proxy"
                                 << "timeout=3000&url=CLOSED" << 503
                                 << "An error occurred in the delay test";
        // A 300 ms timeout against a page set to kSilent must end in 504 "Timeout".
        QTest::newRow("deadline") << "proxy"
                                  << "timeout=300&url=SILENT" << 504 << "Timeout";
        // Without a timeout parameter the request is refused with 400.
        QTest::newRow("no timeout") << "proxy"
                                    << "url=PROBE" << 400 << "Body invalid";
        // An outbound name the document does not have gets 404.
        QTest::newRow("unknown outbound")
            << "elsewhere"
            << "timeout=3000&url=PROBE" << 404 << "Resource not found";
    }

    void delayProbe() {
        QFETCH(QString, proxy);
        QFETCH(QString, query);
        QFETCH(int, status);
        QFETCH(QString, body);
        ProbeServer probes;
        QVERIFY(probes.listen());
        // kSilent is set for /silent so that the deadline row times out.
        probes.setStatus(QStringLiteral("/silent"), ProbeServer::kSilent);
        Running running = startCore();
        QCOMPARE(getWhenUp(running, QStringLiteral("/version")).first, 200);

        const auto encoded = [](const QString &url) {
            return QString::fromLatin1(QUrl::toPercentEncoding(url));
        };
        query.replace(QStringLiteral("PROBE"),
                      encoded(probes.url(QStringLiteral("/generate_204"))));
        query.replace(QStringLiteral("SILENT"), encoded(probes.url(QStringLiteral("/silent"))));
        // freePort hands back a port it has just released, so the delay test's connection there is
        // refused.
        query.replace(QStringLiteral("CLOSED"),
                      encoded(QStringLiteral("http://127.0.0.1:%1/").arg(freePort())));
        const auto [answer, reply] =
            get(running.port, QStringLiteral("/proxies/%1/delay?%2").arg(proxy, query),
                "Bearer " + running.secret.toUtf8());
        QCOMPARE(answer, status);
        const QJsonObject object = QJsonDocument::fromJson(reply).object();
        if (body == QLatin1String("delay")) {
            QVERIFY(object.value(QStringLiteral("delay")).isDouble());
            // One hit with HEAD: a delay test makes a single HEAD request to the probe page.
            QCOMPARE(probes.hits(QStringLiteral("/generate_204")), 1);
            QCOMPARE(probes.lastMethod(), QStringLiteral("HEAD"));
        } else {
            QCOMPARE(object.value(QStringLiteral("message")).toString(), body);
        }
        stopCore(running);
    }

    // A fresh core reports no connections and zero upload. After one delay test through the proxy
    // outbound, both upload and download totals must be above zero.
    void connectionsCountProbeTraffic() {
        ProbeServer probes;
        QVERIFY(probes.listen());
        Running running = startCore();
        const auto [status, before] = getWhenUp(running, QStringLiteral("/connections"));
        QCOMPARE(status, 200);
        const QJsonObject first = QJsonDocument::fromJson(before).object();
        QCOMPARE(first.value(QStringLiteral("connections")).toArray().size(), 0);
        // A default of -1 makes a missing uploadTotal fail the comparison instead of passing as 0.
        QCOMPARE(first.value(QStringLiteral("uploadTotal")).toInteger(-1), 0);

        const QString url = QString::fromLatin1(
            QUrl::toPercentEncoding(probes.url(QStringLiteral("/cdn-cgi/trace"))));
        const QByteArray bearer = "Bearer " + running.secret.toUtf8();
        QCOMPARE(get(running.port, QStringLiteral("/proxies/proxy/delay?timeout=3000&url=") + url,
                     bearer)
                     .first,
                 200);
        // There is no waiting here: once the delay request has returned, the totals must already
        // count its traffic.
        const QJsonObject after =
            QJsonDocument::fromJson(
                get(running.port, QStringLiteral("/connections"), bearer).second)
                .object();
        QVERIFY(after.value(QStringLiteral("uploadTotal")).toInteger() > 0);
        QVERIFY(after.value(QStringLiteral("downloadTotal")).toInteger() > 0);
        stopCore(running);
    }

    void endsCleanlyOnSigterm() {
        Running running = startCore();
        QCOMPARE(getWhenUp(running, QStringLiteral("/version")).first, 200);
        running.process->terminate();
        QVERIFY(running.process->waitForFinished(5000));
        QCOMPARE(running.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(running.process->exitCode(), 0);
    }

    void canIgnoreSigterm() {
        // With this variable set, the process is still running 700 ms after terminate, and
        // stopCore then kills it.
        ScopedEnvironment environment{{"STANDIN_IGNORE_SIGTERM", "1"}};
        Running running = startCore();
        QCOMPARE(getWhenUp(running, QStringLiteral("/version")).first, 200);
        running.process->terminate();
        QVERIFY(!running.process->waitForFinished(700));
        stopCore(running);
    }

    void heartbeatWhenAsked() {
        // Asks for heartbeat lines at the 0.1 interval; the test waits up to 5 s for the third.
        ScopedEnvironment environment{{"STANDIN_LOG_EVERY", "0.1"}};
        Running running = startCore();
        QCOMPARE(getWhenUp(running, QStringLiteral("/version")).first, 200);
        QByteArray output;
        // stderr arrives in pieces, so each poll appends to output rather than replacing it. The
        // loop stops once heartbeat 3 is in.
        QTRY_VERIFY_WITH_TIMEOUT(
            (output += running.process->readAllStandardError()).contains("stand-in heartbeat 3"),
            5000);
        // Our document logs warnings only; the heartbeat is one of them.
        QVERIFY2(
            output.contains("\x1b[33mWARN\x1b[0m") && output.contains("stand-in heartbeat 1\n"),
            output.constData());
        stopCore(running);
    }

    void fatalAtStart() {
        // The variable's text must become the whole of stderr as one FATAL line, with exit code 1,
        // and no control API request is made.
        ScopedEnvironment environment{{"STANDIN_FATAL", "start service: operation not permitted"}};
        Running running = startCore();
        QVERIFY(running.process->waitForFinished(5000));
        QCOMPARE(running.process->exitCode(), 1);
        QCOMPARE(running.process->readAllStandardError(),
                 QByteArray("\x1b[31mFATAL\x1b[0m[0000] start service: operation not permitted\n"));
    }

    void exitsWhenAsked() {
        // With this variable the process ends by itself with code 1 within 5 s.
        ScopedEnvironment environment{{"STANDIN_EXIT_AFTER", "0.3"}};
        Running running = startCore();
        QVERIFY(running.process->waitForFinished(5000));
        QCOMPARE(running.process->exitCode(), 1);
    }

    void logHonoursLevelAndTimestamp() {
        QJsonObject document = baseDocument();
        // Replacing the log object with only a level drops the base document's other log settings.
        // The info line then starts with the cyan tag and the elapsed counter instead of a
        // timestamp.
        document[QStringLiteral("log")] =
            QJsonObject{{QStringLiteral("level"), QStringLiteral("info")}};
        Running running = startCore(document);
        QCOMPARE(getWhenUp(running, QStringLiteral("/version")).first, 200);
        // terminate ends the process so all of stderr can be read at once.
        running.process->terminate();
        QVERIFY(running.process->waitForFinished(5000));
        const QString output = QString::fromUtf8(running.process->readAllStandardError());
        QVERIFY2(output.contains(QStringLiteral("\x1b[36mINFO\x1b[0m[0000] clash-api: restful api "
                                                "listening at 127.0.0.1:%1")
                                     .arg(running.port)),
                 qPrintable(output));

        // Our document: warn level with timestamps hides the info lines.
        Running quiet = startCore();
        // The second core gets the unchanged base document, whose warn level hides the info lines.
        QCOMPARE(getWhenUp(quiet, QStringLiteral("/version")).first, 200);
        quiet.process->terminate();
        QVERIFY(quiet.process->waitForFinished(5000));
        const QString quietOutput = QString::fromUtf8(quiet.process->readAllStandardError());
        QVERIFY(!quietOutput.contains(QStringLiteral("INFO")));
        // No multiline option is set, so ^ anchors at the start of all output. The first line must
        // be a signed four-digit offset, a date and a time, then the yellow WARN tag.
        static const QRegularExpression timestamped(
            QStringLiteral("^[+-]\\d{4} \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \x1b\\[33mWARN"));
        QVERIFY2(timestamped.match(quietOutput).hasMatch(), qPrintable(quietOutput));
    }
};

// No GUI is needed: QProcess, sockets and the network manager run on a core application.
QTEST_GUILESS_MAIN(TestCoreStandIn)
#include "tst_core_stand_in.moc"
