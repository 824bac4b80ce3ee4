#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace corvane {

// The application's text tables. Screens write English source texts with
// tr() / qsTr(); the Russian ones live in app_ru.ts and are installed by
// LanguageInstaller. A screen that picks between two texts in code asks the
// active table: isRussian() ? russian : english.
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

    virtual QString languageCode() const = 0;
    bool isRussian() const { return languageCode() == QLatin1String("ru"); }
    const QString &pick(const QString &english, const QString &russian) const {
        return isRussian() ? russian : english;
    }

    // "en", "ru": the languages there are tables for, in this order.
    static const QStringList &supportedLanguages();

    // The installed table, or nullptr while none is installed (callers that
    // need one treat that as a programming error; a few dialogs fall back to
    // English).
    static const AppLocalizations *of();
    // Installs the table of a supported code; nullptr uninstalls.
    static void install(const AppLocalizations *table);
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
    static bool shouldReload() { return false; }
};

}  // namespace corvane
