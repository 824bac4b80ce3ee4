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

int runConfig(const QStringList &arguments) {
    bool adBlocker = true;
    bool login = false;
    QString uri;
    bool haveUri = false;
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("--ad-blocker="))) {
            if (!parseOnOff(argument.mid(13), &adBlocker)) {
                return usageError("config");
            }
        } else if (argument == QLatin1String("--login")) {
            login = true;
        } else if (!haveUri && !argument.startsWith(QLatin1String("--"))) {
            uri = argument;
            haveUri = true;
        } else {
            return usageError("config");
        }
    }
    if (!haveUri) {
        return usageError("config");
    }
    try {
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
    if (!arguments.isEmpty()) {
        return usageError("redact");
    }
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        writeErr(QStringLiteral("cannot read standard input\n"));
        return kExitFailure;
    }
    const QString text = QString::fromUtf8(input.readAll());
    writeOut(redactDiagnosticText(text));
    return kExitOk;
}

int runAdvise(const QStringList &arguments) {
    bool russian = false;
    QStringList rest;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--ru") && rest.isEmpty() && !russian) {
            russian = true;
        } else {
            rest.append(argument);
        }
    }
    if (rest.size() != 1) {
        return usageError("advise");
    }
    writeOut(connectionErrorSummary(rest.first(), russian) + QLatin1Char('\n'));
    return kExitOk;
}

const CommandRegistration configCommand({"config", "[--ad-blocker=on|off] [--login] URI",
                                         runConfig});
const CommandRegistration redactCommand({"redact", "(reads standard input)", runRedact});
const CommandRegistration adviseCommand({"advise", "[--ru] TEXT", runAdvise});

}  // namespace
}  // namespace corvane::cli
