/*
 * Tests the preference providers on a ProviderContainer whose secure store is an in-memory fake.
 * The fake records each access as "read:key" or "write:key", can answer on a later event and can
 * fail reads or writes. That lets the tests check the order of loads, the fallbacks for badly
 * stored text, and that state changes only after a write succeeds. Settings and locale start from
 * defaults and fill in once their asynchronous load ends, which settle() drives by processing
 * events. onboardingDone and authToken are futures whose result stays cached until invalidated.
 */
#include <QTest>
#include <memory>

#include "core/constants/storage.h"
#include "core/container/provider_container.h"
#include "core/providers/auth_token_provider.h"
#include "core/providers/locale_provider.h"
#include "core/providers/onboarding_provider.h"
#include "core/providers/settings.h"
#include "core/storage/in_memory_secure_store.h"
#include "fixtures/await_task.h"
#include "fixtures/test_support.h"

using namespace corvane;

using Values = QHash<QString, QString>;
// Registers the column types, including the optionals, so data tables can carry them.
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A container whose secure store is the given in-memory store.
struct Fixture {
    // Shared with the container, so the test can inspect the operations and values the providers
    // caused.
    std::shared_ptr<InMemorySecureStore> store;
    ProviderContainer container;

    explicit Fixture(Values values = {})
        : store(std::make_shared<InMemorySecureStore>(std::move(values))) {
        // The override is set before anything is read, so every provider in this container uses
        // the fake store.
        container.overrideWithValue(secureStorageProvider, store);
    }
};

// Lets loads that answer after the current event finish.
void settle() {
    // Runs the event loop a fixed ten times, enough for the chained delayed reads in these tests
    // to finish.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

// The five keys the settings load reads, in the order it reads them.
QStringList settingsReads() {
    return {"read:setting_kill_switch", "read:setting_ad_blocker", "read:setting_auto_connect",
            "read:setting_protocol", "read:setting_region_id"};
}

}  // namespace

class PreferencesTest : public QObject {
    Q_OBJECT

private slots:
    void settingsLoad_data() {
        QTest::addColumn<Values>("stored");
        QTest::addColumn<bool>("killSwitch");
        QTest::addColumn<bool>("adBlocker");
        QTest::addColumn<bool>("autoConnect");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<std::optional<qint64>>("regionId");

        const std::optional<qint64> none;
        // Defaults with nothing stored: kill switch on, ad blocker on, auto-connect off, protocol
        // "vless", no region.
        QTest::newRow("fresh install") << Values{} << true << true << false << "vless" << none;
        QTest::newRow("ad blocker false")
            << Values{{"setting_ad_blocker", "false"}} << true << false << false << "vless" << none;
        // Any stored text other than exactly "true", including "TRUE", garbage and empty, turns
        // the ad blocker off; only an absent key keeps the default on.
        QTest::newRow("ad blocker FALSE")
            << Values{{"setting_ad_blocker", "FALSE"}} << true << false << false << "vless" << none;
        QTest::newRow("ad blocker TRUE is not true")
            << Values{{"setting_ad_blocker", "TRUE"}} << true << false << false << "vless" << none;
        QTest::newRow("ad blocker garbage") << Values{{"setting_ad_blocker", "yes please"}} << true
                                            << false << false << "vless" << none;
        QTest::newRow("ad blocker empty")
            << Values{{"setting_ad_blocker", ""}} << true << false << false << "vless" << none;
        QTest::newRow("everything stored")
            << Values{{"setting_kill_switch", "false"},
                      {"setting_ad_blocker", "true"},
                      {"setting_auto_connect", "true"},
                      {"setting_protocol", "trojan"},
                      {"setting_region_id", "42"}}
            << false << true << true << "trojan" << std::optional<qint64>(42);
        // The region id must be a whole decimal qint64: letters, a tail, hex, empty text or
        // overflow give no region, while "-7" is accepted.
        QTest::newRow("region id not a number") << Values{{"setting_region_id", "frankfurt"}}
                                                << true << true << false << "vless" << none;
        QTest::newRow("region id with a tail")
            << Values{{"setting_region_id", "12abc"}} << true << true << false << "vless" << none;
        QTest::newRow("region id hexadecimal")
            << Values{{"setting_region_id", "0x1F"}} << true << true << false << "vless" << none;
        QTest::newRow("region id empty")
            << Values{{"setting_region_id", ""}} << true << true << false << "vless" << none;
        QTest::newRow("region id too large")
            << Values{{"setting_region_id", "99999999999999999999"}} << true << true << false
            << "vless" << none;
        QTest::newRow("region id negative") << Values{{"setting_region_id", "-7"}} << true << true
                                            << false << "vless" << std::optional<qint64>(-7);
        // An empty stored protocol is kept rather than replaced by the default.
        QTest::newRow("empty protocol is kept")
            << Values{{"setting_protocol", ""}} << true << true << false << "" << none;
    }

    void settingsLoad() {
        QFETCH(Values, stored);
        Fixture fixture(stored);
        // Answers arrive on a later event, so the load really runs after listen returns.
        fixture.store->setAnswerLater(true);
        Subscription subscription =
            fixture.container.listen(settingsProvider, [](const AppSettings &) {});
        settle();
        const AppSettings settings = fixture.container.read(settingsProvider);
        QTEST(settings.killSwitch, "killSwitch");
        QTEST(settings.adBlocker, "adBlocker");
        QTEST(settings.autoConnect, "autoConnect");
        QTEST(settings.protocol, "protocol");
        QTEST(settings.regionId, "regionId");
    }

    void settingsStartFromDefaultsAndLoadInOrder() {
        Fixture fixture({{"setting_ad_blocker", "false"}, {"setting_protocol", "vmess"}});
        fixture.store->setAnswerLater(true);
        QList<AppSettings> seen;
        Subscription subscription = fixture.container.listen(
            settingsProvider, [&seen](const AppSettings &settings) { seen << settings; });
        // Before any answer the state equals a default AppSettings.
        QCOMPARE(fixture.container.read(settingsProvider), AppSettings());
        settle();
        // The keys are read one at a time in the fixed order.
        QCOMPARE(fixture.store->operations(), settingsReads());
        // The listener is told once when the whole load ends, not once per key.
        QCOMPARE(seen.size(), 1);  // one change when the load is done
        QCOMPARE(seen.first().adBlocker, false);
        QCOMPARE(seen.first().protocol, QStringLiteral("vmess"));
    }

    void settingsKeepDefaultsWhenTheStoreFails() {
        Fixture fixture({{"setting_ad_blocker", "false"}});
        fixture.store->setAnswerLater(true);
        fixture.store->setReadFailure(QStringLiteral("store broken"));
        Subscription subscription =
            fixture.container.listen(settingsProvider, [](const AppSettings &) {});
        settle();
        QCOMPARE(fixture.container.read(settingsProvider), AppSettings());
        // The first failed read ends the load: no later key is read and the defaults stay.
        QCOMPARE(fixture.store->operations(), QStringList{"read:setting_kill_switch"});
    }

    void setAdBlockerWritesBeforeTheStateChanges_data() {
        QTest::addColumn<bool>("value");
        QTest::addColumn<QString>("storedText");
        QTest::newRow("off") << false << "false";
        QTest::newRow("on") << true << "true";
    }

    void setAdBlockerWritesBeforeTheStateChanges() {
        QFETCH(bool, value);
        QFETCH(QString, storedText);
        // The store starts with the opposite value, so the change is visible.
        Fixture fixture({{"setting_ad_blocker", value ? "false" : "true"},
                         {"setting_protocol", "trojan"},
                         {"setting_region_id", "5"}});
        fixture.store->setAnswerLater(true);
        QStringList storedWhenStateChanged;
        Subscription subscription =
            fixture.container.listen(settingsProvider, [&](const AppSettings &settings) {
                // Records the stored text at the moment each state change is announced, next to
                // the state's own value.
                storedWhenStateChanged << fixture.store->values().value("setting_ad_blocker") +
                                              (settings.adBlocker ? "/on" : "/off");
            });
        settle();
        // Clears the load's reads so only the write under test remains.
        fixture.store->clearOperations();

        test::await(fixture.container.notifier(settingsProvider)->setAdBlocker(value));
        const AppSettings settings = fixture.container.read(settingsProvider);
        QCOMPARE(settings.adBlocker, value);
        QCOMPARE(settings.protocol, QStringLiteral("trojan"));  // the rest is carried over
        QCOMPARE(settings.regionId, std::optional<qint64>(5));
        QCOMPARE(fixture.store->operations(), QStringList{"write:setting_ad_blocker"});
        QCOMPARE(fixture.store->values().value("setting_ad_blocker"), storedText);
        // The last notice already saw the new value in the store, so the write completes before
        // the state changes.
        QCOMPARE(storedWhenStateChanged.last(), storedText + (value ? "/on" : "/off"));
    }

    void aFailedAdBlockerWriteChangesNothing() {
        Fixture fixture;
        Subscription subscription =
            fixture.container.listen(settingsProvider, [](const AppSettings &) {});
        settle();
        fixture.store->setWriteFailure(QStringLiteral("disk full"));
        SettingsNotifier *notifier = fixture.container.notifier(settingsProvider);
        // A failed write raises "Bad state: " plus the store's message and leaves both the state
        // (default on) and the store untouched.
        QCOMPARE(test::raisedText([&] { test::await(notifier->setAdBlocker(false)); }),
                 QStringLiteral("Bad state: disk full"));
        QCOMPARE(fixture.container.read(settingsProvider).adBlocker, true);
        QVERIFY(!fixture.store->values().contains("setting_ad_blocker"));
    }

    void aChoiceMadeDuringTheLoadIsNotUndone() {
        // The language is stored too, so the locale load runs alongside the settings load.
        Fixture fixture({{"setting_ad_blocker", "true"}, {"app_language", "en"}});
        fixture.store->setAnswerLater(true);
        Subscription settings =
            fixture.container.listen(settingsProvider, [](const AppSettings &) {});
        Subscription locale =
            fixture.container.listen(localeProvider, [](const std::optional<QString> &) {});
        // The settings load has read the old ad-blocker value but not finished
        // when the user switches it off.
        for (int i = 0; i < 100 && !fixture.store->operations().contains(
                                       QStringLiteral("read:setting_ad_blocker"));
             ++i) {
            // Stops as soon as the ad-blocker key has been read, giving up after 100 rounds.
            QCoreApplication::processEvents();
        }
        // The region key is still unread, so the settings load is still running.
        QVERIFY(!fixture.store->operations().contains(QStringLiteral("read:setting_region_id")));
        // Both changes start before either is awaited, so the writes overlap the rest of the load.
        auto adBlocker = fixture.container.notifier(settingsProvider)->setAdBlocker(false);
        auto language = fixture.container.notifier(localeProvider)->setLocale("ru");
        test::await(std::move(adBlocker));
        test::await(std::move(language));
        settle();
        // The load that ends later must not bring back the "true" it read before the change.
        QCOMPARE(fixture.container.read(settingsProvider).adBlocker, false);
        QCOMPARE(fixture.container.read(localeProvider), std::optional<QString>("ru"));
        QCOMPARE(fixture.store->values().value("setting_ad_blocker"), QStringLiteral("false"));
        QCOMPARE(fixture.store->values().value("app_language"), QStringLiteral("ru"));
    }

    void languageLoad_data() {
        QTest::addColumn<Values>("stored");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("nothing stored") << Values{} << std::optional<QString>();
        QTest::newRow("english") << Values{{"app_language", "en"}} << std::optional<QString>("en");
        QTest::newRow("russian") << Values{{"app_language", "ru"}} << std::optional<QString>("ru");
        // Only exactly "en" or "ru" loads; any other text leaves the language absent.
        QTest::newRow("unsupported") << Values{{"app_language", "de"}} << std::optional<QString>();
        QTest::newRow("capitals") << Values{{"app_language", "RU"}} << std::optional<QString>();
        QTest::newRow("with region")
            << Values{{"app_language", "ru_RU"}} << std::optional<QString>();
        QTest::newRow("empty") << Values{{"app_language", ""}} << std::optional<QString>();
    }

    void languageLoad() {
        QFETCH(Values, stored);
        QFETCH(std::optional<QString>, expected);
        Fixture fixture(stored);
        fixture.store->setAnswerLater(true);
        Subscription subscription =
            fixture.container.listen(localeProvider, [](const std::optional<QString> &) {});
        // Absent until the delayed read answers.
        QCOMPARE(fixture.container.read(localeProvider), std::nullopt);  // absent at first
        settle();
        QCOMPARE(fixture.container.read(localeProvider), expected);
        QCOMPARE(fixture.store->operations(), QStringList{"read:app_language"});
    }

    void languageStaysAbsentWhenTheStoreFails() {
        Fixture fixture({{"app_language", "ru"}});
        // Without listen or delayed answers, reading alone starts the load; a failing read leaves
        // the language absent instead of raising.
        fixture.store->setReadFailure(QStringLiteral("store broken"));
        QCOMPARE(fixture.container.read(localeProvider), std::nullopt);
        settle();
        QCOMPARE(fixture.container.read(localeProvider), std::nullopt);
    }

    void setLocale_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("english") << "en" << true;
        QTest::newRow("russian") << "ru" << true;
        QTest::newRow("german") << "de" << false;
        QTest::newRow("capitals") << "RU" << false;
        QTest::newRow("with region") << "ru-RU" << false;
        QTest::newRow("empty") << "" << false;
    }

    void setLocale() {
        QFETCH(QString, code);
        QFETCH(bool, accepted);
        Fixture fixture({{"app_language", "en"}});
        settle();
        QCOMPARE(fixture.container.read(localeProvider), std::optional<QString>("en"));
        fixture.store->clearOperations();

        // A rejected code returns without writing and leaves the language as it was.
        test::await(fixture.container.notifier(localeProvider)->setLocale(code));
        if (accepted) {
            QCOMPARE(fixture.container.read(localeProvider), std::optional<QString>(code));
            QCOMPARE(fixture.store->operations(), QStringList{"write:app_language"});
            QCOMPARE(fixture.store->values().value("app_language"), code);
        } else {
            QCOMPARE(fixture.container.read(localeProvider), std::optional<QString>("en"));
            QVERIFY(fixture.store->operations().isEmpty());
            QCOMPARE(fixture.store->values().value("app_language"), QStringLiteral("en"));
        }
    }

    void aFailedLanguageWriteChangesNothing() {
        Fixture fixture;
        QCOMPARE(fixture.container.read(localeProvider), std::nullopt);
        fixture.store->setWriteFailure(QStringLiteral("disk full"));
        LocaleNotifier *notifier = fixture.container.notifier(localeProvider);
        QCOMPARE(test::raisedText([&] { test::await(notifier->setLocale("ru")); }),
                 QStringLiteral("Bad state: disk full"));
        QCOMPARE(fixture.container.read(localeProvider), std::nullopt);
    }

    void onboardingDone_data() {
        QTest::addColumn<Values>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("fresh install") << Values{} << false;
        QTest::newRow("done") << Values{{"onboarding_done", "true"}} << true;
        QTest::newRow("capitals") << Values{{"onboarding_done", "TRUE"}} << false;
        QTest::newRow("false") << Values{{"onboarding_done", "false"}} << false;
        // Only exactly "true" counts as done.
        QTest::newRow("other text") << Values{{"onboarding_done", "1"}} << false;
    }

    void onboardingDone() {
        QFETCH(Values, stored);
        QFETCH(bool, expected);
        Fixture fixture(stored);
        QCOMPARE(test::await(fixture.container.future(onboardingDoneProvider)), expected);
    }

    void onboardingDoneIsCachedUntilInvalidated() {
        Fixture fixture;
        QCOMPARE(test::await(fixture.container.future(onboardingDoneProvider)), false);
        test::await(fixture.store->write(StorageKeys::onboardingDone, "true"));
        // The cached false survives the store change until invalidate makes the next future read
        // the store again.
        QCOMPARE(test::await(fixture.container.future(onboardingDoneProvider)), false);
        fixture.container.invalidate(onboardingDoneProvider);
        QCOMPARE(test::await(fixture.container.future(onboardingDoneProvider)), true);
    }

    void onboardingDoneHoldsAReadError() {
        Fixture fixture;
        fixture.store->setReadFailure(QStringLiteral("store broken"));
        // The read error comes out of the future as an exception and stays in the AsyncValue as
        // its error.
        QCOMPARE(test::raisedText(
                     [&] { test::await(fixture.container.future(onboardingDoneProvider)); }),
                 QStringLiteral("Bad state: store broken"));
        const AsyncValue<bool> value = fixture.container.read(onboardingDoneProvider);
        QVERIFY(value.hasError());
        QCOMPARE(value.errorText(), QStringLiteral("Bad state: store broken"));
    }

    void authTokenFollowsTheStore() {
        Fixture fixture;
        QCOMPARE(test::await(fixture.container.future(authTokenProvider)), std::nullopt);
        test::await(fixture.store->write(StorageKeys::accessToken, "tok"));
        // Invalidation is needed before the new token is seen, as with the onboarding flag.
        fixture.container.invalidate(authTokenProvider);
        QCOMPARE(test::await(fixture.container.future(authTokenProvider)),
                 std::optional<QString>("tok"));
    }
};

QTEST_GUILESS_MAIN(PreferencesTest)
#include "tst_preferences.moc"
