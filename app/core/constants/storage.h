#pragma once

#include <QLatin1String>
#include <array>

namespace corvane {

// Every key of the secure store. Values are strings; booleans are stored as
// "true" / "false" and read as true only for exactly "true".
struct StorageKeys {
    // The service's access token as issued at sign-in. Removed by sign-out.
    static constexpr QLatin1String accessToken{"access_token"};
    // "true" once this device was registered with the service. Removed by sign-out.
    static constexpr QLatin1String deviceRegistered{"device_registered_v1"};
    // "true" once the user finished or skipped onboarding.
    static constexpr QLatin1String onboardingDone{"onboarding_done"};
    // "en" or "ru", the language the user picked.
    static constexpr QLatin1String appLanguage{"app_language"};
    // Settings record fields, "true" / "false" unless noted.
    static constexpr QLatin1String settingKillSwitch{"setting_kill_switch"};
    static constexpr QLatin1String settingAdBlocker{"setting_ad_blocker"};
    static constexpr QLatin1String settingAutoConnect{"setting_auto_connect"};
    static constexpr QLatin1String settingProtocol{"setting_protocol"};   // a protocol name
    static constexpr QLatin1String settingRegionId{"setting_region_id"};  // decimal digits
    // Installation identifier sent as "device_id" by the Telegram sign-in:
    // 32 random bytes in URL-safe Base64 with padding, created once.
    static constexpr QLatin1String telegramBootstrapInstallation{"telegram_bootstrap_installation"};
    // JSON object mapping each imported key's identifier to its record.
    static constexpr QLatin1String externalKeys{"corvane.external_keys.v1"};

    static constexpr std::array<QLatin1String, 11> all{
        accessToken,        deviceRegistered,
        onboardingDone,     appLanguage,
        settingKillSwitch,  settingAdBlocker,
        settingAutoConnect, settingProtocol,
        settingRegionId,    telegramBootstrapInstallation,
        externalKeys};
};

}  // namespace corvane
