/*
 * Builds the tunnel core's JSON configuration for one VLESS profile. buildWindowsConfig turns the
 * link into an outbound, wraps it in a full document with buildWindowsConfigFromOutbound and
 * writes it as compact text. buildWindowsLoginConfig parses that text back and rewrites only its
 * DNS section. The sections refer to each other by tag: "proxy", "direct", "dns-proxy" and
 * "dns-direct" must match across the outbounds, DNS servers and route.
 */
#include "features/vpn/services/windows_config.h"

#include "core/config/build_settings.h"
#include "features/vpn/services/vless_outbound.h"

namespace corvane {

JsonObject buildWindowsConfigFromOutbound(const JsonObject &outbound, bool adBlocker) {
    // Only the encrypted resolver's host depends on the flag; the rest of the document is the same
    // either way.
    const QString dohHost =
        adBlocker ? BuildSettings::dohAdblockHost() : BuildSettings::dohGeneralHost();

    // The copy keeps every field of the outbound; the tag "proxy" is what the DNS detour and the
    // route's "final" name.
    JsonObject proxy = outbound;
    proxy.set(QStringLiteral("tag"), QStringLiteral("proxy"));
    // The proxy server's own host name is looked up by the plain resolver, not through the tunnel
    // it belongs to.
    proxy.set(QStringLiteral("domain_resolver"), QStringLiteral("dns-direct"));

    JsonObject document;
    document.set(QStringLiteral("log"), JsonObject{{QStringLiteral("level"), "warn"},
                                                   {QStringLiteral("timestamp"), true}});
    // "dns-proxy" sends queries through the proxy and is the default ("final"); its host name is
    // resolved by "dns-direct". "ipv4_only" makes names resolve to IPv4 addresses only.
    document.set(QStringLiteral("dns"),
                 JsonObject{{QStringLiteral("servers"),
                             JsonArray{JsonObject{{QStringLiteral("type"), "https"},
                                                  {QStringLiteral("tag"), "dns-proxy"},
                                                  {QStringLiteral("server"), dohHost},
                                                  {QStringLiteral("domain_resolver"), "dns-direct"},
                                                  {QStringLiteral("detour"), "proxy"}},
                                       JsonObject{{QStringLiteral("type"), "udp"},
                                                  {QStringLiteral("tag"), "dns-direct"},
                                                  {QStringLiteral("server"), "1.1.1.1"}}}},
                            {QStringLiteral("final"), "dns-proxy"},
                            {QStringLiteral("strategy"), "ipv4_only"},
                            {QStringLiteral("independent_cache"), true}});
    document.set(QStringLiteral("inbounds"),
                 JsonArray{JsonObject{{QStringLiteral("type"), "tun"},
                                      {QStringLiteral("tag"), "tun-in"},
                                      {QStringLiteral("interface_name"), "CorvaneVPN"},
                                      {QStringLiteral("address"),
                                       JsonArray{"172.19.0.1/30", "fdfe:dcba:9876::1/126"}},
                                      {QStringLiteral("mtu"), 1500},
                                      {QStringLiteral("auto_route"), true},
                                      {QStringLiteral("strict_route"), true},
                                      {QStringLiteral("stack"), "mixed"}}});
    document.set(QStringLiteral("outbounds"),
                 JsonArray{std::move(proxy), JsonObject{{QStringLiteral("type"), "direct"},
                                                        {QStringLiteral("tag"), "direct"}}});
    // The rules run in order: sniffing first so later rules can see the protocol, then DNS queries
    // handed to the DNS section, then private addresses sent direct; anything else falls to
    // "proxy".
    document.set(QStringLiteral("route"),
                 JsonObject{{QStringLiteral("rules"),
                             JsonArray{JsonObject{{QStringLiteral("action"), "sniff"}},
                                       JsonObject{{QStringLiteral("protocol"), "dns"},
                                                  {QStringLiteral("action"), "hijack-dns"}},
                                       JsonObject{{QStringLiteral("ip_is_private"), true},
                                                  {QStringLiteral("outbound"), "direct"}}}},
                            {QStringLiteral("final"), "proxy"},
                            {QStringLiteral("auto_detect_interface"), true},
                            {QStringLiteral("default_domain_resolver"), "dns-direct"}});
    return document;
}

// Errors from buildVlessOutbound are not caught here and reach the caller.
QByteArray buildWindowsConfig(const QString &uri, bool adBlocker) {
    return toCompactJson(buildWindowsConfigFromOutbound(buildVlessOutbound(uri), adBlocker));
}

QByteArray buildWindowsLoginConfig(const QString &uri) {
    // The document is built once and edited, so it differs from the normal one only in the two DNS
    // fields; false picks the general resolver.
    JsonValue document = parseJson(buildWindowsConfig(uri, false));
    // The result of find is not checked, because buildWindowsConfigFromOutbound always sets "dns".
    JsonObject &dns = document.object().find(QStringLiteral("dns"))->object();
    // Every lookup goes to the plain resolver, and the empty rule list leaves nothing to send one
    // elsewhere.
    dns.set(QStringLiteral("final"), QStringLiteral("dns-direct"));
    dns.set(QStringLiteral("rules"), JsonArray{});
    return toCompactJson(document);
}

}  // namespace corvane
