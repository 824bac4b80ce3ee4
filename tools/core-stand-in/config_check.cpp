/*
 * Checks an already-parsed configuration object and returns the first error text, or an empty text
 * when the document is acceptable. `Checker` runs one check per top-level section. Each check
 * reports through `fail`, which keeps only the first message. Later checks stop early once an
 * error is stored. Tag sets filled by the outbound and DNS checks are read by the checks that
 * follow, so the order in `run` matters. `loadConfig` turns a file into the object, and
 * `controllerAddress` splits the control address for both the checker and its callers.
 */
#include "config_check.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace standin {
namespace {

// The first problem found wins; later checks are skipped.
class Checker {
public:
    // Holds the document by reference, so the checker must not outlive it; `checkConfig` keeps it
    // to a single temporary.
    explicit Checker(const QJsonObject &document) : m_document(document) {}

    // Every check runs, but each returns early once an error is stored. Outbounds come before DNS
    // because DNS detours look up outbound tags. DNS comes before route because
    // `default_domain_resolver` looks up DNS tags.
    QString run() {
        checkTopLevel();
        checkLog();
        checkOutbounds();
        checkDns();
        checkInbounds();
        checkRoute();
        checkCertificate();
        checkExperimental();
        return m_error;
    }

private:
    bool failed() const { return !m_error.isEmpty(); }
    // Only the first error is kept, so a later check can call this freely without overwriting the
    // message that caused the failure.
    void fail(const QString &error) {
        if (m_error.isEmpty()) {
            m_error = error;
        }
    }
    // The path is the dotted location of the bad value, such as `log.disabled`, giving "decode
    // config: log.disabled: json: cannot unmarshal into bool".
    void typeError(const QString &path, const char *expected) {
        fail(QStringLiteral("decode config: %1: json: cannot unmarshal into %2")
                 .arg(path, QLatin1String(expected)));
    }

    // Stops at the first key not in `known`, and `QJsonObject` yields keys in sorted order, so the
    // alphabetically first unknown key is the one reported. An empty path gives "decode config:
    // json: unknown field …"; the path "log" gives "decode config: log: json: unknown field …".
    void unknownKeys(const QJsonObject &object, const QString &path,
                     std::initializer_list<const char *> known) {
        for (const QString &key : object.keys()) {
            bool found = false;
            for (const char *name : known) {
                found = found || key == QLatin1String(name);
            }
            if (!found) {
                const QString prefix = path.isEmpty() ? QString() : path + QStringLiteral(": ");
                fail(
                    QStringLiteral("decode config: %1json: unknown field \"%2\"").arg(prefix, key));
                return;
            }
        }
    }

    // Typed field readers: a missing key is fine; a present key of the wrong
    // type is an error.
    void expectString(const QJsonObject &object, const QString &path, const char *key) {
        if (object.contains(QLatin1String(key)) && !object.value(QLatin1String(key)).isString()) {
            typeError(path + QLatin1Char('.') + QLatin1String(key), "string");
        }
    }
    void expectBool(const QJsonObject &object, const QString &path, const char *key) {
        if (object.contains(QLatin1String(key)) && !object.value(QLatin1String(key)).isBool()) {
            typeError(path + QLatin1Char('.') + QLatin1String(key), "bool");
        }
    }
    void expectInteger(const QJsonObject &object, const QString &path, const char *key, qint64 low,
                       qint64 high) {
        if (!object.contains(QLatin1String(key))) {
            return;
        }
        const QJsonValue value = object.value(QLatin1String(key));
        const double number = value.toDouble(-1);
        if (!value.isDouble() || number != static_cast<double>(static_cast<qint64>(number)) ||
            number < low || number > high) {
            typeError(path + QLatin1Char('.') + QLatin1String(key), "integer");
        }
    }
    // A list of strings; a single string is accepted as a list of one, as
    // the core does.
    QStringList expectStrings(const QJsonObject &object, const QString &path, const char *key) {
        // A missing key gives an empty list without error. Any non-string array element rejects
        // the whole list and also returns empty.
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined()) {
            return {};
        }
        if (value.isString()) {
            return {value.toString()};
        }
        if (!value.isArray()) {
            typeError(path + QLatin1Char('.') + QLatin1String(key), "[]string");
            return {};
        }
        QStringList result;
        for (const QJsonValue &item : value.toArray()) {
            if (!item.isString()) {
                typeError(path + QLatin1Char('.') + QLatin1String(key), "[]string");
                return {};
            }
            result.append(item.toString());
        }
        return result;
    }
    // A missing key yields an empty object and no error, so callers can read fields from it
    // unconditionally. A present non-object records an error and also yields an empty object.
    QJsonObject objectAt(const QString &path, const char *key, const QJsonObject &parent) {
        const QJsonValue value = parent.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isObject()) {
            typeError(
                path.isEmpty() ? QLatin1String(key) : path + QLatin1Char('.') + QLatin1String(key),
                "object");
        }
        return value.toObject();
    }
    // Same contract as `objectAt`: a missing key gives an empty array, and a wrong type gives an
    // error plus an empty array.
    QJsonArray arrayAt(const QString &path, const char *key, const QJsonObject &parent) {
        const QJsonValue value = parent.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isArray()) {
            typeError(
                path.isEmpty() ? QLatin1String(key) : path + QLatin1Char('.') + QLatin1String(key),
                "[]object");
        }
        return value.toArray();
    }

    // Only the top level's own key names are checked here; each section's contents are checked by
    // the methods below.
    void checkTopLevel() {
        unknownKeys(m_document, QString(),
                    {"$schema", "log", "dns", "ntp", "certificate", "endpoints", "inbounds",
                     "outbounds", "route", "services", "experimental"});
    }

    // Returns at once if `log` is the wrong type, because the unknown-key and field checks would
    // run on an empty object anyway.
    void checkLog() {
        const QJsonObject log = objectAt(QString(), "log", m_document);
        if (failed()) {
            return;
        }
        unknownKeys(log, QStringLiteral("log"), {"disabled", "level", "output", "timestamp"});
        expectBool(log, QStringLiteral("log"), "disabled");
        expectString(log, QStringLiteral("log"), "level");
        expectString(log, QStringLiteral("log"), "output");
        expectBool(log, QStringLiteral("log"), "timestamp");
        static const QStringList levels = {QStringLiteral("trace"), QStringLiteral("debug"),
                                           QStringLiteral("info"),  QStringLiteral("warn"),
                                           QStringLiteral("error"), QStringLiteral("fatal"),
                                           QStringLiteral("panic")};
        const QString level = log.value(QStringLiteral("level")).toString();
        // An empty or missing level is accepted; only a non-empty text outside the list is
        // refused, such as "verbose" giving "parse log level: verbose".
        if (!failed() && !level.isEmpty() && !levels.contains(level)) {
            fail(QStringLiteral("parse log level: %1").arg(level));
        }
    }

    // Each entry must be an object with a string type from the list and a non-empty, unique tag.
    // Accepted tags go into `m_outboundTags` for the DNS and route reference checks.
    void checkOutbounds() {
        static const QStringList types = {
            QStringLiteral("direct"),    QStringLiteral("block"),   QStringLiteral("dns"),
            QStringLiteral("socks"),     QStringLiteral("http"),    QStringLiteral("shadowsocks"),
            QStringLiteral("vmess"),     QStringLiteral("trojan"),  QStringLiteral("vless"),
            QStringLiteral("hysteria2"), QStringLiteral("tuic"),    QStringLiteral("wireguard"),
            QStringLiteral("selector"),  QStringLiteral("urltest"), QStringLiteral("anytls")};
        const QJsonArray outbounds = arrayAt(QString(), "outbounds", m_document);
        // The loop stops as soon as any error is stored, so only one outbound message is ever
        // produced.
        for (int index = 0; index < outbounds.size() && !failed(); ++index) {
            const QString path = QStringLiteral("outbounds[%1]").arg(index);
            if (!outbounds.at(index).isObject()) {
                typeError(path, "object");
                return;
            }
            const QJsonObject outbound = outbounds.at(index).toObject();
            expectString(outbound, path, "type");
            expectString(outbound, path, "tag");
            expectString(outbound, path, "domain_resolver");
            expectInteger(outbound, path, "server_port", 0, 65535);
            if (failed()) {
                return;
            }
            const QString type = outbound.value(QStringLiteral("type")).toString();
            const QString tag = outbound.value(QStringLiteral("tag")).toString();
            // Checks run in this order: missing type, then unknown type, then missing tag, then
            // duplicate. With two entries both tagged "proxy", the second gives "duplicate
            // outbound/endpoint tag: proxy".
            if (type.isEmpty()) {
                fail(QStringLiteral("initialize outbound[%1]: missing outbound type").arg(index));
            } else if (!types.contains(type)) {
                fail(QStringLiteral("initialize outbound[%1]: unknown outbound type: %2")
                         .arg(index)
                         .arg(type));
            } else if (tag.isEmpty()) {
                fail(QStringLiteral("initialize outbound[%1]: missing tag").arg(index));
            } else if (m_outboundTags.contains(tag)) {
                fail(QStringLiteral("duplicate outbound/endpoint tag: %1").arg(tag));
            }
            m_outboundTags.insert(tag);
        }
    }

    // Checks the fields in `dns`, collects server tags into `m_dnsTags`, then resolves each
    // server's `detour` against outbound tags and its `domain_resolver` and the section's `final`
    // against DNS tags.
    void checkDns() {
        const QJsonObject dns = objectAt(QString(), "dns", m_document);
        if (failed()) {
            return;
        }
        unknownKeys(dns, QStringLiteral("dns"),
                    {"servers", "rules", "final", "strategy", "disable_cache", "disable_expire",
                     "independent_cache", "cache_capacity", "reverse_mapping", "client_subnet"});
        expectString(dns, QStringLiteral("dns"), "final");
        expectString(dns, QStringLiteral("dns"), "strategy");
        expectBool(dns, QStringLiteral("dns"), "independent_cache");
        // `rules` is only checked for being an array; its result is not used further.
        arrayAt(QStringLiteral("dns"), "rules", dns);
        const QJsonArray servers = arrayAt(QStringLiteral("dns"), "servers", dns);
        if (failed()) {
            return;
        }
        // The empty text lets a missing strategy pass.
        static const QStringList strategies = {
            QString(), QStringLiteral("prefer_ipv4"), QStringLiteral("prefer_ipv6"),
            QStringLiteral("ipv4_only"), QStringLiteral("ipv6_only")};
        if (!strategies.contains(dns.value(QStringLiteral("strategy")).toString())) {
            fail(QStringLiteral("unknown domain strategy: %1")
                     .arg(dns.value(QStringLiteral("strategy")).toString()));
            return;
        }
        QList<QJsonObject> serverObjects;
        // The first pass records every tag before any reference is resolved, so a server's
        // `domain_resolver` may name a server listed after it.
        for (int index = 0; index < servers.size() && !failed(); ++index) {
            const QString path = QStringLiteral("dns.servers[%1]").arg(index);
            if (!servers.at(index).isObject()) {
                typeError(path, "object");
                return;
            }
            const QJsonObject server = servers.at(index).toObject();
            expectString(server, path, "type");
            expectString(server, path, "tag");
            expectString(server, path, "server");
            expectString(server, path, "detour");
            expectString(server, path, "domain_resolver");
            const QString tag = server.value(QStringLiteral("tag")).toString();
            if (!failed() && m_dnsTags.contains(tag)) {
                fail(QStringLiteral("duplicate dns server tag: %1").arg(tag));
            }
            m_dnsTags.insert(tag);
            serverObjects.append(server);
        }
        // The second pass reports the first unresolved reference. A `detour` must name an outbound
        // tag, and a `domain_resolver` must name a DNS tag.
        for (int index = 0; index < serverObjects.size() && !failed(); ++index) {
            const QString detour =
                serverObjects.at(index).value(QStringLiteral("detour")).toString();
            if (!detour.isEmpty() && !m_outboundTags.contains(detour)) {
                fail(QStringLiteral("initialize DNS server[%1]: detour outbound not found: %2")
                         .arg(index)
                         .arg(detour));
            }
            const QString resolver =
                serverObjects.at(index).value(QStringLiteral("domain_resolver")).toString();
            if (!resolver.isEmpty() && !m_dnsTags.contains(resolver)) {
                fail(QStringLiteral("initialize DNS server[%1]: domain resolver not found: %2")
                         .arg(index)
                         .arg(resolver));
            }
        }
        // `final` picks the default DNS server, so it must be one of the collected DNS tags when
        // set.
        const QString final = dns.value(QStringLiteral("final")).toString();
        if (!failed() && !final.isEmpty() && !m_dnsTags.contains(final)) {
            fail(QStringLiteral("default DNS server not found: %1").arg(final));
        }
    }

    // Every inbound must be an object with string `type` and `tag`. Only inbounds of type "tun"
    // get the further field, address and stack checks.
    void checkInbounds() {
        const QJsonArray inbounds = arrayAt(QString(), "inbounds", m_document);
        for (int index = 0; index < inbounds.size() && !failed(); ++index) {
            const QString path = QStringLiteral("inbounds[%1]").arg(index);
            if (!inbounds.at(index).isObject()) {
                typeError(path, "object");
                return;
            }
            const QJsonObject inbound = inbounds.at(index).toObject();
            expectString(inbound, path, "type");
            expectString(inbound, path, "tag");
            // Non-TUN inbounds skip the rest of the loop body. An earlier error also skips it, and
            // the loop condition then ends the loop.
            if (failed() ||
                inbound.value(QStringLiteral("type")).toString() != QLatin1String("tun")) {
                continue;
            }
            expectString(inbound, path, "interface_name");
            expectInteger(inbound, path, "mtu", 0, 65535);
            expectBool(inbound, path, "auto_route");
            expectBool(inbound, path, "strict_route");
            expectString(inbound, path, "stack");
            const QStringList addresses = expectStrings(inbound, path, "address");
            for (const QString &address : addresses) {
                if (failed()) {
                    break;
                }
                if (!address.contains(QLatin1Char('/')) ||
                    QHostAddress::parseSubnet(address).second < 0) {
                    fail(QStringLiteral("decode config: %1.address: invalid prefix: %2")
                             .arg(path, address));
                }
            }
            static const QStringList stacks = {QString(), QStringLiteral("system"),
                                               QStringLiteral("gvisor"), QStringLiteral("mixed")};
            const QString stack = inbound.value(QStringLiteral("stack")).toString();
            if (!failed() && !stacks.contains(stack)) {
                fail(QStringLiteral("initialize inbound[%1]: unknown stack: %2")
                         .arg(index)
                         .arg(stack));
            }
        }
    }

    // Route references are resolved against tags gathered earlier. Rule outbounds and `final` must
    // name outbound tags, and `default_domain_resolver` must name a DNS tag.
    void checkRoute() {
        const QJsonObject route = objectAt(QString(), "route", m_document);
        if (failed()) {
            return;
        }
        expectString(route, QStringLiteral("route"), "final");
        expectBool(route, QStringLiteral("route"), "auto_detect_interface");
        expectString(route, QStringLiteral("route"), "default_domain_resolver");
        const QJsonArray rules = arrayAt(QStringLiteral("route"), "rules", route);
        // Each rule must be an object. Only its `outbound` field is read, and an empty or missing
        // one is not checked against the tags.
        for (int index = 0; index < rules.size() && !failed(); ++index) {
            if (!rules.at(index).isObject()) {
                typeError(QStringLiteral("route.rules[%1]").arg(index), "object");
                return;
            }
            const QString outbound =
                rules.at(index).toObject().value(QStringLiteral("outbound")).toString();
            if (!outbound.isEmpty() && !m_outboundTags.contains(outbound)) {
                fail(QStringLiteral("initialize route rule[%1]: outbound not found: %2")
                         .arg(index)
                         .arg(outbound));
            }
        }
        const QString final = route.value(QStringLiteral("final")).toString();
        if (!failed() && !final.isEmpty() && !m_outboundTags.contains(final)) {
            fail(QStringLiteral("default outbound not found: %1").arg(final));
        }
        const QString resolver = route.value(QStringLiteral("default_domain_resolver")).toString();
        // Relies on `checkDns` having already filled `m_dnsTags`.
        if (!failed() && !resolver.isEmpty() && !m_dnsTags.contains(resolver)) {
            fail(QStringLiteral("default domain resolver not found: %1").arg(resolver));
        }
    }

    // The empty text in the store list lets a missing store pass.
    void checkCertificate() {
        const QJsonObject certificate = objectAt(QString(), "certificate", m_document);
        if (failed()) {
            return;
        }
        expectString(certificate, QStringLiteral("certificate"), "store");
        static const QStringList stores = {QString(), QStringLiteral("system"),
                                           QStringLiteral("mozilla"), QStringLiteral("chrome"),
                                           QStringLiteral("none")};
        const QString store = certificate.value(QStringLiteral("store")).toString();
        if (!failed() && !stores.contains(store)) {
            fail(QStringLiteral("unknown certificate store: %1").arg(store));
        }
    }

    // Only `clash_api` inside `experimental` is inspected. Its controller address must split into
    // a non-empty host and a port from 1 to 65535.
    void checkExperimental() {
        const QJsonObject experimental = objectAt(QString(), "experimental", m_document);
        if (failed()) {
            return;
        }
        const QJsonObject clash =
            objectAt(QStringLiteral("experimental"), "clash_api", experimental);
        // Without a `clash_api` key there is nothing further to check, so the field checks below
        // never see an empty object.
        if (failed() || !experimental.contains(QStringLiteral("clash_api"))) {
            return;
        }
        const QString path = QStringLiteral("experimental.clash_api");
        expectString(clash, path, "external_controller");
        expectString(clash, path, "secret");
        expectStrings(clash, path, "access_control_allow_origin");
        if (failed()) {
            return;
        }
        QString host;
        quint16 port = 0;
        // `controllerAddress` reads the same `experimental.clash_api.external_controller` value
        // from the whole document, so the checker and the runtime split the address the same way.
        if (clash.contains(QStringLiteral("external_controller")) &&
            !controllerAddress(m_document, &host, &port)) {
            fail(QStringLiteral("parse external controller address: %1")
                     .arg(clash.value(QStringLiteral("external_controller")).toString()));
        }
    }

    // A reference to the caller's document, valid only for the checker's lifetime.
    const QJsonObject &m_document;
    QString m_error;
    // Filled by `checkOutbounds`; read by the DNS and route reference checks.
    QSet<QString> m_outboundTags;
    // Filled by `checkDns`; read for domain resolvers and `route.default_domain_resolver`.
    QSet<QString> m_dnsTags;
};

}  // namespace

// Any failure to open, whatever the cause, produces the same "no such file or directory" text.
// Only a JSON object at the top level is accepted.
bool loadConfig(const QString &path, QJsonObject *document, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("read config at %1: open %1: no such file or directory").arg(path);
        return false;
    }
    const QByteArray text = file.readAll();
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // Converts the parser's byte offset to a 1-based row and column. With offset 9 in "{\n
        // \"a\": x", the text before holds one newline at index 1, giving row 2 and column 9 - 2 +
        // 1 = 8. With no newline, `lastIndexOf` gives -1 and the column is offset + 1.
        const QByteArray before = text.left(parseError.offset);
        const int row = static_cast<int>(before.count('\n')) + 1;
        const int column = static_cast<int>(parseError.offset - (before.lastIndexOf('\n') + 1)) + 1;
        *error = QStringLiteral("decode config at %1: %2: row %3, column %4")
                     .arg(path, parseError.errorString())
                     .arg(row)
                     .arg(column);
        return false;
    }
    // Valid JSON that is an array or a scalar is refused here, because every check expects an
    // object.
    if (!parsed.isObject()) {
        *error = QStringLiteral(
                     "decode config at %1: json: cannot unmarshal into Go value of type "
                     "option._Options")
                     .arg(path);
        return false;
    }
    *document = parsed.object();
    return true;
}

QString checkConfig(const QJsonObject &document) {
    return Checker(document).run();
}

// Missing sections along the path become empty objects and an empty text, which then fails the
// pattern, so a missing address returns false.
bool controllerAddress(const QJsonObject &document, QString *host, quint16 *port) {
    const QString address = document.value(QStringLiteral("experimental"))
                                .toObject()
                                .value(QStringLiteral("clash_api"))
                                .toObject()
                                .value(QStringLiteral("external_controller"))
                                .toString();
    // The host capture is greedy, so the last colon separates the port. In "[::1]:9090" the host
    // is "[::1]" and the port is 9090.
    static const QRegularExpression pattern(QStringLiteral("^(.+):([0-9]{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(address);
    if (!match.hasMatch()) {
        return false;
    }
    QString hostPart = match.captured(1);
    // Square brackets around an IPv6 host are removed, turning "[::1]" into "::1".
    if (hostPart.startsWith(QLatin1Char('[')) && hostPart.endsWith(QLatin1Char(']'))) {
        hostPart = hostPart.mid(1, hostPart.size() - 2);
    }
    const int number = match.captured(2).toInt();
    if (hostPart.isEmpty() || number < 1 || number > 65535) {
        return false;
    }
    *host = hostPart;
    *port = static_cast<quint16>(number);
    return true;
}

}  // namespace standin
