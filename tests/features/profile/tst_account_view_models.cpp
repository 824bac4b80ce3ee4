// The account screens' view-models against the service fake: what reaches
// the service, what is reloaded afterwards, what the user is told, and the
// mends of the faults the screens had (a failed setting write, a refused
// link, a late close, a double unlink, a redeemed code that changed nothing).
#include <QCoro/QCoroTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "app.h"
#include "core/api/vpn_api_providers.h"
#include "core/constants/storage.h"
#include "core/container/provider_container.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/providers/locale_provider.h"
#include "core/providers/settings.h"
#include "core/router/router.h"
#include "core/storage/in_memory_secure_store.h"
#include "core/storage/secure_store.h"
#include "features/auth/providers/auth_notifier.h"
#include "features/auth/providers/auth_providers.h"
#include "features/auth/services/device_service.h"
#include "features/plans/screens/plans_view_models.h"
#include "features/profile/screens/binding_sheet_models.h"
#include "features/profile/screens/profile_view_model.h"
#include "features/referral/providers/referral_providers.h"
#include "features/referral/screens/referral_view_model.h"
#include "fixtures/await_task.h"
#include "fixtures/platform_fakes.h"
#include "fixtures/service_fake_fixture.h"
#include "shared/controls/dialog_service.h"
#include "shared/controls/sheet_service.h"
#include "shared/controls/snack_bar_service.h"

using namespace corvane;
using namespace std::chrono_literals;
using fake::DemoWorld;
using fake::FakeAnswer;

namespace {

// The fake device service returns this id, and promoRedeemReloadsTheAccount expects the redeem
// request to send it as device_fingerprint.
const QString kDeviceId = QStringLiteral("machine-0001");

// The application around the screens, signed in as the demo account (or
// the partner): the fake service, an in-memory store, the real HTTP client,
// a recording clipboard and link opener.
struct Account {
    // Each Account has its own fake service, so tests do not share accounts, redeemed codes or
    // recorded requests.
    test::ServiceFakeFixture fixture;
    // Tests use setWriteFailure and values() on this store to make writes fail and to check what
    // was saved.
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<test::FakeClipboard> clipboard = std::make_shared<test::FakeClipboard>();
    // Records every URL it is asked to open and replies with its answer field, so a test can act
    // as a desktop that refuses a link.
    std::shared_ptr<test::FakeLinkOpener> links = std::make_shared<test::FakeLinkOpener>();
    // The container is declared before app, so it is constructed before app and destroyed after
    // it.
    ProviderContainer container;
    CorvaneVpnApp app{&container};
    std::shared_ptr<HttpClient> client;

    // Fixes the fake's one-time code to 123456 and preloads storage as onboarded and signed in
    // with a token issued for userId. It then swaps in the fakes for storage, the HTTP client, the
    // device service, the clipboard and the link opener, all before any view-model is opened.
    explicit Account(qint64 userId = DemoWorld::demoUserId()) {
        fixture.service.world().setFixedCode(QStringLiteral("123456"));
        store->setValues(
            {{QString(StorageKeys::onboardingDone), QStringLiteral("true")},
             {QString(StorageKeys::accessToken), fixture.service.world().issueToken(userId)}});
        container.overrideWithValue(secureStorageProvider, std::shared_ptr<SecureStore>(store));
        // The client reads the token through the shared store rather than a copy. Replacing it
        // with setValues therefore changes the signed-in account, which promoUsedTwice relies on.
        auto reader = [shared = store]() { return shared->read(StorageKeys::accessToken); };
        client = std::make_shared<HttpClient>(test::fakeClientOptions(fixture, 2s, 2s), reader);
        container.overrideWithValue(httpClientProvider, client);
        container.overrideWithValue(deviceServiceProvider, std::make_shared<DeviceService>([] {
                                        return std::optional<QString>(kDeviceId);
                                    }));
        container.overrideWithValue(clipboardProvider, std::shared_ptr<Clipboard>(clipboard));
        container.overrideWithValue(linkOpenerProvider, std::shared_ptr<LinkOpener>(links));
        app.setRouter(std::make_shared<Router>(QStringLiteral("/profile"), true, true));
    }

    // Returns an owning pointer, so assigning a new view-model to the same variable destroys the
    // previous one.
    template <class ViewModel>
    std::unique_ptr<ViewModel> open() {
        auto viewModel = std::make_unique<ViewModel>();
        viewModel->setApp(&app);
        return viewModel;
    }

    // The /api prefix is added here, so callers pass "/me" rather than "/api/me".
    QList<fake::RecordedRequest> sent(const QString &apiPath) const {
        return fixture.service.requestsTo(QStringLiteral("/api") + apiPath);
    }
    SnackBarService &snacks() { return *container.read(snackBarServiceProvider); }
    // The snack bar's current message as "kind: text"; empty when none.
    QString takeSnack() {
        SnackBarService &bar = snacks();
        if (!bar.isShowing()) {
            return QString();
        }
        const QString shown = bar.kindName() + QStringLiteral(": ") + bar.text();
        // Dismissing after reading means each takeSnack sees only what was shown since the
        // previous call, and an empty result means nothing is showing.
        bar.dismiss();
        return shown;
    }
    // Waits until an account read has settled with a value or an error.
    template <class T>
    bool settled(const AsyncProvider<T> &provider) {
        // qWaitFor polls the provider's state until it stops loading or its default timeout
        // passes. It returns false on timeout, which is why callers wrap it in QVERIFY.
        return QTest::qWaitFor([&] {
            const AsyncValue<T> &state = container.read(provider);
            return !state.isLoading();
        });
    }
    QVariant body(const fake::RecordedRequest &request, const char *key) const {
        return QJsonDocument::fromJson(request.body).object().value(QLatin1String(key));
    }
};

}  // namespace

class AccountViewModelsTest : public QObject {
    Q_OBJECT

private slots:
    // --- Profile -----------------------------------------------------------

    void profileShowsTheAccount() {
        Account account;
        auto profile = account.open<ProfileViewModel>();
        QVERIFY(account.settled(meProvider));
        QVERIFY(account.settled(currentSubscriptionProvider));
        QCOMPARE(profile->name(), QStringLiteral("Demo"));
        QCOMPARE(profile->avatarLetter(), QStringLiteral("D"));
        QCOMPARE(profile->idLine(), QStringLiteral("ID 42 · demo@corvane.test"));
        QVERIFY(profile->statusLine().startsWith(QStringLiteral("Trial · ")));
        QVERIFY(profile->subscriptionShown());
        QCOMPARE(profile->badgeText(), QStringLiteral("Active"));
        QCOMPARE(profile->buyText(), QStringLiteral("Renew subscription"));
        QCOMPARE(profile->emailSubtitle(), QStringLiteral("demo@corvane.test · подтверждена"));
        QVERIFY(account.settled(telegramBindStatusProvider));
        QCOMPARE(profile->telegramText(), QStringLiteral("@corvane_demo"));
    }

    void failedReadsRecoverOnlyWhenTransient_data() {
        QTest::addColumn<bool>("transient");
        QTest::newRow("gateway error is read again") << true;
        QTest::newRow("401 waits for the retry button") << false;
    }
    // A 503 counts as transient, so recoverFailedReads reads again. A 401 does not, and the read
    // stays failed until retry(), which reads again whatever the failure was.
    void failedReadsRecoverOnlyWhenTransient() {
        QFETCH(bool, transient);
        Account account;
        // The read fails (a transient failure also fails the read's own
        // retry).
        const FakeAnswer failure =
            FakeAnswer::json(transient ? 503 : 401, JsonObject{{"detail", "no"}});
        // The last argument is how many answers the script serves. After those the fake answers
        // normally again, which is why the later retry gets the account.
        account.fixture.service.script(QStringLiteral("/api/me"), failure, transient ? 2 : 1);
        auto profile = account.open<ProfileViewModel>();
        QVERIFY(
            QTest::qWaitFor([&] { return profile->readFailed() && profile->refreshEnabled(); }));
        QCOMPARE(profile->statusLine(), QStringLiteral("Не удалось загрузить данные"));
        QCOMPARE(profile->name(), QStringLiteral("Профиль недоступен"));
        // Counts /me requests before recovery, so the comparison below sees only the requests that
        // recovery caused.
        const qsizetype before = account.sent(QStringLiteral("/me")).size();

        // Both act at once: a read they drop is loading again when settled()
        // first looks, so it waits for the new answer.
        profile->recoverFailedReads();
        QVERIFY(account.settled(meProvider));
        // Waits for the client's requests to finish, so any read that recovery started is already
        // in the count below.
        QVERIFY(test::settleRequests(*account.client));
        QCOMPARE(account.sent(QStringLiteral("/me")).size() > before, transient);
        QCOMPARE(profile->readFailed(), !transient);

        // The retry button reads everything again, whatever the failure.
        profile->retry();
        QVERIFY(account.settled(meProvider));
        QVERIFY(!profile->readFailed());
        QCOMPARE(profile->name(), QStringLiteral("Demo"));
    }

    // The ad blocker starts on. A failed store write must leave both the view-model and the
    // settings provider on and show a failure snack starting "Could not save". Once the failure is
    // cleared, the same call turns the setting off and saves "false" under setting_ad_blocker.
    void cleanModeWriteFailureKeepsTheSwitch() {
        Account account;
        auto profile = account.open<ProfileViewModel>();
        QVERIFY(
            QTest::qWaitFor([&] { return account.container.read(settingsProvider).adBlocker; }));
        QVERIFY(profile->adBlocker());

        account.store->setWriteFailure(QStringLiteral("disk full"));
        profile->setAdBlocker(false);
        // Waits for the snack rather than for the value, because the value is expected not to
        // change.
        QVERIFY(QTest::qWaitFor([&] { return account.snacks().isShowing(); }));
        QVERIFY(profile->adBlocker());
        QVERIFY(account.container.read(settingsProvider).adBlocker);
        QVERIFY(account.takeSnack().startsWith(QStringLiteral("failure: Could not save")));

        account.store->setWriteFailure(std::nullopt);
        profile->setAdBlocker(false);
        QVERIFY(
            QTest::qWaitFor([&] { return !account.container.read(settingsProvider).adBlocker; }));
        QVERIFY(!profile->adBlocker());
        QCOMPARE(account.store->values().value(QStringLiteral("setting_ad_blocker")),
                 QStringLiteral("false"));
    }

    void languageRowNamesTheLanguageInUse() {
        Account account;
        account.container.overrideWithValue(systemLanguagesProvider,
                                            QStringList{QStringLiteral("ru-RU")});
        // Called after the override, so the binding sees Russian as the system language.
        account.app.bindToProviders();
        auto profile = account.open<ProfileViewModel>();
        // Nothing chosen, a Russian system: the texts are Russian, and so is
        // the row.
        QVERIFY(QTest::qWaitFor([&] { return account.app.language() == QLatin1String("ru"); }));
        QCOMPARE(profile->language(), QStringLiteral("ru"));
        QCOMPARE(profile->languageName(), QStringLiteral("Русский"));

        // Choosing English must switch the app, the row's name and the stored app_language
        // together.
        profile->chooseLanguage(QStringLiteral("en"));
        QVERIFY(QTest::qWaitFor([&] { return account.app.language() == QLatin1String("en"); }));
        QCOMPARE(profile->languageName(), QStringLiteral("English"));
        QCOMPARE(account.store->values().value(QStringLiteral("app_language")),
                 QStringLiteral("en"));
    }

    // With the opener answering false, the web account link is still tried once, then copied to
    // the clipboard, and a snack names the link. With it answering true, the privacy policy opens
    // and no snack appears.
    void webAccountFallsBackToTheClipboard() {
        Account account;
        auto profile = account.open<ProfileViewModel>();
        account.links->answer = false;
        profile->openWebAccount();
        QCOMPARE(account.links->opened.size(), 1);
        // Compares the clipboard with the exact URL that was tried, so the user gets the same link
        // that failed to open.
        QCOMPARE(account.clipboard->text(), account.links->opened.first().toString());
        QVERIFY(
            account.takeSnack().contains(QStringLiteral("Could not open browser. Link copied: ")));
        account.links->answer = true;
        profile->openPrivacyPolicy();
        QVERIFY(account.links->opened.last().toString().endsWith(QStringLiteral("/privacy")));
        QCOMPARE(account.takeSnack(), QString());
    }

    // Loads the referral stats and the partner record for the demo account, then signs out. Both
    // must be read again rather than served from cache: referrals get one more request, which now
    // fails because the service refuses the signed-out caller, and partner/me ends with two
    // requests in all.
    void signOutDropsTheOtherAccountReads() {
        Account account;
        const JsonObject referral = test::await(account.container.future(referralStatsProvider));
        QCOMPARE(referral.value(QStringLiteral("referral_code")).toString(),
                 QStringLiteral("DEMO42"));
        test::await(account.container.future(partnerMeProvider));
        test::await(account.container.notifier(authNotifierProvider)->logout());
        // Read again for whoever is signed in now (nobody: the service
        // refuses), instead of being served from the first account's cache.
        const qsizetype referralReads = account.sent(QStringLiteral("/referrals")).size();
        QVERIFY(account.settled(referralStatsProvider));
        QVERIFY(account.settled(partnerMeProvider));
        QCOMPARE(account.sent(QStringLiteral("/referrals")).size(), referralReads + 1);
        QVERIFY(account.container.read(referralStatsProvider).hasError());
        // Two requests in all: the signed-in read and the read after sign-out.
        QCOMPARE(account.sent(QStringLiteral("/partner/me")).size(), 2);
    }

    // --- Plans and promo -----------------------------------------------------

    void plansListPaidPlansAndPay() {
        Account account;
        auto plans = account.open<PlansViewModel>();
        QVERIFY(QTest::qWaitFor([&] { return !plans->loading(); }));
        const QVariantList listed = plans->plans();
        QVERIFY(!listed.isEmpty());
        QStringList prices;
        for (const QVariant &plan : listed) {
            prices.append(plan.toMap().value(QStringLiteral("price")).toString());
        }
        // QVERIFY2 prints every listed price if 199₽ is missing.
        QVERIFY2(prices.contains(QStringLiteral("199₽")), qPrintable(prices.join(u' ')));
        QVERIFY(!plans->canPay());
        QCOMPARE(plans->buttonText(), QStringLiteral("Select a Plan"));
        plans->pay();
        QVERIFY(account.links->opened.isEmpty());

        plans->select(listed.first().toMap().value(QStringLiteral("id")).toInt());
        QVERIFY(plans->canPay());
        QCOMPARE(plans->buttonText(), QStringLiteral("Pay in Telegram"));
        plans->pay();
        QCOMPARE(account.links->opened.size(), 1);
        QVERIFY(account.links->opened.first().toString().endsWith(QStringLiteral("?start=plans")));
        QCOMPARE(account.takeSnack(), QString());

        // The desktop took the link but opened nothing: that is a failure.
        account.links->answer = false;
        plans->pay();
        QCOMPARE(account.takeSnack(),
                 QStringLiteral("failure: Payment error: Telegram is not available"));
        // busy must be cleared after a failed open, or the button could not be pressed again.
        QVERIFY(!plans->busy());
    }

    // A 500 from /api/plans shows as error text that contains the status, and the plan list stays
    // empty.
    void plansReadFailureIsShown() {
        Account account;
        account.fixture.service.script(QStringLiteral("/api/plans"),
                                       FakeAnswer::json(500, JsonObject{{"detail", "down"}}));
        auto plans = account.open<PlansViewModel>();
        QVERIFY(QTest::qWaitFor([&] { return !plans->errorText().isEmpty(); }));
        QVERIFY(plans->errorText().contains(QStringLiteral("500")));
        QVERIFY(plans->plans().isEmpty());
    }

    // Takes two submits. The first validates: it sets the description and days line, shows no
    // percent line and changes the button to activate. The second redeems: it sends one request
    // carrying the device id and shows the success snack. The subscription read afterwards has 7
    // more days, which proves the account was reloaded after redeeming.
    void promoRedeemReloadsTheAccount() {
        Account account;
        QVERIFY(account.settled(currentSubscriptionProvider));
        const qint64 daysBefore =
            account.container.read(currentSubscriptionProvider).value()->daysLeft();
        auto promo = account.open<PromoCodeViewModel>();
        // setCode filters the input the way filterPromoCode does, so "welcome 7" becomes WELCOME7.
        promo->setCode(QStringLiteral("welcome 7"));
        QCOMPARE(promo->code(), QStringLiteral("WELCOME7"));
        promo->submit();
        QVERIFY(QTest::qWaitFor([&] { return promo->validated(); }));
        QCOMPARE(promo->description(), QStringLiteral("7 free days of VPN"));
        QCOMPARE(promo->daysLine(), QStringLiteral("+7 дней подписки"));
        QCOMPARE(promo->percentLine(), QString());
        QCOMPARE(promo->buttonText(), QStringLiteral("Активировать"));

        promo->submit();
        QVERIFY(QTest::qWaitFor([&] { return account.snacks().isShowing(); }));
        QCOMPARE(account.takeSnack(), QStringLiteral("success: +7 дней добавлено к подписке"));
        const auto redeem = account.sent(QStringLiteral("/promo/redeem"));
        QCOMPARE(redeem.size(), 1);
        QCOMPARE(account.body(redeem.first(), "device_fingerprint").toString(), kDeviceId);
        QVERIFY(account.settled(currentSubscriptionProvider));
        QCOMPARE(account.container.read(currentSubscriptionProvider).value()->daysLeft(),
                 daysBefore + 7);
    }

    // An empty scriptedValidation lets the fake answer on its own, and an unknown code gets its
    // not-found text. Otherwise /api/promo/validate answers 200 with the given body. A 200 with
    // valid false is still a refusal and shows the answer's message when it has one. A code under
    // three characters is refused locally.
    void promoRefusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("scriptedValidation");  // empty: the world answers
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown code") << "NOPE1" << QByteArray() << "Promo code not found";
        QTest::newRow("200 with valid false")
            << "ABCD" << QByteArray(R"({"valid": false})") << "Промокод недействителен";
        QTest::newRow("200 with valid false and a reason")
            << "ABCD" << QByteArray(R"({"valid": false, "message": "Expired yesterday"})")
            << "Expired yesterday";
        QTest::newRow("too short, nothing sent") << "AB" << QByteArray() << "Слишком короткий код";
    }
    void promoRefusals() {
        QFETCH(QString, code);
        QFETCH(QByteArray, scriptedValidation);
        QFETCH(QString, error);
        Account account;
        if (!scriptedValidation.isEmpty()) {
            account.fixture.service.script(QStringLiteral("/api/promo/validate"),
                                           FakeAnswer::json(200, parseJson(scriptedValidation)));
        }
        auto promo = account.open<PromoCodeViewModel>();
        promo->setCode(code);
        promo->submit();
        QVERIFY(QTest::qWaitFor([&] { return !promo->busy() && !promo->error().isEmpty(); }));
        QCOMPARE(promo->error(), error);
        QVERIFY(!promo->validated());
        // Validation is sent only when the code passes the local length check; "AB" has two
        // characters, so nothing is sent.
        QCOMPARE(account.sent(QStringLiteral("/promo/validate")).isEmpty(), code.size() < 3);
        // An edit clears the error.
        promo->setCode(code + QStringLiteral("X"));
        QCOMPARE(promo->error(), QString());
    }

    // The first attempt redeems as the demo account. The second uses a token for either the same
    // account or the partner, on the same device. WELCOME7 is refused once per account and once
    // per device, and ONLYONCE is refused for anyone once it is taken.
    void promoUsedTwice_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("sameAccount");
        QTest::addColumn<QString>("error");
        QTest::newRow("same account") << "WELCOME7" << true << "Вы уже использовали этот промокод";
        QTest::newRow("another account, same device")
            << "WELCOME7" << false << "Этот промокод уже был использован с этого устройства";
        QTest::newRow("a single-use code taken")
            << "ONLYONCE" << false << "Промокод уже использован";
    }
    void promoUsedTwice() {
        QFETCH(QString, code);
        QFETCH(bool, sameAccount);
        QFETCH(QString, error);
        Account account;
        // The token is issued here but put into the store only before the second attempt.
        const QString token = account.fixture.service.world().issueToken(
            sameAccount ? DemoWorld::demoUserId() : DemoWorld::partnerUserId());
        auto promo = account.open<PromoCodeViewModel>();
        // Each attempt validates and, if that succeeds, submits again to redeem. The first attempt
        // must end with no error. The second may be refused at either step, so only its final
        // error is checked.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (attempt == 1) {
                account.store->setValues({{QString(StorageKeys::accessToken), token}});
                // A fresh view-model, so no validated state or code carries over from the first
                // attempt.
                promo = account.open<PromoCodeViewModel>();
            }
            promo->setCode(code);
            promo->submit();
            QVERIFY(QTest::qWaitFor([&] { return !promo->busy(); }));
            if (promo->validated()) {
                promo->submit();
                QVERIFY(QTest::qWaitFor([&] { return !promo->busy(); }));
            }
            if (attempt == 0) {
                QCOMPARE(promo->error(), QString());
            }
        }
        QCOMPARE(promo->error(), error);
    }

    // --- Referral --------------------------------------------------------------

    void referralCopiesTheBotLink() {
        Account account;
        auto referral = account.open<ReferralViewModel>();
        QVERIFY(QTest::qWaitFor([&] { return !referral->referralLoading(); }));
        // Also waits for the partner read: partner() is false both before that read finishes and
        // for a non-partner, so checking it earlier would prove nothing.
        QVERIFY(QTest::qWaitFor([&] { return account.settled(partnerMeProvider); }));
        QVERIFY(!referral->partner());
        QCOMPARE(referral->code(), QStringLiteral("DEMO42"));
        QCOMPARE(referral->title(), QStringLiteral("Referral program"));
        referral->copyLink();
        QCOMPARE(account.clipboard->text(),
                 QStringLiteral("https://t.me/corvanevpn_bot?start=ref_DEMO42"));
        QCOMPARE(account.takeSnack(), QStringLiteral("information: Link copied"));
    }

    // A stats answer without referral_code shows a dash, reports no code and uses the default 7
    // bonus days. copyLink then writes nothing to the clipboard and shows no snack.
    void referralWithoutACodeCopiesNothing() {
        Account account;
        account.fixture.service.script(QStringLiteral("/api/referrals"),
                                       FakeAnswer::json(200, JsonObject{{"total_referred", 2}}));
        auto referral = account.open<ReferralViewModel>();
        QVERIFY(QTest::qWaitFor([&] { return !referral->referralLoading(); }));
        QCOMPARE(referral->code(), QStringLiteral("—"));
        QVERIFY(!referral->hasCode());
        QCOMPARE(referral->bonusDays(), QStringLiteral("7"));
        referral->copyLink();
        QCOMPARE(account.clipboard->writes(), 0);
        QCOMPARE(account.takeSnack(), QString());
    }

    // The partner account shows the partner title, 20 percent, the approved status and six
    // figures. 1500.50 keeps its decimals, 4820 has none, and the fifth figure has no ruble sign.
    // When a partner/me refresh fails, the old partner view and figures stay, the error names the
    // status, and referrals are not read again.
    void partnerKeepsItsViewWhenARefreshFails() {
        Account account(DemoWorld::partnerUserId());
        auto referral = account.open<ReferralViewModel>();
        QVERIFY(QTest::qWaitFor([&] { return referral->partner(); }));
        QCOMPARE(referral->title(), QStringLiteral("Partner Program"));
        QCOMPARE(referral->percent(), QStringLiteral("20"));
        QCOMPARE(referral->status(), QStringLiteral("approved"));
        const QVariantList figures = referral->figures();
        QCOMPARE(figures.size(), 6);
        QCOMPARE(figures.at(0).toMap().value(QStringLiteral("value")).toString(),
                 QStringLiteral("1500.50 ₽"));
        QCOMPARE(figures.at(2).toMap().value(QStringLiteral("value")).toString(),
                 QStringLiteral("4820 ₽"));
        QCOMPARE(figures.at(4).toMap().value(QStringLiteral("value")).toString(),
                 QStringLiteral("12"));

        account.fixture.service.script(QStringLiteral("/api/partner/me"),
                                       FakeAnswer::json(500, JsonObject{{"detail", "down"}}));
        // Counts referral reads before the refresh, so the check after the failure can show that
        // none were added.
        const qsizetype referralReads = account.sent(QStringLiteral("/referrals")).size();
        referral->refreshPartner();
        QVERIFY(QTest::qWaitFor([&] { return !referral->partnerError().isEmpty(); }));
        QVERIFY(referral->partner());
        QVERIFY(referral->partnerError().contains(QStringLiteral("500")));
        QCOMPARE(referral->figures().at(0).toMap().value(QStringLiteral("value")).toString(),
                 QStringLiteral("1500.50 ₽"));
        // Only the partner record is read again.
        QCOMPARE(account.sent(QStringLiteral("/referrals")).size(), referralReads);

        // The scripted 500 serves one answer, so this second refresh gets the normal record and
        // clears the error.
        referral->refreshPartner();
        QVERIFY(QTest::qWaitFor(
            [&] { return referral->partnerError().isEmpty() && !referral->refreshing(); }));
        QVERIFY(referral->partner());
    }

    // Non-finite money values sent as text are shown as received, with the ruble sign. A money
    // figure missing from the record shows 0, and a missing percentage shows "0". The status still
    // reads approved although the scripted record has no status field.
    void partnerMoneyTextsAreShownAsReceived() {
        Account account(DemoWorld::partnerUserId());
        account.fixture.service.script(
            QStringLiteral("/api/partner/me"),
            FakeAnswer::json(200, JsonObject{{"is_partner", true},
                                             {"available_balance", "inf"},
                                             {"pending_balance", "nan"}}));
        auto referral = account.open<ReferralViewModel>();
        QVERIFY(QTest::qWaitFor([&] { return referral->partner(); }));
        const QVariantList figures = referral->figures();
        QCOMPARE(figures.at(0).toMap().value(QStringLiteral("value")).toString(),
                 QStringLiteral("inf ₽"));
        QCOMPARE(figures.at(1).toMap().value(QStringLiteral("value")).toString(),
                 QStringLiteral("nan ₽"));
        QCOMPARE(figures.at(3).toMap().value(QStringLiteral("value")).toString(),
                 QStringLiteral("0 ₽"));
        QCOMPARE(referral->percent(), QStringLiteral("0"));
        QCOMPARE(referral->status(), QStringLiteral("approved"));
    }

    // --- Binding sheets ------------------------------------------------------

    void emailBindingSendsThenConfirms() {
        Account account;
        SheetService &sheets = *account.container.read(sheetServiceProvider);
        QObject opener;
        // The sheet's result is ignored; opener is the context object that bounds the
        // continuation's lifetime.
        QCoro::connect(sheets.open(&opener, QUrl(QStringLiteral("qrc:/none.qml"))), &opener,
                       [](const std::optional<QVariant> &) {});
        const int serial = sheets.serial();
        auto sheet = account.open<EmailBindingSheetModel>();
        sheet->setSheetSerial(serial);

        sheet->setEmail(QStringLiteral("user@mail"));
        sheet->submit();
        QCOMPARE(sheet->error(), QStringLiteral("Введи корректную почту."));
        QVERIFY(account.sent(QStringLiteral("/me/email/bind/request")).isEmpty());

        sheet->setEmail(QStringLiteral("  New.Address@Mail.Example "));
        sheet->submit();
        QVERIFY(QTest::qWaitFor([&] { return sheet->codeStep() && !sheet->busy(); }));
        QCOMPARE(
            account.body(account.sent(QStringLiteral("/me/email/bind/request")).first(), "email")
                .toString(),
            QStringLiteral("new.address@mail.example"));

        sheet->setCode(QStringLiteral("12345"));
        sheet->submit();
        QCOMPARE(sheet->error(), QStringLiteral("Введи шестизначный код из письма."));

        sheet->setCode(QStringLiteral("654321"));
        sheet->submit();
        QVERIFY(QTest::qWaitFor([&] { return !sheet->busy(); }));
        // 654321 is not the fixed code, so the fake refuses it. The text shown is the same one
        // emailBindingErrorText gives for 400 and 422.
        QCOMPARE(sheet->error(),
                 QStringLiteral("Проверь почту и код. Если код истёк, запроси новый."));
        QVERIFY(sheet->codeStep());
        QVERIFY(sheets.isShowing());

        sheet->setCode(QStringLiteral("123456"));
        sheet->submit();
        QVERIFY(QTest::qWaitFor([&] { return !sheets.isShowing(); }));
        QVERIFY(account.settled(meProvider));
        QCOMPARE(account.container.read(meProvider).value().email,
                 std::optional<QString>(QStringLiteral("new.address@mail.example")));
    }

    // The send request is delayed by 200 ms. While it is in flight, changeEmail is refused, the
    // user dismisses the first sheet and a second one opens. When the model later confirms the
    // code, it must not close the second sheet, because the serial it holds belongs to the first.
    void emailSheetClosedMeanwhileClosesNothingElse() {
        Account account;
        SheetService &sheets = *account.container.read(sheetServiceProvider);
        QObject opener;
        QCoro::connect(sheets.open(&opener, QUrl(QStringLiteral("qrc:/first.qml"))), &opener,
                       [](const std::optional<QVariant> &) {});
        auto sheet = account.open<EmailBindingSheetModel>();
        sheet->setSheetSerial(sheets.serial());
        account.fixture.service.script(QStringLiteral("/api/me/email/bind/request"),
                                       FakeAnswer::worldAfter(200ms));
        sheet->setEmail(QStringLiteral("x@y.zz"));
        sheet->submit();
        sheet->changeEmail();  // refused while busy
        QVERIFY(sheet->busy());
        // The user dismissed it and another sheet came up before the answer.
        sheets.dismiss(sheets.serial());
        QCoro::connect(sheets.open(&opener, QUrl(QStringLiteral("qrc:/second.qml"))), &opener,
                       [](const std::optional<QVariant> &) {});
        // Waits for the delayed answer before confirming, so the confirm runs after its own sheet
        // is gone.
        QVERIFY(QTest::qWaitFor([&] { return !sheet->busy(); }));
        sheet->setCode(QStringLiteral("123456"));
        sheet->submit();
        QVERIFY(QTest::qWaitFor([&] { return !sheet->busy(); }));
        QVERIFY(sheets.isShowing());
        QCOMPARE(sheets.source(), QUrl(QStringLiteral("qrc:/second.qml")));
    }

    // bind/start answers with the given deeplink, and openBot must open only https and tg links. A
    // refused link opens nothing, copies the code and tells the user to send /bind with that code
    // to the bot by hand.
    void telegramDeepLinkOnlyHttpsOrTg_data() {
        QTest::addColumn<QString>("deeplink");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://t.me/corvanevpn_bot?start=bind_x" << true;
        QTest::newRow("tg") << "tg://resolve?domain=corvanevpn_bot&start=bind_x" << true;
        QTest::newRow("file") << "file:///tmp/run.sh" << false;
        QTest::newRow("http") << "http://t.me/corvanevpn_bot" << false;
    }
    void telegramDeepLinkOnlyHttpsOrTg() {
        QFETCH(QString, deeplink);
        QFETCH(bool, opened);
        Account account;
        account.fixture.service.script(
            QStringLiteral("/api/me/telegram/bind/start"),
            FakeAnswer::json(200, JsonObject{{"session_id", 5},
                                             {"token", "abc"},
                                             {"ttl_seconds", 600},
                                             {"expires_at", "2030-01-01T00:00:00Z"},
                                             {"code", "BIND77"},
                                             {"deeplink", deeplink},
                                             {"bot_username", "corvanevpn_bot"}}));
        auto sheet = account.open<TelegramBindSheetModel>();
        sheet->setRecheckDelay(10ms);
        sheet->openBot();
        QVERIFY(QTest::qWaitFor([&] { return sheet->hasStart() && !sheet->busy(); }));
        QCOMPARE(sheet->code(), QStringLiteral("BIND77"));
        QCOMPARE(sheet->manualLine(), QStringLiteral("В боте @corvanevpn_bot: /bind BIND77"));
        // The opener records only the links passed to it, so a refused scheme never appears there.
        QCOMPARE(account.links->opened.size(), opened ? 1 : 0);
        if (opened) {
            QCOMPARE(account.takeSnack(), QString());
        } else {
            QCOMPARE(account.clipboard->text(), QStringLiteral("BIND77"));
            QCOMPARE(account.takeSnack(),
                     QStringLiteral("information: Не удалось открыть Telegram. Код BIND77 "
                                    "скопирован — открой @corvanevpn_bot вручную и отправь: "
                                    "/bind BIND77"));
        }
    }

    // The demo account starts bound. unlink asks for confirmation once: a second press while the
    // question is open shows no new dialog. Accepting sends exactly one unlink request, closes the
    // sheet and the dialog, shows an information snack and leaves the fake's demo account unbound.
    void telegramUnlinkAsksOnce() {
        Account account;
        DialogService &dialogs = *account.container.read(dialogServiceProvider);
        SheetService &sheets = *account.container.read(sheetServiceProvider);
        QObject opener;
        QCoro::connect(sheets.open(&opener, QUrl(QStringLiteral("qrc:/telegram.qml"))), &opener,
                       [](const std::optional<QVariant> &) {});
        auto sheet = account.open<TelegramBindSheetModel>();
        sheet->setSheetSerial(sheets.serial());
        QVERIFY(QTest::qWaitFor([&] { return sheet->state() == TelegramBindSheetModel::Bound; }));
        QCOMPARE(sheet->boundName(), QStringLiteral("Привязан: @corvane_demo"));

        sheet->unlink();
        QVERIFY(dialogs.isShowing());
        const int serial = dialogs.serial();
        sheet->unlink();  // a second press while the question is open
        // The unchanged serial proves the second press opened no second dialog.
        QCOMPARE(dialogs.serial(), serial);
        dialogs.accept(serial);
        QVERIFY(QTest::qWaitFor([&] { return !sheets.isShowing(); }));
        QCOMPARE(account.sent(QStringLiteral("/me/telegram/unlink")).size(), 1);
        QVERIFY(!dialogs.isShowing());
        QCOMPARE(account.takeSnack(), QStringLiteral("information: Telegram отвязан"));
        // Checks the fake's own state as well as the screen, so the unlink is known to have
        // reached the service.
        QVERIFY(!account.fixture.service.world().demoAccount().telegramBound);
    }
};

QTEST_GUILESS_MAIN(AccountViewModelsTest)
#include "tst_account_view_models.moc"
