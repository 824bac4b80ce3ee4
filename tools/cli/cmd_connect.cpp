// corvane connect: runs the tunnel engine headless for one share link,
// printing every state, every error and the traffic figures until Ctrl-C.
#include <QCoreApplication>
#include <QTimer>
#include <memory>

#include "command.h"
#include "core/errors/errors.h"
#include "core/utils/diagnostic_text.h"
#include "features/keys/services/sing_box_builder.h"
#include "features/keys/services/vpn_key_parser.h"
#include "features/vpn/services/desktop_vpn_engine.h"
#include "features/vpn/services/windows_config.h"
#include "stop_signals.h"

namespace corvane::cli {
namespace {

// Shared through a shared_ptr by the signal handler, the timer, the engine slots and both
// coroutines, so it lives as long as the last of them. state is the last state text, wasConnected
// records that "connected" was seen, stopping that a stop began, and lastError the last error
// printed.
struct Session {
    WindowsVpnEngine *engine = nullptr;
    QString state;
    bool wasConnected = false;
    bool stopping = false;
    QString lastError;
};

// The document for a link. VLESS links (and text that is no share link at
// all) take the service profile's road with its strict checks and messages;
// VMess, Trojan and Shadowsocks links are read like imported keys.
QByteArray connectDocument(const QString &uri, bool login, bool adBlocker) {
    const QString text = uri.trimmed();
    const qsizetype separator = text.indexOf(QLatin1String("://"));
    const std::optional<VpnKeyProtocol> protocol =
        separator > 0 ? VpnKeyProtocol::fromScheme(text.left(separator)) : std::nullopt;
    if (!protocol || *protocol == VpnKeyProtocol::Vless) {
        return login ? buildWindowsLoginConfig(uri) : buildWindowsConfig(uri, adBlocker);
    }
    // The sign-in tunnel is only built from the VLESS path, so other schemes with --login are
    // rejected here.
    if (login) {
        throw FormatError(QStringLiteral("The sign-in tunnel needs a VLESS link"));
    }
    // The parser gets the trimmed text, while the VLESS builders above get the link exactly as
    // typed.
    return buildSingBoxConfigForExternalKey(VpnKeyParser::parse(text), adBlocker);
}

QString errorLine(const std::exception_ptr &error) {
    // Every error line passes through redactVpnLog before it is printed or compared with
    // lastError.
    return redactVpnLog(errorDisplayText(error));
}

void printError(Session &session, const QString &text) {
    // lastError is kept so startSession can skip a failure the state stream already printed.
    session.lastError = text;
    writeErr(QStringLiteral("error: ") + text + QLatin1Char('\n'));
}

QCoro::Task<void> stopSession(std::shared_ptr<Session> session) {
    // The flag is set before the first await, so a second Ctrl-C during a pending disconnect does
    // nothing.
    if (session->stopping) {
        co_return;
    }
    session->stopping = true;
    // The exit code is 0 for a requested stop and becomes kExitFailure only if disconnect throws.
    int code = kExitOk;
    try {
        co_await session->engine->disconnect();
    } catch (...) {
        printError(*session, errorLine(std::current_exception()));
        code = kExitFailure;
    }
    // Let the last queued states be printed first.
    QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
}

QCoro::Task<void> startSession(std::shared_ptr<Session> session, QString document, bool login) {
    try {
        if (login) {
            co_await session->engine->connectForLogin(document);
        } else {
            co_await session->engine->connect(document);
        }
    } catch (...) {
        // A failure after a stop began comes from that stop; stopSession ends the program.
        if (session->stopping) {
            co_return;
        }
        const QString text = errorLine(std::current_exception());
        // The state stream may carry the same failure; it arrives first.
        QTimer::singleShot(0, qApp, [session, text] {
            // When stateError has already printed this exact text, it is not printed twice, but
            // the program still exits with kExitFailure.
            if (session->lastError != text) {
                printError(*session, text);
            }
            QCoreApplication::exit(kExitFailure);
        });
    }
}

int runConnect(const QStringList &arguments) {
    QCommandLineParser parser;
    const QCommandLineOption coreOption(
        QStringLiteral("core"),
        QStringLiteral("The tunnel core to run (default: sing-box beside corvane)."),
        QStringLiteral("PATH"));
    const QCommandLineOption loginOption(
        QStringLiteral("login"), QStringLiteral("Run the sign-in tunnel (VLESS links only)."));
    const QCommandLineOption adBlockerOption(
        QStringLiteral("ad-blocker"), QStringLiteral("Filter ads and trackers (default: on)."),
        QStringLiteral("on|off"));
    parser.addOption(coreOption);
    parser.addOption(loginOption);
    parser.addOption(adBlockerOption);
    parser.addPositionalArgument(QStringLiteral("LINK"),
                                 QStringLiteral("A VLESS profile or a VMess, Trojan or "
                                                "Shadowsocks share link."));
    // Exactly one positional LINK is accepted. A returned code (help or usage error) ends the
    // command.
    if (const auto code = parseCommandLine(parser, "connect", arguments, 1, 1)) {
        return *code;
    }
    bool adBlocker = true;
    // Ad blocking stays on unless --ad-blocker is given. A value parseOnOff rejects is a usage
    // error.
    if (parser.isSet(adBlockerOption) && !parseOnOff(parser.value(adBlockerOption), &adBlocker)) {
        return usageError("connect", QStringLiteral("--ad-blocker takes on or off."));
    }
    const bool login = parser.isSet(loginOption);
    const QString corePath = corePathArgument(parser.value(coreOption));
    const QString uri = parser.positionalArguments().first();

    QString document;
    try {
        // The document is built before any engine exists, so a bad link exits with kExitBadInput
        // without starting the core.
        document = QString::fromUtf8(connectDocument(uri, login, adBlocker));
    } catch (const std::exception &error) {
        writeErr(QStringLiteral("error: ") + redactVpnLog(errorDisplayText(error)) +
                 QLatin1Char('\n'));
        return kExitBadInput;
    }

    VpnEngineOptions options;
    options.corePath = corePath;
    // The engine lives in this stack frame and the session holds a raw pointer to it. Every
    // callback runs inside exec below, while the engine still exists.
    WindowsVpnEngine engine(options);
    auto session = std::make_shared<Session>();
    session->engine = &engine;

    QObject::connect(&engine, &VpnEngine::stateText, &engine, [session](const QString &state) {
        session->state = state;
        // Once true, wasConnected stays true for the rest of the run.
        session->wasConnected = session->wasConnected || state == QLatin1String("connected");
        writeOut(state + QLatin1Char('\n'));
    });
    QObject::connect(
        &engine, &VpnEngine::stateError, &engine, [session](const std::exception_ptr &error) {
            printError(*session, errorLine(error));
            // After a good start an error means the tunnel is gone for good.
            if (session->wasConnected && !session->stopping) {
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(kExitFailure); });
            }
        });

    QTimer statsTimer;
    statsTimer.setInterval(1000);
    // Polled once a second. A line is printed only while the last state is "connected" and there
    // are figures, as name=value pairs joined by spaces.
    QObject::connect(&statsTimer, &QTimer::timeout, &engine, [session] {
        const VpnStats stats = session->engine->getStats();
        if (session->state != QLatin1String("connected") || stats.isEmpty()) {
            return;
        }
        QStringList parts;
        for (const VpnStats::Entry &entry : stats.entries()) {
            parts.append(QStringLiteral("%1=%2").arg(entry.first).arg(entry.second));
        }
        writeOut(parts.join(QLatin1Char(' ')) + QLatin1Char('\n'));
    });
    statsTimer.start();

    // Stop signals are watched before the tunnel starts, so Ctrl-C during connecting also goes
    // through stopSession.
    if (!watchStopSignals([session] { stopSession(session); })) {
        writeErr(QStringLiteral("error: cannot watch for Ctrl-C\n"));
        return kExitFailure;
    }
    // startSession is not awaited; it runs on the event loop started below. The exit code is that
    // of the first QCoreApplication::exit call to run.
    startSession(session, document, login);
    return QCoreApplication::exec();
}

const CommandRegistration connectCommand(
    {"connect", "[--core PATH] [--login] [--ad-blocker=on|off] LINK",
     "Run the tunnel for a link until Ctrl-C, printing states, errors and traffic figures.",
     runConnect});

}  // namespace
}  // namespace corvane::cli
