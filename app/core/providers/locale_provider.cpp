/*
 * Keeps the language the user chose and works out the language shown. LocaleNotifier starts absent
 * and reads the stored choice in the background. setLocale writes a new choice before showing it,
 * and the loading flags make a choice written during that read win over the read's result.
 * activeLanguageProvider passes the chosen language and the system's preferred list to
 * resolveLanguage.
 */
#include "core/providers/locale_provider.h"

#include <QLocale>
#include <QPointer>

#include "core/constants/storage.h"
#include "core/storage/secure_store.h"
#include "l10n/app_localizations.h"

namespace corvane {

namespace {

bool isSupportedCode(const QString &code) {
    return AppLocalizations::supportedLanguages().contains(code);
}

}  // namespace

const NotifierProvider<LocaleNotifier> localeProvider{QStringLiteral("localeProvider")};

const Provider<QStringList> systemLanguagesProvider{
    QStringLiteral("systemLanguagesProvider"), [](Ref) { return QLocale::system().uiLanguages(); }};

const Provider<QString> activeLanguageProvider{
    QStringLiteral("activeLanguageProvider"), [](Ref ref) {
        return resolveLanguage(ref.watch(localeProvider), ref.watch(systemLanguagesProvider));
    }};

std::optional<QString> supportedLanguageCode(const QString &localeName) {
    if (localeName.isEmpty()) {
        return std::nullopt;
    }
    const QLocale locale(localeName);
    // Names Qt cannot parse come back as the C locale, so they never map to a code.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) {
        return std::nullopt;
    }
    // Only the language part counts: "ru-RU" and "ru_RU" both give "ru", while "de-DE" gives "de",
    // which is not supported.
    const QString code = QLocale::languageToCode(locale.language());
    if (isSupportedCode(code)) {
        return code;
    }
    return std::nullopt;
}

QString resolveLanguage(const std::optional<QString> &picked, const QStringList &systemLanguages) {
    if (picked && isSupportedCode(*picked)) {
        return *picked;
    }
    // Example: nothing picked and a system list of "de-DE", "ru-RU" gives "ru". A list with no
    // supported entry gives "en".
    for (const QString &language : systemLanguages) {
        if (auto code = supportedLanguageCode(language)) {
            return *code;
        }
    }
    return QStringLiteral("en");
}

std::optional<QString> LocaleNotifier::build() {
    m_store = ref().watch(secureStorageProvider);
    load();
    return std::nullopt;
}

QCoro::Task<void> LocaleNotifier::load() {
    // The notifier can be destroyed during the await, so self is checked afterwards. The store is
    // copied so that it outlives this object.
    QPointer<LocaleNotifier> self(this);
    std::shared_ptr<SecureStore> store = m_store;
    // Set before the first await, so a setLocale that finishes during the read sees it.
    m_loading = true;
    std::optional<QString> stored;
    try {
        stored = co_await store->read(StorageKeys::appLanguage);
    } catch (...) {
        stored.reset();  // the system decides; nothing is shown
    }
    if (!self) {
        co_return;
    }
    self->m_loading = false;
    if (self->m_changedWhileLoading) {
        co_return;  // the user's newer choice is stored already
    }
    if (stored && isSupportedCode(*stored)) {
        self->setState(stored);
    }
}

QCoro::Task<void> LocaleNotifier::setLocale(QString code) {
    if (!isSupportedCode(code)) {
        co_return;
    }
    QPointer<LocaleNotifier> self(this);
    std::shared_ptr<SecureStore> store = m_store;
    co_await store->write(StorageKeys::appLanguage, code);
    if (!self) {
        co_return;
    }
    if (self->m_loading) {
        self->m_changedWhileLoading = true;
    }
    self->setState(code);
}

}  // namespace corvane
