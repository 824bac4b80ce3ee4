// service-fake: the service API on loopback for the demo and manual tests.
// See README.md in this folder for the demo account and the switches.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>

#include "demo_world.h"
#include "fake_service.h"

using corvane::fake::DemoWorld;
using corvane::fake::FakeAnswer;
using corvane::fake::FakeService;

namespace {

// One stream on stdout for the whole run, shared by every log line.
QTextStream &out() {
    static QTextStream stream(stdout);
    return stream;
}

void log(const QString &line) {
    // Qt::endl flushes, so each line shows at once even when stdout is a pipe.
    out() << line << Qt::endl;
}

// "PATH=VALUE" -> {PATH, VALUE}; false when malformed.
bool splitRule(const QString &rule, QString *path, int *value) {
    // Splits at the last '=', so a path holding '=' keeps it: "/api/a=b=5" gives path "/api/a=b"
    // and 5. A missing or leading '=' fails, as do a path not starting with '/', a value that is
    // not an integer, and a negative value.
    const qsizetype at = rule.lastIndexOf(QLatin1Char('='));
    if (at <= 0) {
        return false;
    }
    bool ok = false;
    *path = rule.left(at);
    *value = rule.mid(at + 1).toInt(&ok);
    return ok && path->startsWith(QLatin1Char('/')) && *value >= 0;
}

}  // namespace

// Arguments are checked and scripts added before listening, and all of it happens before exec(),
// so no request is handled before its rules exist. Usage errors exit 2, a failed listen exits 1.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("service-fake"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A local fake of the Corvane service API on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: any free port)."),
                                        QStringLiteral("N"), QStringLiteral("8787"));
    const QCommandLineOption codeOption(
        QStringLiteral("code"),
        QStringLiteral("Hand out this six-digit code instead of random ones."),
        QStringLiteral("DIGITS"));
    const QCommandLineOption failOption(
        QStringLiteral("fail"), QStringLiteral("Answer PATH with STATUS and an error body."),
        QStringLiteral("PATH=STATUS"));
    const QCommandLineOption delayOption(
        QStringLiteral("delay"), QStringLiteral("Answer PATH normally, but MS milliseconds late."),
        QStringLiteral("PATH=MS"));
    const QCommandLineOption dropOption(QStringLiteral("drop"),
                                        QStringLiteral("Close the connection of requests to PATH."),
                                        QStringLiteral("PATH"));
    const QCommandLineOption malformedOption(
        QStringLiteral("malformed"), QStringLiteral("Answer PATH with a body that is not JSON."),
        QStringLiteral("PATH"));
    const QCommandLineOption silentOption(QStringLiteral("silent"),
                                          QStringLiteral("Never answer requests to PATH."),
                                          QStringLiteral("PATH"));
    parser.addOptions({portOption, codeOption, failOption, delayOption, dropOption, malformedOption,
                       silentOption});
    parser.process(app);

    FakeService service;
    DemoWorld &world = service.world();
    // Codes and sign-ins from the world reach stdout with a "[world]" prefix.
    world.setLog([](const QString &line) { log(QStringLiteral("[world] ") + line); });

    if (parser.isSet(codeOption)) {
        const QString code = parser.value(codeOption);
        // Anchored at both ends, so "12345" and "1234567" are both refused.
        static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
        if (!sixDigits.match(code).hasMatch()) {
            std::fputs("service-fake: --code needs exactly six digits\n", stderr);
            return 2;
        }
        world.setFixedCode(code);
    }
    for (const QString &rule : parser.values(failOption)) {
        QString path;
        int status = 0;
        // Only statuses from 100 to 599 pass; "/api/me=503" makes every request to /api/me, of any
        // method, answer 503 with a detail body until the program exits.
        if (!splitRule(rule, &path, &status) || status < 100 || status > 599) {
            std::fprintf(stderr, "service-fake: bad --fail %s (want /api/path=503)\n",
                         qPrintable(rule));
            return 2;
        }
        // Each switch adds an always-on rule, and rules are tried in the order added: a path given
        // both --fail and --drop gets the failure, because --fail rules are added first.
        service.scriptAlways(
            path, FakeAnswer::json(status, corvane::JsonObject{{QStringLiteral("detail"),
                                                                "Failure requested by --fail"}}));
    }
    for (const QString &rule : parser.values(delayOption)) {
        QString path;
        int milliseconds = 0;
        if (!splitRule(rule, &path, &milliseconds)) {
            std::fprintf(stderr, "service-fake: bad --delay %s (want /api/path=2000)\n",
                         qPrintable(rule));
            return 2;
        }
        // The world still answers, only late; "=0" means no delay at all.
        service.scriptAlways(path, FakeAnswer::worldAfter(std::chrono::milliseconds(milliseconds)));
    }
    for (const QString &path : parser.values(dropOption)) {
        service.scriptAlways(path, FakeAnswer::dropConnection());
    }
    for (const QString &path : parser.values(malformedOption)) {
        service.scriptAlways(path, FakeAnswer::malformed());
    }
    // Requests to these paths get no reply while their connection stays open.
    for (const QString &path : parser.values(silentOption)) {
        service.scriptAlways(path, FakeAnswer::noAnswer());
    }

    bool portOk = false;
    // Checked after the scripts but still before listening; the default is 8787, and 0 lets the
    // system choose.
    const int port = parser.value(portOption).toInt(&portOk);
    if (!portOk || port < 0 || port > 65535) {
        std::fputs("service-fake: --port needs a number from 0 to 65535\n", stderr);
        return 2;
    }
    // Listening yields 0 on failure, for instance when the port is already in use.
    if (service.listenOnLoopback(static_cast<quint16>(port)) == 0) {
        std::fprintf(stderr, "service-fake: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }

    // Never the Authorization header: the log shows what was asked, not who.
    service.setRequestObserver([](const corvane::fake::RecordedRequest &request) {
        // Only method and path; the query is not part of the recorded path and stays out of the
        // log as well.
        log(QStringLiteral("%1 %2").arg(QString::fromLatin1(request.method), request.path));
    });

    log(QStringLiteral("service-fake listening on %1 (API base URL %2)")
            .arg(service.rootUrl(), service.apiBaseUrl()));
    log(QStringLiteral("demo account: e-mail %1, password %2, Telegram @%3")
            .arg(DemoWorld::demoEmail(), DemoWorld::demoPassword(), DemoWorld::demoTelegram()));
    log(QStringLiteral("six-digit codes are printed below as \"code for ...\" when requested"));
    return app.exec();
}
