/*
 * Dispatches the first positional argument to a sub-command found in a table that registerCommand
 * fills, answering --help and --version itself before that. main parses only the options before
 * the command name and passes everything after it to the matching Command's run. Sub-commands call
 * parseCommandLine to read their own options. That function adds --help, rejects repeated options
 * and wrong argument counts, and reports failures through usageError. All text goes out as UTF-8
 * through writeOut and writeErr, which flush after every write.
 */
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "command.h"
#include "core/config/app_version.h"
#include "corvane_product.h"

namespace corvane::cli {

namespace {
// A function-local static is built on first use, so the table exists before the first
// registerCommand call even when that call comes from another file's static initialiser. Help
// lists the commands in registration order.
std::vector<Command> &table() {
    static std::vector<Command> commands;
    return commands;
}

// Exact, case-sensitive match on the name; with duplicate names the first registered wins, and an
// unknown name gives nullptr.
const Command *findCommand(const QString &name) {
    for (const Command &command : commands()) {
        if (name == QLatin1String(command.name)) {
            return &command;
        }
    }
    return nullptr;
}

// trimmed drops the trailing space left by an empty usage: name "status" with usage "" gives
// "usage: corvane status".
QString usageLine(const Command &command) {
    return QStringLiteral("usage: corvane %1 %2")
        .arg(QString::fromLatin1(command.name), QString::fromLatin1(command.usage))
        .trimmed();
}

// The program's usage; with details, every command's description too.
QString programUsage(bool details) {
    QString text = QStringLiteral(
        "usage: corvane COMMAND [ARGS]\n"
        "       corvane --help | --version\n");
    if (details) {
        text += QStringLiteral(
            "\nThe Corvane VPN companion for scripts, support and headless use.\n\n"
            "Options:\n"
            "  -h, --help     Show this help; 'corvane COMMAND --help' shows a command's.\n"
            "  -v, --version  Show the version.\n");
    }
    text += QStringLiteral("\nCommands:\n");
    for (const Command &command : commands()) {
        const QString line = QStringLiteral("%1 %2").arg(QString::fromLatin1(command.name),
                                                         QString::fromLatin1(command.usage));
        text += QStringLiteral("  ") + line.trimmed() + QLatin1Char('\n');
        if (details) {
            text += QStringLiteral("      %1\n").arg(QString::fromUtf8(command.description));
        }
    }
    return text;
}

// A non-empty reason follows the short usage after a blank line and ends with its own newline; an
// empty reason prints the usage alone.
int programUsageError(const QString &reason) {
    writeErr(programUsage(false) + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason) +
             (reason.isEmpty() ? QString() : QStringLiteral("\n")));
    return kExitUsage;
}

}  // namespace

void registerCommand(Command command) {
    table().push_back(std::move(command));
}
const std::vector<Command> &commands() {
    return table();
}

int usageError(const Command &command, const QString &reason) {
    QString text = usageLine(command) + QLatin1Char('\n');
    if (!reason.isEmpty()) {
        text += QStringLiteral("corvane %1: %2\n").arg(QString::fromLatin1(command.name), reason);
    }
    writeErr(text);
    return kExitUsage;
}

// An unregistered name falls back to the program-wide usage, so the exit code is still kExitUsage.
int usageError(const char *name, const QString &reason) {
    if (const Command *command = findCommand(QString::fromLatin1(name))) {
        return usageError(*command, reason);
    }
    return programUsageError(reason);
}

std::optional<int> parseCommandLine(QCommandLineParser &parser, const char *name,
                                    const QStringList &arguments, qsizetype minArguments,
                                    qsizetype maxArguments) {
    // name must match a registered Command; Q_ASSERT checks this only in debug builds.
    const Command *command = findCommand(QString::fromLatin1(name));
    Q_ASSERT(command != nullptr);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    parser.setApplicationDescription(QString::fromUtf8(command->description));
    // The parser wants the program's name first.
    QStringList line = arguments;
    line.prepend(QStringLiteral("corvane"));
    if (!parser.parse(line)) {
        return usageError(*command, parser.errorText());
    }
    if (parser.isSet(help)) {
        // The parser's own first line names the program without the
        // command; ours takes its place.
        const QString details = parser.helpText().section(QLatin1Char('\n'), 1);
        writeOut(usageLine(*command) + QLatin1Char('\n') + details);
        return kExitOk;
    }
    const QStringList given = parser.optionNames();
    // A name found again after position i means a repeat: for "--out a --out b", optionNames() is
    // [out, out], and i = 0 finds it again at index 1.
    for (qsizetype i = 0; i < given.size(); ++i) {
        if (given.indexOf(given.at(i), i + 1) > i) {
            return usageError(*command,
                              QStringLiteral("The option '%1' is given twice.").arg(given.at(i)));
        }
    }
    const qsizetype count = parser.positionalArguments().size();
    if (count < minArguments) {
        return usageError(*command, QStringLiteral("An argument is missing."));
    }
    // maxArguments also indexes the first surplus argument: with maxArguments 1 and arguments [a,
    // b], b is the one reported.
    if (count > maxArguments) {
        return usageError(*command, QStringLiteral("Unexpected argument '%1'.")
                                        .arg(parser.positionalArguments().at(maxArguments)));
    }
    // nullopt tells the caller to go on and read its options and positional arguments from parser.
    return std::nullopt;
}

void writeOut(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    // Flushing after each write keeps stdout and stderr text in the order it was written when both
    // go to one terminal or file.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void writeErr(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

QString corePathArgument(const QString &path) {
    if (path.isEmpty()) {
        return path;
    }
    // The path is made absolute against the directory at call time: "bin/core" run from /home/u
    // becomes /home/u/bin/core. An absolute path comes back unchanged.
    return QDir::current().absoluteFilePath(path);
}

// Exact, case-sensitive match; *result is left untouched whenever false is returned.
bool parseOnOff(const QString &value, bool *result) {
    if (value == QLatin1String("on")) {
        *result = true;
        return true;
    }
    if (value == QLatin1String("off")) {
        *result = false;
        return true;
    }
    return false;
}

}  // namespace corvane::cli

int main(int argc, char *argv[]) {
    using namespace corvane::cli;
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral(CORVANE_PRODUCT_NAME));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationVersion(corvane::appVersion());

    // Only the options before the command belong to the program; the rest
    // goes to the command as it stands.
    QCommandLineParser parser;
    // With this mode, "corvane status --help" keeps --help among the positional arguments for
    // status instead of showing the program's help.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show the help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    parser.addOption(help);
    parser.addOption(version);
    // QCoreApplication::arguments() starts with the program path, which the parser skips.
    if (!parser.parse(QCoreApplication::arguments())) {
        return programUsageError(parser.errorText());
    }
    if (parser.isSet(help)) {
        writeOut(programUsage(true) +
                 QStringLiteral("\nRun 'corvane COMMAND --help' for the options of a command.\n"));
        return kExitOk;
    }
    if (parser.isSet(version)) {
        writeOut(QStringLiteral("corvane %1\n").arg(QCoreApplication::applicationVersion()));
        return kExitOk;
    }
    QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) {
        return programUsageError(QStringLiteral("corvane: a command is missing."));
    }
    // takeFirst removes the command name, so run receives only what follows it.
    const QString name = arguments.takeFirst();
    // First match wins, as in findCommand, and the command's return value becomes the process exit
    // code.
    for (const Command &command : commands()) {
        if (name == QLatin1String(command.name)) {
            return command.run(arguments);
        }
    }
    return programUsageError(QStringLiteral("corvane: unknown command '%1'.").arg(name));
}
