// corvane parse-key / key-config: the share-link parser and the tunnel
// document of an imported key, for scripts and support.
#include "command.h"
#include "core/errors/errors.h"
#include "core/json/ordered_json.h"
#include "features/keys/services/sing_box_builder.h"
#include "features/keys/services/vpn_key_parser.h"

namespace corvane::cli {
namespace {

// Used by key-config only; its name and help text match the connect option.
const QCommandLineOption kAdBlockerOption(QStringLiteral("ad-blocker"),
                                          QStringLiteral("Filter ads and trackers (default: on)."),
                                          QStringLiteral("on|off"));

int runParseKey(const QStringList &arguments) {
    QCommandLineParser parser;
    const QCommandLineOption nameOption(QStringLiteral("name"),
                                        QStringLiteral("The key's name instead of the link's."),
                                        QStringLiteral("NAME"));
    parser.addOption(nameOption);
    parser.addPositionalArgument(QStringLiteral("LINK"), QStringLiteral("A share link."));
    if (const auto code = parseCommandLine(parser, "parse-key", arguments, 1, 1)) {
        return *code;
    }
    // The name is passed only when --name is given. Otherwise nullopt leaves the parser to use the
    // link's own name.
    const std::optional<QString> name =
        parser.isSet(nameOption) ? std::optional<QString>(parser.value(nameOption)) : std::nullopt;
    try {
        // The record is written as compact JSON on a single line, so a script reads one line per
        // key.
        const ExternalVpnKey key = VpnKeyParser::parse(parser.positionalArguments().first(), name);
        writeOut(QString::fromUtf8(toCompactJson(key.toJson())) + QLatin1Char('\n'));
        return kExitOk;
    } catch (const std::exception &error) {
        writeErr(errorDisplayText(error) + QLatin1Char('\n'));
        return kExitBadInput;
    }
}

int runKeyConfig(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.addOption(kAdBlockerOption);
    parser.addPositionalArgument(QStringLiteral("LINK"), QStringLiteral("A share link."));
    if (const auto code = parseCommandLine(parser, "key-config", arguments, 1, 1)) {
        return *code;
    }
    bool adBlocker = true;
    if (parser.isSet(kAdBlockerOption) && !parseOnOff(parser.value(kAdBlockerOption), &adBlocker)) {
        return usageError("key-config", QStringLiteral("--ad-blocker takes on or off."));
    }
    try {
        // Every link, VLESS included, goes through VpnKeyParser, unlike config and connect, which
        // send VLESS links to the service profile builders.
        const QByteArray document = buildSingBoxConfigForExternalKey(
            VpnKeyParser::parse(parser.positionalArguments().first()), adBlocker);
        writeOut(QString::fromUtf8(document) + QLatin1Char('\n'));
        return kExitOk;
    } catch (const std::exception &error) {
        writeErr(errorDisplayText(error) + QLatin1Char('\n'));
        return kExitBadInput;
    }
}

const CommandRegistration parseKeyCommand(
    {"parse-key", "[--name NAME] LINK",
     "Print the key record (JSON) of a VLESS, VMess, Trojan or Shadowsocks share link.",
     runParseKey});
const CommandRegistration keyConfigCommand(
    {"key-config", "[--ad-blocker=on|off] LINK",
     "Print the tunnel configuration document for a share link.", runKeyConfig});

}  // namespace
}  // namespace corvane::cli
