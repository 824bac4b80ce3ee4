/*
 * Validates a VLESS link and turns it into an ordered JSON outbound tagged "proxy". Checks run in
 * a fixed order (link shape, user id, transport, security, REALITY public key, flow), and the
 * first one that fails raises FormatError with one of the fixed messages; errors from the URI
 * helpers are replaced by those messages, so the user never sees a lower-level text. A valid link
 * gets its server fields, then an optional transport block, then a TLS block only when security is
 * "tls" or "reality".
 */
#include "features/vpn/services/vless_outbound.h"

#include "core/errors/errors.h"
#include "core/utils/uri_reader.h"

namespace corvane {
namespace {

// The messages are shown as they stand in every interface language.
const QString kGeneralMessage = QStringLiteral("Некорректный ключ VLESS. Скопируйте ключ целиком.");
const QString kIdMessage = QStringLiteral("Некорректный идентификатор в ключе VLESS.");
const QString kSecurityMessage = QStringLiteral("Неизвестный тип защиты в ключе VLESS.");
const QString kPublicKeyMessage = QStringLiteral("В ключе REALITY отсутствует публичный ключ.");
const QString kFlowMessage = QStringLiteral("Несовместимые параметры flow и транспорта.");

// The name embedded is the lower-cased transport the link asked for, for example "quic".
QString transportMessage(const QString &kind) {
    return QStringLiteral("Транспорт ") + kind + QStringLiteral(" пока не поддерживается.");
}

// 8-4-4-4-12 hexadecimal digits, the whole text, either letter case.
bool isUuid(const QString &text) {
    // 32 hexadecimal digits plus 4 hyphens make exactly 36, so every index below is in range.
    if (text.size() != 36) {
        return false;
    }
    for (qsizetype i = 0; i < 36; ++i) {
        const char16_t c = text.at(i).unicode();
        // Hyphen positions for 8-4-4-4-12: after 8 digits, then after each further group of 4 plus
        // its hyphen.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') {
                return false;
            }
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

// Only A to Z change; every other character, non-ASCII letters included, keeps its case, unlike
// QString::toLower.
QString asciiLower(const QString &text) {
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = QChar(c.unicode() + 32);
        }
    }
    return result;
}

}  // namespace

JsonObject buildVlessOutbound(const QString &input) {
    // Leading and trailing whitespace, such as a line break from a paste, is dropped before
    // parsing.
    const QString text = input.trimmed();

    ParsedUri uri;
    try {
        uri = parseUri(text);
    } catch (const FormatError &) {
        // The parser's own message is replaced by the general one.
        throw FormatError(kGeneralMessage);
    }
    // The port must be present and within 1..65535; a port of 0, a missing port, an empty host or
    // an empty user part all get the general message.
    if (uri.scheme != QLatin1String("vless") || uri.host.isEmpty() || !uri.hasPort() ||
        *uri.port < 1 || *uri.port > 65535 || uri.userInfo.isEmpty()) {
        throw FormatError(kGeneralMessage);
    }

    QString uuid;
    try {
        // The user part is percent-decoded before the check, so a hyphen written as "%2D" still
        // passes.
        uuid = percentDecode(uri.userInfo);
    } catch (const FormatError &) {
        throw FormatError(kIdMessage);
    }
    if (!isUuid(uuid)) {
        throw FormatError(kIdMessage);
    }

    const auto query = uri.queryItems();
    // param gives nullopt for an absent key and the value, possibly empty, for a present one;
    // nonEmpty also treats an empty value as absent.
    auto param = [&query](const char *key) { return queryValue(query, QString::fromLatin1(key)); };
    auto nonEmpty = [&param](const char *key) {
        const auto value = param(key);
        return value && !value->isEmpty() ? value : std::nullopt;
    };

    // No type means tcp and no security means none; both are compared after ASCII lower-casing,
    // while flow is compared exactly as given.
    const QString transport = asciiLower(param("type").value_or(QStringLiteral("tcp")));
    const QString security = asciiLower(param("security").value_or(QStringLiteral("none")));
    const QString flow = param("flow").value_or(QString());

    static const QStringList kTransports = {QStringLiteral("tcp"), QStringLiteral("ws"),
                                            QStringLiteral("grpc"), QStringLiteral("http"),
                                            QStringLiteral("h2")};
    // Checked before security, so a link with a bad transport and a bad security reports the
    // transport.
    if (!kTransports.contains(transport)) {
        throw FormatError(transportMessage(transport));
    }
    const bool isTls = security == QLatin1String("tls");
    const bool isReality = security == QLatin1String("reality");
    if (!isTls && !isReality && security != QLatin1String("none")) {
        throw FormatError(kSecurityMessage);
    }
    // Here a present but empty pbk also fails, so the param("pbk") dereference further down always
    // has a value.
    if (isReality && !nonEmpty("pbk")) {
        throw FormatError(kPublicKeyMessage);
    }
    // Only "xtls-rprx-vision" over tcp passes: flow=xtls-rprx-vision with type=ws fails; an empty
    // "flow=" counts as no flow.
    if (!flow.isEmpty() &&
        (flow != QLatin1String("xtls-rprx-vision") || transport != QLatin1String("tcp"))) {
        throw FormatError(kFlowMessage);
    }

    JsonObject outbound;
    outbound.set(QStringLiteral("type"), QStringLiteral("vless"));
    outbound.set(QStringLiteral("tag"), QStringLiteral("proxy"));
    outbound.set(QStringLiteral("server"), uri.host);
    outbound.set(QStringLiteral("server_port"), *uri.port);
    outbound.set(QStringLiteral("uuid"), uuid);
    // An empty flow is left out entirely rather than written as "".
    if (!flow.isEmpty()) {
        outbound.set(QStringLiteral("flow"), flow);
    }

    // tcp gets no transport block at all.
    if (transport == QLatin1String("ws")) {
        JsonObject ws;
        ws.set(QStringLiteral("type"), QStringLiteral("ws"));
        // The ws path falls back to "/" both when absent and when empty.
        ws.set(QStringLiteral("path"), nonEmpty("path").value_or(QStringLiteral("/")));
        if (const auto host = nonEmpty("host")) {
            ws.set(QStringLiteral("headers"), JsonObject{{QStringLiteral("Host"), *host}});
        }
        outbound.set(QStringLiteral("transport"), std::move(ws));
    } else if (transport == QLatin1String("grpc")) {
        JsonObject grpc;
        grpc.set(QStringLiteral("type"), QStringLiteral("grpc"));
        QString serviceName;
        // serviceName wins over service-name even when it is present but empty; with neither, the
        // service name is written as an empty string.
        if (const auto value = param("serviceName")) {
            serviceName = *value;
        } else if (const auto alternative = param("service-name")) {
            serviceName = *alternative;
        }
        grpc.set(QStringLiteral("service_name"), serviceName);
        outbound.set(QStringLiteral("transport"), std::move(grpc));
    } else if (transport == QLatin1String("http") || transport == QLatin1String("h2")) {
        JsonObject http;
        http.set(QStringLiteral("type"), QStringLiteral("http"));
        // Unlike ws, an explicitly empty path stays empty here because param is used; "h2" is
        // written with type "http" too.
        http.set(QStringLiteral("path"), param("path").value_or(QStringLiteral("/")));
        if (const auto host = nonEmpty("host")) {
            http.set(QStringLiteral("host"), JsonArray{JsonValue(*host)});
        }
        outbound.set(QStringLiteral("transport"), std::move(http));
    }

    // Links without TLS or REALITY end here with no tls key.
    if (!isTls && !isReality) {
        return outbound;
    }

    JsonObject tls;
    tls.set(QStringLiteral("enabled"), true);
    QString serverName = uri.host;
    // Server name precedence: non-empty sni, then non-empty peer, then the link's host.
    if (const auto sni = nonEmpty("sni")) {
        serverName = *sni;
    } else if (const auto peer = nonEmpty("peer")) {
        serverName = *peer;
    }
    tls.set(QStringLiteral("server_name"), serverName);
    // uTLS is always enabled for TLS and REALITY links; a missing fp gives "chrome", while an
    // empty "fp=" is written as empty.
    tls.set(QStringLiteral("utls"), JsonObject{{QStringLiteral("enabled"), true},
                                               {QStringLiteral("fingerprint"),
                                                param("fp").value_or(QStringLiteral("chrome"))}});
    // short_id is written as an empty string when sid is absent.
    if (isReality) {
        tls.set(QStringLiteral("reality"),
                JsonObject{{QStringLiteral("enabled"), true},
                           {QStringLiteral("public_key"), *param("pbk")},
                           {QStringLiteral("short_id"), param("sid").value_or(QString())}});
    }
    if (const auto alpn = nonEmpty("alpn")) {
        JsonArray list;
        // Split on commas without trimming and keeping empty pieces: "h2,,http/1.1" gives three
        // entries.
        for (const QString &piece : alpn->split(QLatin1Char(','))) {
            list.emplace_back(piece);
        }
        tls.set(QStringLiteral("alpn"), std::move(list));
    } else if (transport == QLatin1String("ws")) {
        tls.set(QStringLiteral("alpn"), JsonArray{JsonValue(QStringLiteral("http/1.1"))});
    }
    outbound.set(QStringLiteral("tls"), std::move(tls));
    return outbound;
}

}  // namespace corvane
