// A stand-in for the tunnel core "sing-box": the same command line, control
// API and log format, and no tunnel at all. Test and demo equipment; see
// README.md for what it imitates and how to make it misbehave.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "config_check.h"
#include "control_api.h"
#include "core_log.h"
#include "misbehaviour.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>
#endif

namespace standin {
namespace {

// The command line as parsed: the one positional command plus the values of -c/--config and
// -D/--directory.
struct Options {
    QString command;
    QString configPath;
    QString directory;
    bool disableColour = false;
};

// Flags may come before or after the command, as with the core.
bool parseArguments(const QStringList &arguments, Options *options) {
    // One pass over the arguments. Any unknown flag, a flag missing its value, or a second
    // positional word makes the whole parse fail, and main then prints the usage text.
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString &argument = arguments.at(index);
        // Consumes the next argument as the flag's value by advancing the shared index, so "-c x
        // run" reads x as the config and then run as the command.
        auto takeValue = [&](QString *target) {
            if (index + 1 >= arguments.size()) {
                return false;
            }
            *target = arguments.at(++index);
            return true;
        };
        if (argument == QLatin1String("-c") || argument == QLatin1String("--config")) {
            if (!takeValue(&options->configPath)) {
                return false;
            }
        } else if (argument == QLatin1String("-D") || argument == QLatin1String("--directory")) {
            if (!takeValue(&options->directory)) {
                return false;
            }
        } else if (argument == QLatin1String("--disable-color")) {
            options->disableColour = true;
        } else if (options->command.isEmpty() && !argument.startsWith(QLatin1Char('-'))) {
            options->command = argument;
        } else {
            return false;
        }
    }
    // Flags alone are not enough: without a command the parse fails.
    return !options->command.isEmpty();
}

#ifdef Q_OS_UNIX
// A socket pair used as a self-pipe. The handler writes the signal number into one end and the
// event loop reads it from the other, so the real work happens outside the handler.
int signalPipe[2] = {-1, -1};

// Does nothing but write one byte, since write is one of the few calls allowed inside a signal
// handler. A failed write is ignored.
void onSignal(int number) {
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}
#endif

// Prints the short fatal line and returns exit status 1 for the caller to pass on.
int fatal(const CoreLog &log, const QString &message) {
    log.fatal(message);
    return 1;
}

int runCheck(const Options &options, const Misbehaviour &misbehaviour, CoreLog &log) {
    // The hang starts before the config is even read, so only an outside kill ends the check.
    if (misbehaviour.checkHangs) {
        // Hangs until it is killed.
        for (;;) {
            QThread::sleep(3600);
        }
    }
    QJsonObject document;
    QString error;
    if (!loadConfig(options.configPath, &document, &error)) {
        return fatal(log, error);
    }
    // Checked after loading, so an unreadable or malformed config still reports its own error
    // rather than the forced one.
    if (misbehaviour.checkFails) {
        return fatal(log, misbehaviour.checkFailMessage.isEmpty()
                              ? QStringLiteral("initialize outbound[0]: stand-in refuses this "
                                               "document (STANDIN_CHECK_FAIL)")
                              : misbehaviour.checkFailMessage);
    }
    error = checkConfig(document);
    if (!error.isEmpty()) {
        return fatal(log, error);
    }
    return 0;
}

// Collects the tag of each outbound. An outbound without a tag adds an empty string, and duplicate
// tags collapse into one entry.
QSet<QString> outboundTags(const QJsonObject &document) {
    QSet<QString> tags;
    for (const QJsonValue &outbound : document.value(QStringLiteral("outbounds")).toArray()) {
        tags.insert(outbound.toObject().value(QStringLiteral("tag")).toString());
    }
    return tags;
}

// Each numbered warning is followed by an empty line and a bare colour reset, so a reader must
// cope with lines that carry no text. The warnings go through write and obey the configured level;
// the raw lines do not.
void floodLog(const CoreLog &log, int count) {
    for (int index = 1; index <= count; ++index) {
        log.write(CoreLog::Warn, QStringLiteral("stand-in flood line %1 of %2 via "
                                                "vless://0b7d5a1e-3c1f-4e0a-9d55-2f3a4b5c6d7e@"
                                                "flood.example:443?security=reality")
                                     .arg(index)
                                     .arg(count));
        // A blank line and one that is only a colour code: neither carries text.
        log.raw(QByteArray());
        log.raw(QByteArrayLiteral("\x1b[0m"));
    }
}

int runCore(const Options &options, const Misbehaviour &misbehaviour, CoreLog &log,
            const QElapsedTimer &started) {
    // The directory is created if needed and made current before the config path is resolved, so a
    // relative -c path is read from inside that directory.
    if (!options.directory.isEmpty()) {
        if (!QDir().mkpath(options.directory) || !QDir::setCurrent(options.directory)) {
            return fatal(
                log, QStringLiteral("chdir %1: no such file or directory").arg(options.directory));
        }
    }
    QJsonObject document;
    QString error;
    if (!loadConfig(QFileInfo(options.configPath).absoluteFilePath(), &document, &error)) {
        return fatal(log, error);
    }
    error = checkConfig(document);
    if (!error.isEmpty()) {
        return fatal(log, error);
    }
    // Log settings come from the config's "log" object: an absent level means info and absent
    // flags mean false. Any error before this point prints in the default form.
    const QJsonObject logOptions = document.value(QStringLiteral("log")).toObject();
    log.configure(logOptions.value(QStringLiteral("level")).toString(QStringLiteral("info")),
                  logOptions.value(QStringLiteral("timestamp")).toBool(),
                  logOptions.value(QStringLiteral("disabled")).toBool());

#ifdef Q_OS_UNIX
    // Set up before the event loop starts. SIGINT, SIGHUP and SIGTERM all land in the handler and
    // become bytes on the pair.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return fatal(log, QStringLiteral("create signal pipe"));
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by one of these signals resume instead of failing.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    // With this switch on, SIGTERM is ignored outright, so only SIGINT or an uncatchable signal
    // ends the run.
    if (misbehaviour.ignoreSigterm) {
        ::signal(SIGTERM, SIG_IGN);
    } else {
        ::sigaction(SIGTERM, &action, nullptr);
    }
    // The notifier lives on this stack frame, which lasts for the whole event loop because exec
    // runs inside this function.
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&log] {
        char number = 0;
        if (::read(signalPipe[0], &number, 1) != 1) {
            return;
        }
        // SIGHUP only logs a line and keeps running; SIGINT and SIGTERM log the closing line and
        // leave the loop with status 0.
        if (number == SIGHUP) {
            log.write(CoreLog::Info, QStringLiteral("reload service: stand-in has nothing to "
                                                    "reload"));
            return;
        }
        log.write(CoreLog::Info, QStringLiteral("sing-box closing"));
        QCoreApplication::exit(0);
    });
#endif

    // Flood lines are written before any fatal line, so a test sees both, in that order.
    if (misbehaviour.floodLines > 0) {
        floodLog(log, misbehaviour.floodLines);
    }
    // The fatal line is printed, and the process ends with status 1 unless told to keep running,
    // in which case start-up carries on as usual.
    if (misbehaviour.fatalAtStart) {
        log.fatal(*misbehaviour.fatalAtStart);
        if (!misbehaviour.fatalKeepsRunning) {
            return 1;
        }
    }
    log.write(CoreLog::Info, QStringLiteral("stand-in core: no TUN interface is created"));
    log.write(CoreLog::Warn, QStringLiteral("inbound/tun[tun-in]: simulated by the stand-in core"));

    // Output for as long as the process lives, so a test can tell whose
    // lines end up where.
    QTimer heartbeat;
    // The interval is taken in whole milliseconds: 0.5 s gives 500 ms. The lambda keeps its own
    // counter, so the lines read heartbeat 1, 2, 3 and so on.
    if (misbehaviour.logEverySeconds) {
        heartbeat.setInterval(static_cast<int>(*misbehaviour.logEverySeconds * 1000));
        QObject::connect(&heartbeat, &QTimer::timeout, [&log, beats = 0]() mutable {
            log.write(CoreLog::Warn, QStringLiteral("stand-in heartbeat %1").arg(++beats));
        });
        heartbeat.start();
    }

    if (misbehaviour.exitAfterSeconds) {
        // Leaves the loop with status 1 after the given time, whatever else is running.
        QTimer::singleShot(static_cast<int>(*misbehaviour.exitAfterSeconds * 1000), [&log] {
            log.write(CoreLog::Error, QStringLiteral("stand-in core: exiting as asked "
                                                     "(STANDIN_EXIT_AFTER)"));
            QCoreApplication::exit(1);
        });
    }

    // The API opens only when the config has experimental.clash_api and the no-API switch is off;
    // otherwise the process runs with no control port at all.
    std::unique_ptr<ControlApi> api;
    if (document.value(QStringLiteral("experimental"))
            .toObject()
            .contains(QStringLiteral("clash_api")) &&
        !misbehaviour.apiNeverOpens) {
        ControlApi::Settings settings;
        QString host;
        // When controllerAddress cannot give a host and port, the run ends with status 1 before
        // anything listens.
        if (!controllerAddress(document, &host, &settings.port)) {
            return fatal(log, QStringLiteral("start service: parse external controller"));
        }
        // QHostAddress parses only literal addresses, so "localhost" is mapped to the loopback
        // address by hand; any other value must be a literal address.
        settings.host = host == QLatin1String("localhost") ? QHostAddress(QHostAddress::LocalHost)
                                                           : QHostAddress(host);
        settings.secret = document.value(QStringLiteral("experimental"))
                              .toObject()
                              .value(QStringLiteral("clash_api"))
                              .toObject()
                              .value(QStringLiteral("secret"))
                              .toString();
        settings.outboundTags = outboundTags(document);
        settings.probesFail = misbehaviour.probesFail;
        settings.trafficRate = misbehaviour.trafficRate;
        settings.timingFile = misbehaviour.timingFile;
        // Owned here until runCore returns, so the reference that the open lambda holds stays
        // valid throughout the event loop.
        api = std::make_unique<ControlApi>(settings, log, started);
        // If binding fails, the fatal line is printed and the loop is told to exit with 1. On
        // success, the started line reports the time since main began, to two decimals: 1234 ms
        // prints "(1.23s)".
        auto open = [&log, &api, &started] {
            QString listenError;
            if (!api->listen(&listenError)) {
                log.fatal(QStringLiteral("start service: start clash-api: %1").arg(listenError));
                QCoreApplication::exit(1);
                return;
            }
            log.write(CoreLog::Info,
                      QStringLiteral("sing-box started (%1s)")
                          .arg(static_cast<double>(started.elapsed()) / 1000.0, 0, 'f', 2));
        };
        // With a delay, the port opens later from the event loop, so callers see a running process
        // whose API refuses connections for a while.
        if (misbehaviour.apiDelaySeconds > 0) {
            QTimer::singleShot(static_cast<int>(misbehaviour.apiDelaySeconds * 1000), open);
        } else {
            open();
        }
    }
    // Runs until a signal, the exit timer or a listen failure calls exit; that call's status
    // becomes the process exit code.
    return QCoreApplication::exec();
}

}  // namespace
}  // namespace standin

int main(int argc, char *argv[]) {
    using namespace standin;
    // Started before the application object is built, so the started line includes Qt's own
    // start-up time.
    QElapsedTimer started;
    started.start();
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // Drops the program name so that only real arguments are parsed.
    arguments.removeFirst();

    CoreLog log;
    Options options;
    if (!parseArguments(arguments, &options)) {
        std::fputs(
            "Usage: sing-box [command] [-c config.json] [-D directory] [--disable-color]\n"
            "Commands: check, run, version\n",
            stderr);
        return 1;
    }
    // Colour is set before any line is logged, including fatal lines from check.
    log.setColour(!options.disableColour);
    const Misbehaviour misbehaviour = Misbehaviour::fromEnvironment();
    // version needs no config and ignores every misbehaviour switch.
    if (options.command == QLatin1String("version")) {
        std::fputs("sing-box version 1.13.2 (stand-in)\n", stdout);
        return 0;
    }
    // Without -c the config is config.json. For run, it is resolved after the -D directory becomes
    // current.
    if (options.configPath.isEmpty()) {
        options.configPath = QStringLiteral("config.json");
    }
    if (options.command == QLatin1String("check")) {
        return runCheck(options, misbehaviour, log);
    }
    if (options.command == QLatin1String("run")) {
        return runCore(options, misbehaviour, log, started);
    }
    // Any other command is a fatal error with status 1.
    return fatal(log, QStringLiteral("unknown command \"%1\"").arg(options.command));
}
