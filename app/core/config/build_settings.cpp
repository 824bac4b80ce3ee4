/*
 * Resolves each build-time address by preferring a non-empty environment variable over the
 * compiled-in default from build_defaults; the version is the one value read only from the
 * defaults. Every call reads the environment again, so nothing is cached and a changed variable is
 * seen by the next call.
 */
#include "core/config/build_settings.h"

#include <QByteArray>

#include "core/config/build_defaults.h"

namespace corvane {
namespace {

QString fromEnvironment(const char *name, const char *fallback) {
    const QByteArray value = qgetenv(name);
    // An unset variable and one set to the empty string both fall back, so an empty value cannot
    // blank out an address.
    if (!value.isEmpty()) {
        return QString::fromUtf8(value);
    }
    return QString::fromUtf8(fallback);
}

}  // namespace

QString BuildSettings::apiBaseUrl() {
    return fromEnvironment("CORVANE_API_BASE_URL", build_defaults::kApiBaseUrl);
}
QString BuildSettings::siteDomain() {
    return fromEnvironment("CORVANE_SITE_DOMAIN", build_defaults::kSiteDomain);
}
QString BuildSettings::accountSiteUrl() {
    return fromEnvironment("CORVANE_ACCOUNT_SITE_URL", build_defaults::kAccountSiteUrl);
}
QString BuildSettings::botUsername() {
    return fromEnvironment("CORVANE_BOT_USERNAME", build_defaults::kBotUsername);
}
QString BuildSettings::probe204Url() {
    return fromEnvironment("CORVANE_PROBE_204_URL", build_defaults::kProbe204Url);
}
QString BuildSettings::probeTraceUrl() {
    return fromEnvironment("CORVANE_PROBE_TRACE_URL", build_defaults::kProbeTraceUrl);
}
QString BuildSettings::dohAdblockHost() {
    return fromEnvironment("CORVANE_DOH_ADBLOCK_HOST", build_defaults::kDohAdblockHost);
}
QString BuildSettings::dohGeneralHost() {
    return fromEnvironment("CORVANE_DOH_GENERAL_HOST", build_defaults::kDohGeneralHost);
}
QString BuildSettings::ipEchoUrl() {
    return fromEnvironment("CORVANE_IP_ECHO_URL", build_defaults::kIpEchoUrl);
}
QString BuildSettings::appVersion() {
    return QString::fromUtf8(build_defaults::kAppVersion);
}

}  // namespace corvane
