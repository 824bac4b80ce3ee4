// corvane parse-key / key-config: the share-link parser and the tunnel
// document of an imported key, for scripts and support.
#include "command.h"
#include "core/errors/errors.h"
#include "core/json/ordered_json.h"
#include "features/keys/services/sing_box_builder.h"
#include "features/keys/services/vpn_key_parser.h"

namespace corvane::cli {
namespace {

int runParseKey(const QStringList &arguments) {
    std::optional<QString> name;
    std::optional<QString> link;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--name") && !name && i + 1 < arguments.size()) {
            name = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--name=")) && !name) {
            name = argument.mid(7);
        } else if (!link && !argument.startsWith(QLatin1String("--"))) {
            link = argument;
        } else {
            return usageError("parse-key");
        }
    }
    if (!link) {
        return usageError("parse-key");
    }
    try {
        const ExternalVpnKey key = VpnKeyParser::parse(*link, name);
        writeOut(QString::fromUtf8(toCompactJson(key.toJson())) + QLatin1Char('\n'));
        return kExitOk;
    } catch (const std::exception &error) {
        writeErr(errorDisplayText(error) + QLatin1Char('\n'));
        return kExitBadInput;
    }
}

int runKeyConfig(const QStringList &arguments) {
    bool adBlocker = true;
    std::optional<QString> link;
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("--ad-blocker="))) {
            if (!parseOnOff(argument.mid(13), &adBlocker)) {
                return usageError("key-config");
            }
        } else if (!link && !argument.startsWith(QLatin1String("--"))) {
            link = argument;
        } else {
            return usageError("key-config");
        }
    }
    if (!link) {
        return usageError("key-config");
    }
    try {
        const QByteArray document =
            buildSingBoxConfigForExternalKey(VpnKeyParser::parse(*link), adBlocker);
        writeOut(QString::fromUtf8(document) + QLatin1Char('\n'));
        return kExitOk;
    } catch (const std::exception &error) {
        writeErr(errorDisplayText(error) + QLatin1Char('\n'));
        return kExitBadInput;
    }
}

const CommandRegistration parseKeyCommand({"parse-key", "[--name NAME] LINK", runParseKey});
const CommandRegistration keyConfigCommand({"key-config", "[--ad-blocker=on|off] LINK",
                                            runKeyConfig});

}  // namespace
}  // namespace corvane::cli
