# Build settings: addresses the app talks to. Each is a cache variable with a
# default and can be overridden at run time by the environment variable of the
# same name (see app/core/config/build_settings.h).
set(CORVANE_API_BASE_URL "https://api.corvane.example/api" CACHE STRING "Service API base URL")
# Build folders made before the base lost its "/v1" still cache the old
# default; a value someone chose on purpose stays.
if(CORVANE_API_BASE_URL STREQUAL "https://api.corvane.example/api/v1")
  set(CORVANE_API_BASE_URL "https://api.corvane.example/api" CACHE STRING "Service API base URL" FORCE)
endif()
set(CORVANE_SITE_DOMAIN "corvane.example" CACHE STRING "Service web site domain")
set(CORVANE_ACCOUNT_SITE_URL "https://my.corvane.example" CACHE STRING "Personal account site")
set(CORVANE_BOT_USERNAME "corvanevpn_bot" CACHE STRING "Telegram bot user name")
set(CORVANE_PROBE_204_URL "https://www.gstatic.com/generate_204" CACHE STRING "Connectivity probe answering 204")
set(CORVANE_PROBE_TRACE_URL "https://www.cloudflare.com/cdn-cgi/trace" CACHE STRING "Trace page probe")
set(CORVANE_DOH_ADBLOCK_HOST "dns.adguard-dns.com" CACHE STRING "Ad-blocking DNS-over-HTTPS resolver host")
set(CORVANE_DOH_GENERAL_HOST "cloudflare-dns.com" CACHE STRING "General DNS-over-HTTPS resolver host")
set(CORVANE_IP_ECHO_URL "https://api.ipify.org" CACHE STRING "Public IP echo service")

# The app reads the defaults from a generated header (the fuzz build too).
configure_file("${PROJECT_SOURCE_DIR}/app/core/config/build_defaults.h.in"
  "${CORVANE_GENERATED_DIR}/core/config/build_defaults.h" @ONLY)
