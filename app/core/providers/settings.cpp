/*
 * Loads and holds the user's settings. loadAppSettings reads five keys in turn and turns their
 * texts into an AppSettings record. SettingsNotifier starts from the defaults, runs that load in
 * the background, and writes ad-blocker changes to the store before showing them. A change written
 * while the load runs sets a flag, so the loaded record keeps the newer ad-blocker value.
 */
#include "core/providers/settings.h"

#include <QPointer>

#include "core/constants/storage.h"
#include "core/storage/secure_store.h"

namespace corvane {

namespace {

bool storedBool(const std::optional<QString> &stored, bool fallback) {
    // An exact comparison: "true" gives true, "True" or "1" give false, and only an absent key
    // gives the fallback.
    return stored ? *stored == QLatin1String("true") : fallback;
}

std::optional<qint64> storedInteger(const std::optional<QString> &stored) {
    if (!stored) {
        return std::nullopt;
    }
    bool ok = false;
    // Example: " 42 " parses to 42 after trimming, while "4x" or an empty text cannot be parsed
    // and gives absent.
    const qint64 value = stored->trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace

const NotifierProvider<SettingsNotifier> settingsProvider{QStringLiteral("settingsProvider")};

QCoro::Task<AppSettings> loadAppSettings(std::shared_ptr<SecureStore> store) {
    // One after the other, in this order.
    const auto killSwitch = co_await store->read(StorageKeys::settingKillSwitch);
    const auto adBlocker = co_await store->read(StorageKeys::settingAdBlocker);
    const auto autoConnect = co_await store->read(StorageKeys::settingAutoConnect);
    const auto protocol = co_await store->read(StorageKeys::settingProtocol);
    const auto regionId = co_await store->read(StorageKeys::settingRegionId);

    AppSettings settings;
    settings.killSwitch = storedBool(killSwitch, settings.killSwitch);
    settings.adBlocker = storedBool(adBlocker, settings.adBlocker);
    settings.autoConnect = storedBool(autoConnect, settings.autoConnect);
    if (protocol) {
        settings.protocol = *protocol;
    }
    settings.regionId = storedInteger(regionId);
    co_return settings;
}

AppSettings SettingsNotifier::build() {
    m_store = ref().watch(secureStorageProvider);
    load();
    return AppSettings();
}

QCoro::Task<void> SettingsNotifier::load() {
    QPointer<SettingsNotifier> self(this);
    m_loading = true;
    AppSettings loaded;
    try {
        // m_store is passed by value, so the load keeps the store alive even if this notifier goes
        // away during it.
        loaded = co_await loadAppSettings(m_store);
    } catch (...) {
        // The defaults stay; a store that cannot be read is not the user's business here.
        if (self) {
            self->m_loading = false;
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    self->m_loading = false;
    if (self->m_adBlockerChangedWhileLoading) {
        // The user's newer choice is stored already; the load must not undo it.
        loaded.adBlocker = self->state().adBlocker;
    }
    // Apart from a protected ad-blocker value, the loaded record replaces the whole state.
    self->setState(loaded);
}

QCoro::Task<void> SettingsNotifier::setAdBlocker(bool value) {
    QPointer<SettingsNotifier> self(this);
    std::shared_ptr<SecureStore> store = m_store;
    // Named first: see core/async/coroutine_traps.h.
    const QString text = value ? QStringLiteral("true") : QStringLiteral("false");
    co_await store->write(StorageKeys::settingAdBlocker, text);
    if (!self) {
        co_return;
    }
    if (self->m_loading) {
        self->m_adBlockerChangedWhileLoading = true;
    }
    self->setState(self->state().withAdBlocker(value));
}

}  // namespace corvane
