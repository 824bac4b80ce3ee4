#pragma once

#include <QString>

namespace corvane {

// Addresses fixed at build time. Each value can be overridden at run time by
// the environment variable named in its comment, so tests and the demo can
// point the app at loopback servers.
struct BuildSettings {
    static QString apiBaseUrl();      // CORVANE_API_BASE_URL
    static QString siteDomain();      // CORVANE_SITE_DOMAIN
    static QString accountSiteUrl();  // CORVANE_ACCOUNT_SITE_URL
    static QString botUsername();     // CORVANE_BOT_USERNAME
    static QString probe204Url();     // CORVANE_PROBE_204_URL
    static QString probeTraceUrl();   // CORVANE_PROBE_TRACE_URL
    static QString dohAdblockHost();  // CORVANE_DOH_ADBLOCK_HOST
    static QString dohGeneralHost();  // CORVANE_DOH_GENERAL_HOST
    static QString ipEchoUrl();       // CORVANE_IP_ECHO_URL
    // The application's own version ("1.3.4+43"); not overridable.
    static QString appVersion();
};

}  // namespace corvane
