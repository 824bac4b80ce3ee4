/*
 * Holds one static table per language and picks one by a locale's language code. isSupported and
 * load accept the same two codes, "en" and "ru".
 */
#include "l10n/app_localizations.h"

#include "core/errors/errors.h"

namespace corvane {

const QStringList &AppLocalizations::supportedLanguages() {
    static const QStringList languages{QStringLiteral("en"), QStringLiteral("ru")};
    return languages;
}

const AppLocalizationsEn &AppLocalizationsEn::instance() {
    // A function-local static is built on first use and lives until exit, so the returned
    // reference stays valid.
    static const AppLocalizationsEn table;
    return table;
}

const AppLocalizationsRu &AppLocalizationsRu::instance() {
    static const AppLocalizationsRu table;
    return table;
}

bool AppLocalizationsDelegate::isSupported(const QLocale &locale) {
    return AppLocalizations::supportedLanguages().contains(
        QLocale::languageToCode(locale.language()));
}

const AppLocalizations &AppLocalizationsDelegate::load(const QLocale &locale) {
    const QString code = QLocale::languageToCode(locale.language());
    if (code == QLatin1String("en")) {
        return AppLocalizationsEn::instance();
    }
    if (code == QLatin1String("ru")) {
        return AppLocalizationsRu::instance();
    }
    // Any other code, such as "de" from a German locale, raises here instead of falling back to
    // English.
    throw StateError(QStringLiteral("There is no text table for the language \"%1\"").arg(code));
}

}  // namespace corvane
