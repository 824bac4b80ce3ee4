#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <functional>
#include <optional>

namespace corvane::cli {

// Exit codes shared by the sub-commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitUsage = 64;

struct Command {
    const char *name;
    const char *usage;        // arguments after the command name
    const char *description;  // what it does, for --help
    // Receives the arguments after the command name. Runs with a
    // QCoreApplication in place; returns the exit code.
    std::function<int(const QStringList &arguments)> run;
};

// Adds a command to the table; used through a static CommandRegistration.
void registerCommand(Command command);
const std::vector<Command> &commands();

struct CommandRegistration {
    explicit CommandRegistration(Command command) { registerCommand(std::move(command)); }
};

// Prints "usage: corvane NAME USAGE" (and the reason, when there is one) to
// standard error and returns kExitUsage.
int usageError(const Command &command, const QString &reason = QString());
int usageError(const char *name, const QString &reason = QString());

// Reads a command's arguments with parser, which holds the command's options
// (--help is added here). Returns the exit code when the command ends at
// once: 0 after printing the command's help to standard output for --help,
// kExitUsage after a usage error (unknown option, missing value, an option
// given twice, fewer than minArguments or more than maxArguments positional
// arguments). Nothing when the command goes on.
std::optional<int> parseCommandLine(QCommandLineParser &parser, const char *name,
                                    const QStringList &arguments, qsizetype minArguments,
                                    qsizetype maxArguments);

// Writes text as UTF-8 to standard output / standard error.
void writeOut(const QString &text);
void writeErr(const QString &text);

// The --core argument as the engine needs it: the engine starts the core
// from its session folder, so a relative path is made absolute against the
// current directory here. Empty stays empty (the default core).
QString corePathArgument(const QString &path);

// Parses "--ad-blocker=on|off"; returns false for any other value.
bool parseOnOff(const QString &value, bool *result);

}  // namespace corvane::cli
