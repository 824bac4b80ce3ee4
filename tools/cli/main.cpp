#include <QCoreApplication>
#include <cstdio>

#include "command.h"
#include "corvane_product.h"

namespace corvane::cli {

namespace {
std::vector<Command> &table() {
    static std::vector<Command> commands;
    return commands;
}
}  // namespace

void registerCommand(Command command) {
    table().push_back(std::move(command));
}
const std::vector<Command> &commands() {
    return table();
}

int usageError(const Command &command) {
    writeErr(QStringLiteral("usage: corvane %1 %2\n")
                 .arg(QString::fromLatin1(command.name), QString::fromLatin1(command.usage)));
    return kExitUsage;
}

int usageError(const char *name) {
    for (const Command &command : commands()) {
        if (qstrcmp(command.name, name) == 0) {
            return usageError(command);
        }
    }
    return kExitUsage;
}

void writeOut(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void writeErr(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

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
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    auto printUsage = [] {
        QString text = QStringLiteral("usage: corvane COMMAND [ARGS]\ncommands:\n");
        for (const Command &command : commands()) {
            text += QStringLiteral("  %1 %2\n")
                        .arg(QString::fromLatin1(command.name), QString::fromLatin1(command.usage));
        }
        writeErr(text);
    };
    if (arguments.isEmpty()) {
        printUsage();
        return kExitUsage;
    }
    const QString name = arguments.takeFirst();
    for (const Command &command : commands()) {
        if (name == QLatin1String(command.name)) {
            return command.run(arguments);
        }
    }
    printUsage();
    return kExitUsage;
}
