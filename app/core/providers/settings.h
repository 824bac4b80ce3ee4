#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/container/provider_container.h"

namespace corvane {

class SecureStore;

// The user's settings. Immutable: a change makes a new record. Only adBlocker
// ("Clean Mode") is changed and used; the other fields are loaded and carried.
struct AppSettings {
    bool killSwitch = true;
    bool adBlocker = true;
    bool autoConnect = false;
    QString protocol = QStringLiteral("vless");
    std::optional<qint64> regionId;

    AppSettings withAdBlocker(bool value) const {
        AppSettings copy = *this;
        copy.adBlocker = value;
        return copy;
    }
    bool operator==(const AppSettings &) const = default;
};

// Reads the settings from the secure store: a boolean is its default when its
// key is absent and true exactly for "true"; protocol defaults to "vless";
// regionId is the stored decimal integer, absent when absent or unparsable.
// Store errors propagate.
QCoro::Task<AppSettings> loadAppSettings(std::shared_ptr<SecureStore> store);

// Holds the settings. It starts from the defaults and switches to the stored
// values once the initial load (started on creation, not awaited) is done; a
// failing load keeps the defaults and shows nothing.
class SettingsNotifier : public Notifier<AppSettings> {
    Q_OBJECT

public:
    // Writes "true" / "false" under "setting_ad_blocker", then changes the
    // state. A failed write is thrown and changes nothing.
    QCoro::Task<void> setAdBlocker(bool value);

protected:
    AppSettings build() override;

private:
    QCoro::Task<void> load();

    std::shared_ptr<SecureStore> m_store;
    bool m_loading = false;
    bool m_adBlockerChangedWhileLoading = false;
};

extern const NotifierProvider<SettingsNotifier> settingsProvider;

}  // namespace corvane
