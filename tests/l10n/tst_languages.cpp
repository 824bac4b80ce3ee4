/*
 * Tests how the app picks its display language and swaps text tables. Data rows check
 * resolveLanguage against a stored pick and the system's language list. A Fixture seeds an
 * in-memory secure store and the system languages into a ProviderContainer, so
 * activeLanguageProvider can be read once the event loop settles. The delegate rows check which
 * locales have a text table and what load raises for the rest. The installer tests hold a
 * LanguageInstaller across locale changes, check its signal count, table and translated strings,
 * and check that the English text returns once it goes out of scope.
 */
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <QTest>

#include "core/container/provider_container.h"
#include "core/providers/locale_provider.h"
#include "core/storage/in_memory_secure_store.h"
#include "fixtures/await_task.h"
#include "fixtures/test_support.h"
#include "l10n/app_localizations.h"
#include "l10n/language_installer.h"

using namespace corvane;

// Lets QTest keep std::optional<QString> in a data column and lets QFETCH read it back.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Ten event-loop rounds give queued work, such as the stored choice arriving or a locale change
// spreading, time to finish before a test checks.
void settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

// The store is kept beside the container because both share one object, so a change made through
// store, such as setAnswerLater, affects what the container's readers see.
struct Fixture {
    std::shared_ptr<InMemorySecureStore> store;
    ProviderContainer container;

    // values seeds the store, where "app_language" holds the user's pick. systemLanguages becomes
    // the value of systemLanguagesProvider.
    Fixture(QHash<QString, QString> values, QStringList systemLanguages)
        : store(std::make_shared<InMemorySecureStore>(std::move(values))) {
        // The pointer is converted to the base SecureStore type that the provider holds. It still
        // points at the same in-memory store.
        container.overrideWithValue(secureStorageProvider, std::shared_ptr<SecureStore>(store));
        container.overrideWithValue(systemLanguagesProvider, std::move(systemLanguages));
    }
};

// A tab label: a text of the compiled Russian table.
QString languageLabel() {
    // The text is looked up through the installed translators, so it reads "Regions" when none is
    // installed and the Russian text while the Russian table is in.
    return QCoreApplication::translate("MainShell", "Regions");
}

}  // namespace

class LanguagesTest : public QObject {
    Q_OBJECT

private slots:
    // A supported pick wins. Otherwise the first system language with a supported two-letter code
    // wins, taken in list order: de-DE and fr are skipped, and ru_RU gives "ru". Both "-" and "_"
    // separators count. With nothing usable the result is "en", and an unsupported pick such as
    // "de" falls back to the system list.
    void activeLanguage_data() {
        QTest::addColumn<std::optional<QString>>("picked");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("expected");
        const std::optional<QString> none;
        QTest::newRow("picked wins over the system")
            << std::optional<QString>("ru") << QStringList{"en-US"} << "ru";
        QTest::newRow("picked english on a russian system")
            << std::optional<QString>("en") << QStringList{"ru-RU"} << "en";
        QTest::newRow("system russian") << none << QStringList{"ru-RU", "en-US"} << "ru";
        QTest::newRow("first supported system language")
            << none << QStringList{"de-DE", "fr", "ru_RU", "en"} << "ru";
        QTest::newRow("english before russian") << none << QStringList{"en-GB", "ru"} << "en";
        QTest::newRow("nothing supported") << none << QStringList{"de-DE", "fr-FR"} << "en";
        QTest::newRow("no system languages") << none << QStringList{} << "en";
        QTest::newRow("unusable names") << none << QStringList{"", "C", "zz-ZZ"} << "en";
        QTest::newRow("unsupported pick is ignored")
            << std::optional<QString>("de") << QStringList{"ru"} << "ru";
    }

    void activeLanguage() {
        QFETCH(std::optional<QString>, picked);
        QFETCH(QStringList, system);
        QFETCH(QString, expected);
        QCOMPARE(resolveLanguage(picked, system), expected);
    }

    // settle() comes before each read so the stored value has reached the provider. The cases are
    // stored "en" over a Russian system, stored "de" ignored in favour of ru-RU, and an empty
    // store with no languages.
    void activeLanguageFollowsTheStoredChoice() {
        Fixture fixture({{"app_language", "en"}}, {"ru-RU"});
        settle();
        QCOMPARE(fixture.container.read(activeLanguageProvider), QStringLiteral("en"));

        Fixture unsupported({{"app_language", "de"}}, {"de-DE", "ru-RU"});
        settle();
        QCOMPARE(unsupported.container.read(activeLanguageProvider), QStringLiteral("ru"));

        Fixture fresh({}, {});
        settle();
        QCOMPARE(fresh.container.read(activeLanguageProvider), QStringLiteral("en"));
    }

    // Region-qualified locales map to their two-letter table. "uk_UA" and "de" have none.
    void delegate_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("supported");
        QTest::newRow("en") << "en" << true;
        QTest::newRow("en_US") << "en_US" << true;
        QTest::newRow("ru") << "ru" << true;
        QTest::newRow("ru_RU") << "ru_RU" << true;
        QTest::newRow("uk_UA") << "uk_UA" << false;
        QTest::newRow("de") << "de" << false;
    }

    void delegate() {
        QFETCH(QString, locale);
        QFETCH(bool, supported);
        // For a supported locale, load returns the table named by the first two letters, so
        // "en_US" gives "en".
        QCOMPARE(AppLocalizationsDelegate::isSupported(QLocale(locale)), supported);
        if (supported) {
            const AppLocalizations &table = AppLocalizationsDelegate::load(QLocale(locale));
            QCOMPARE(table.languageCode(), locale.left(2));
            QCOMPARE(table.isRussian(), locale.startsWith("ru"));
        } else {
            // test::raisedText captures the message load raises, which names only the two-letter
            // code, for example "uk" for "uk_UA".
            QCOMPARE(test::raisedText([&] { AppLocalizationsDelegate::load(QLocale(locale)); }),
                     QStringLiteral("Bad state: There is no text table for the language \"%1\"")
                         .arg(locale.left(2)));
        }
    }

    // setAnswerLater holds back the stored "ru", so the installer first follows the system's
    // en-US. When settle() lets the stored pick arrive, languageChanged fires once. Each awaited
    // setLocale followed by settle() steps the count by one.
    void installerSwitchesTextsAndTables() {
        QCOMPARE(languageLabel(), QStringLiteral("Regions"));
        Fixture fixture({{"app_language", "ru"}}, {"en-US"});
        fixture.store->setAnswerLater(true);
        {
            LanguageInstaller installer(fixture.container);
            QSignalSpy changed(&installer, &LanguageInstaller::languageChanged);
            // Before the stored choice is loaded the system language decides.
            QCOMPARE(installer.language(), QStringLiteral("en"));
            // The tables are singletons, so comparing addresses shows which table is active.
            QCOMPARE(&installer.table(), &AppLocalizationsEn::instance());
            QCOMPARE(languageLabel(), QStringLiteral("Regions"));

            settle();
            QCOMPARE(changed.count(), 1);
            QVERIFY(installer.isRussian());
            QCOMPARE(&installer.table(), &AppLocalizationsRu::instance());
            QCOMPARE(languageLabel(), QStringLiteral("Регионы"));

            // test::await waits for setLocale's task to finish, and settle() then runs what it
            // queued.
            test::await(fixture.container.notifier(localeProvider)->setLocale("en"));
            settle();
            QCOMPARE(changed.count(), 2);
            QVERIFY(!installer.isRussian());
            QCOMPARE(&installer.table(), &AppLocalizationsEn::instance());
            QCOMPARE(languageLabel(), QStringLiteral("Regions"));

            test::await(fixture.container.notifier(localeProvider)->setLocale("ru"));
            settle();
            QCOMPARE(languageLabel(), QStringLiteral("Регионы"));
        }
        // Gone with the installer.
        QCOMPARE(languageLabel(), QStringLiteral("Regions"));
    }

    // The test is skipped when Qt's own Russian catalogue is missing, because "Cancel" could not
    // change then. It checks that Qt's own texts in the QPlatformTheme context follow the language
    // and go back to English after the installer is destroyed.
    void qtsOwnTextsFollowTheLanguage() {
        if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                               QStringLiteral("/qt_ru.qm"))) {
            QSKIP("the system has no Russian Qt translations (qt6-translations-l10n)");
        }
        // The standard button of Qt's own dialogs.
        const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
        Fixture fixture({{"app_language", "ru"}}, {"en-US"});
        {
            LanguageInstaller installer(fixture.container);
            settle();
            QVERIFY(installer.isRussian());
            QCOMPARE(cancel(), QStringLiteral("Отмена"));
            test::await(fixture.container.notifier(localeProvider)->setLocale("en"));
            settle();
            QCOMPARE(cancel(), QStringLiteral("Cancel"));
            test::await(fixture.container.notifier(localeProvider)->setLocale("ru"));
            settle();
            QCOMPARE(cancel(), QStringLiteral("Отмена"));
        }
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
    }
};

// Runs with a QCoreApplication, since no window or widget is needed.
QTEST_GUILESS_MAIN(LanguagesTest)
#include "tst_languages.moc"
