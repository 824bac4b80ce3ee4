#pragma once

#include <QStringList>
#include <functional>

namespace corvane::cli {

// Exit codes shared by the sub-commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitUsage = 64;

struct Command {
    const char *name;
    const char *usage;  // arguments after the command name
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

// Prints "usage: corvane NAME USAGE" to standard error and returns kExitUsage.
int usageError(const Command &command);
int usageError(const char *name);

// Writes text as UTF-8 to standard output / standard error.
void writeOut(const QString &text);
void writeErr(const QString &text);

// Parses "--ad-blocker=on|off"; returns false for any other value.
bool parseOnOff(const QString &value, bool *result);

}  // namespace corvane::cli
