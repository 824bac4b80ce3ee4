// corvane config / redact / advise: the tunnel document and the diagnostic
// text helpers, for scripts and support.
#include <QFile>
#include <cstdio>

#include "command.h"
#include "core/errors/errors.h"
#include "core/utils/diagnostic_text.h"
#include "features/vpn/services/windows_config.h"

namespace corvane::cli {
namespace {

// A separate object in this file's own anonymous namespace, so it does not clash with the one in
// the keys command.
const QCommandLineOption kAdBlockerOption(QStringLiteral("ad-blocker"),
                                          QStringLiteral("Filter ads and trackers (default: on)."),
                                          QStringLiteral("on|off"));

int runConfig(const QStringList &arguments) {
    QCommandLineParser parser;
    const QCommandLineOption loginOption(QStringLiteral("login"),
                                         QStringLiteral("The document of the sign-in tunnel."));
    parser.addOption(kAdBlockerOption);
    parser.addOption(loginOption);
    parser.addPositionalArgument(QStringLiteral("URI"), QStringLiteral("A VLESS profile link."));
    // Exactly one URI is accepted.
    if (const auto code = parseCommandLine(parser, "config", arguments, 1, 1)) {
        return *code;
    }
    bool adBlocker = true;
    if (parser.isSet(kAdBlockerOption) && !parseOnOff(parser.value(kAdBlockerOption), &adBlocker)) {
        return usageError("config", QStringLiteral("--ad-blocker takes on or off."));
    }
    const bool login = parser.isSet(loginOption);
    const QString uri = parser.positionalArguments().first();
    try {
        // With --login the sign-in document is built, and the --ad-blocker value is not used.
        const QByteArray document =
            login ? buildWindowsLoginConfig(uri) : buildWindowsConfig(uri, adBlocker);
        writeOut(QString::fromUtf8(document) + QLatin1Char('\n'));
        return kExitOk;
    } catch (const std::exception &error) {
        writeErr(errorDisplayText(error) + QLatin1Char('\n'));
        return kExitBadInput;
    }
}

int runRedact(const QStringList &arguments) {
    QCommandLineParser parser;
    // No positional arguments are allowed; the text comes only from standard input.
    if (const auto code = parseCommandLine(parser, "redact", arguments, 0, 0)) {
        return *code;
    }
    QFile input;
    // QFile wraps the already open stdin stream rather than opening a path.
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        writeErr(QStringLiteral("cannot read standard input\n"));
        return kExitFailure;
    }
    // All of the input is read before anything is written. No newline is added, so the output
    // keeps the input's own line endings.
    const QString text = QString::fromUtf8(input.readAll());
    writeOut(redactDiagnosticText(text));
    return kExitOk;
}

int runAdvise(const QStringList &arguments) {
    QCommandLineParser parser;
    const QCommandLineOption russianOption(QStringLiteral("ru"),
                                           QStringLiteral("Advise in Russian."));
    parser.addOption(russianOption);
    parser.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("An error text."));
    if (const auto code = parseCommandLine(parser, "advise", arguments, 1, 1)) {
        return *code;
    }
    // Always exits with kExitOk; the summary for the text is printed whatever the text is, in
    // Russian with --ru.
    writeOut(
        connectionErrorSummary(parser.positionalArguments().first(), parser.isSet(russianOption)) +
        QLatin1Char('\n'));
    return kExitOk;
}

const CommandRegistration configCommand(
    {"config", "[--ad-blocker=on|off] [--login] URI",
     "Print the tunnel configuration document for a VLESS profile link.", runConfig});
const CommandRegistration redactCommand({"redact", "< TEXT",
                                         "Print standard input with tokens, links and keys hidden.",
                                         runRedact});
const CommandRegistration adviseCommand({"advise", "[--ru] TEXT",
                                         "Print one line of advice for an error text.", runAdvise});

}  // namespace
}  // namespace corvane::cli
