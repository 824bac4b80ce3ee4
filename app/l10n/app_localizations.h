#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace corvane {

// The application's text tables. Every text a user reads is an English
// source text written with tr() / qsTr() (QT_TRANSLATE_NOOP for tables that
// are translated where they are shown); the Russian texts live in
// l10n/app_ru.ts, compiled into the library and installed by
// LanguageInstaller. A table only names its language, for the few rules that
// depend on it (isRussian()).
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

    virtual QString languageCode() const = 0;
    bool isRussian() const { return languageCode() == QLatin1String("ru"); }

    // "en", "ru": the languages there are tables for, in this order.
    static const QStringList &supportedLanguages();
};

class AppLocalizationsEn final : public AppLocalizations {
public:
    QString languageCode() const override { return QStringLiteral("en"); }
    static const AppLocalizationsEn &instance();
};

class AppLocalizationsRu final : public AppLocalizations {
public:
    QString languageCode() const override { return QStringLiteral("ru"); }
    static const AppLocalizationsRu &instance();
};

// How the application root chooses tables.
struct AppLocalizationsDelegate {
    // True exactly when the locale's language code is "en" or "ru".
    static bool isSupported(const QLocale &locale);
    // The table for "en" or "ru", at once. Any other language is a
    // programming error (isSupported refuses it) and raises StateError.
    static const AppLocalizations &load(const QLocale &locale);
};

}  // namespace corvane
