// The sign-in screens' view-models against the service fake: validation,
// navigation, snack bars, the resend countdown, double submits and the
// temporary VPN's lifetime around a Telegram sign-in.
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include "app.h"
#include "core/constants/storage.h"
#include "core/container/provider_container.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/providers/session_provider.h"
#include "core/router/router.h"
#include "core/storage/in_memory_secure_store.h"
#include "core/storage/secure_store.h"
#include "features/auth/models/telegram_login_lease.h"
#include "features/auth/providers/auth_notifier.h"
#include "features/auth/providers/auth_providers.h"
#include "features/auth/screens/email_code_view_model.h"
#include "features/auth/screens/forgot_password_view_model.h"
#include "features/auth/screens/login_view_model.h"
#include "features/auth/screens/register_view_model.h"
#include "features/auth/screens/telegram_code_view_model.h"
#include "features/auth/services/device_service.h"
#include "features/auth/services/telegram_login_tunnel.h"
#include "fixtures/await_task.h"
#include "fixtures/service_fake_fixture.h"
#include "shared/controls/snack_bar_service.h"

using namespace corvane;
using namespace std::chrono_literals;
using fake::DemoWorld;
using fake::FakeAnswer;

namespace {

const QString kDeviceId = QStringLiteral("machine-0001");
const QString kCode = QStringLiteral("123456");

// The application around the screens: the fake service, an in-memory store,
// the real HTTP client and a router on the sign-in routes.
struct Screens {
    // Members are declared in this order so the fixture, store and container exist before the app
    // is built with the container.
    test::ServiceFakeFixture fixture;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    ProviderContainer container;
    CorvaneVpnApp app{&container};
    std::shared_ptr<HttpClient> client;

    // followProviders: the app installs every router routerProvider makes,
    // as the running application does; otherwise one fixed signed-out router.
    explicit Screens(const QString &location = QStringLiteral("/auth/login"),
                     bool followProviders = false) {
        // Only the onboarding flag is stored, with no token, so every test starts signed out.
        store->setValues({{QString(StorageKeys::onboardingDone), QStringLiteral("true")}});
        fixture.service.world().setFixedCode(kCode);
        container.overrideWithValue(secureStorageProvider, std::shared_ptr<SecureStore>(store));
        auto reader = [shared = store]() { return shared->read(StorageKeys::accessToken); };
        // Equal 2 s limits: unlike the session tests, nothing here relies on a stalled answer
        // timing out quickly.
        client = std::make_shared<HttpClient>(test::fakeClientOptions(fixture, 2s, 2s), reader);
        container.overrideWithValue(httpClientProvider, client);
        container.overrideWithValue(deviceServiceProvider, std::make_shared<DeviceService>([] {
                                        return std::optional<QString>(kDeviceId);
                                    }));
        if (followProviders) {
            app.bindToProviders();
        } else {
            app.setRouter(std::make_shared<Router>(location, false, true));
        }
    }

    // The view model is returned as a unique_ptr, so destroying it is the test's choice; the
    // tunnel test relies on that to leave the screen.
    template <class ViewModel>
    std::unique_ptr<ViewModel> open() {
        auto viewModel = std::make_unique<ViewModel>();
        viewModel->setApp(&app);
        return viewModel;
    }

    AuthNotifier *notifier() { return container.notifier(authNotifierProvider); }
    SnackBarService &snacks() { return *container.read(snackBarServiceProvider); }
    QString location() { return app.router()->location(); }
    QList<fake::RecordedRequest> sent(const QString &apiPath) const {
        return fixture.service.requestsTo(QStringLiteral("/api") + apiPath);
    }
    // An absent token and an empty one both read as signed out.
    bool signedIn() const {
        return !store->values().value(QString(StorageKeys::accessToken)).isEmpty();
    }
    // The snack bar's current message as "kind: text", then the next one.
    QString takeSnack() {
        SnackBarService &bar = snacks();
        if (!bar.isShowing()) {
            return QString();
        }
        const QString shown = bar.kindName() + QStringLiteral(": ") + bar.text();
        bar.dismiss();
        return shown;
    }
};

// Stand-ins for the connection controller and the bootstrap, recording what
// the tunnel asked for.
struct TunnelWorld {
    // connects counts connect calls; disconnects keeps each handle passed to disconnect, in order.
    int connects = 0;
    QList<int> disconnects;
    // Optional hook run inside each disconnect, letting a test record the application's state at
    // that exact moment.
    std::function<void()> onDisconnect;
};

// The lease expires 3600 s from now, so it cannot lapse during a test.
QCoro::Task<TelegramLoginLease> leaseForFiveMinutes() {
    co_return TelegramLoginLease(QStringLiteral("vless://login"),
                                 QDateTime::currentDateTimeUtc().addSecs(3600));
}

// The 20 ms pause keeps the tunnel in its starting state long enough to check it; handle 11 is
// what later appears in disconnects.
QCoro::Task<int> connectAfterAWhile(std::shared_ptr<TunnelWorld> world) {
    world->connects += 1;
    co_await QCoro::sleepFor(20ms);
    co_return 11;
}

// The handle is recorded and the hook runs before the task completes.
QCoro::Task<void> recordDisconnect(std::shared_ptr<TunnelWorld> world, int handle) {
    world->disconnects.append(handle);
    if (world->onDisconnect) {
        world->onDisconnect();
    }
    co_return;
}

// Replaces the tunnel functions provider with connect, disconnect and lease functions that report
// into world.
void useFakeTunnel(ProviderContainer &container, const std::shared_ptr<TunnelWorld> &world) {
    container.overrideProvider(loginTunnelFunctionsProvider, [world](Ref) {
        return LoginTunnelFunctions([world](QString) { return connectAfterAWhile(world); },
                                    [world](int handle) { return recordDisconnect(world, handle); },
                                    [](QString) { return leaseForFiveMinutes(); });
    });
}

}  // namespace

class AuthViewModelsTest : public QObject {
    Q_OBJECT

private slots:
    // A failed check shows its message under the field and sends nothing.
    void validation_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("errorProperty");
        QTest::addColumn<QString>("message");

        // Each screen has a set of fields that pass, and a helper that overwrites just the fields
        // a row changes, so each row has one failing check.
        const QVariantMap goodLogin{{"email", "demo@corvane.test"}, {"password", "123456"}};
        auto login = [&](const QVariantMap &changes) {
            QVariantMap fields = goodLogin;
            fields.insert(changes);
            return fields;
        };
        // Both fields fail in this row, but only the e-mail error is checked; its text must be
        // "Enter valid email".
        QTest::newRow("login: e-mail without @")
            << "login" << login({{"email", "demo.corvane.test"}, {"password", "12345"}}) << "signIn"
            << "emailError"
            << "Enter valid email";
        QTest::newRow("login: 5-character password")
            << "login" << login({{"password", "12345"}}) << "signIn"
            << "passwordError"
            << "Too short";
        // An empty password does not spill into the e-mail check: emailError stays empty.
        QTest::newRow("login: e-mail passes when the password fails")
            << "login" << login({{"password", ""}}) << "signIn"
            << "emailError" << QString();

        const QVariantMap goodRegistration{{"name", "Ann"},
                                           {"email", "ann@corvane.test"},
                                           {"password", "12345678"},
                                           {"confirmation", "12345678"}};
        auto registration = [&](const QVariantMap &changes) {
            QVariantMap fields = goodRegistration;
            fields.insert(changes);
            return fields;
        };
        QTest::newRow("register: blank name")
            << "register" << registration({{"name", "   "}}) << "createAccount"
            << "nameError"
            << "Enter your name";
        QTest::newRow("register: e-mail without @")
            << "register" << registration({{"email", "ann"}}) << "createAccount"
            << "emailError"
            << "Enter valid email";
        // Registration needs 8 characters, with 7 rejected; login accepts the 6-character "123456"
        // and rejects 5.
        QTest::newRow("register: 7-character password")
            << "register" << registration({{"password", "1234567"}, {"confirmation", "1234567"}})
            << "createAccount"
            << "passwordError"
            << "Min 8 characters";
        QTest::newRow("register: confirmation differs")
            << "register" << registration({{"confirmation", "12345679"}}) << "createAccount"
            << "confirmationError"
            << "Passwords do not match";

        // The reset screen's expected texts are given in Russian, unlike the login and
        // registration rows.
        QTest::newRow("reset: e-mail without @")
            << "forgot" << QVariantMap{{"email", "demo"}} << "requestCode"
            << "emailError"
            << "Введи корректный email";
        const QVariantMap goodReset{{"email", "demo@corvane.test"},
                                    {"code", "123456"},
                                    {"newPassword", "newpass"},
                                    {"repeatPassword", "newpass"}};
        auto reset = [&](const QVariantMap &changes) {
            QVariantMap fields = goodReset;
            fields.insert(changes);
            return fields;
        };
        // The code must be exactly 6 digits: both the empty and the 7-digit code are rejected.
        QTest::newRow("reset: empty code") << "forgot" << reset({{"code", ""}}) << "changePassword"
                                           << "codeError"
                                           << "Код состоит из 6 цифр";
        QTest::newRow("reset: 7-digit code")
            << "forgot" << reset({{"code", "1234567"}}) << "changePassword"
            << "codeError"
            << "Код состоит из 6 цифр";
        // For the new password, the 7-character "newpass" passes and 5 characters fail.
        QTest::newRow("reset: 5-character password")
            << "forgot" << reset({{"newPassword", "12345"}, {"repeatPassword", "12345"}})
            << "changePassword"
            << "newPasswordError"
            << "Минимум 6 символов";
        QTest::newRow("reset: repeat differs")
            << "forgot" << reset({{"repeatPassword", "newpas"}}) << "changePassword"
            << "repeatPasswordError"
            << "Пароли не совпадают";
    }
    void validation() {
        QFETCH(QString, screen);
        QFETCH(QVariantMap, fields);
        QFETCH(QString, action);
        QFETCH(QString, errorProperty);
        QFETCH(QString, message);
        Screens screens;
        std::unique_ptr<QObject> viewModel;
        if (screen == "login") {
            viewModel = screens.open<LoginViewModel>();
        } else if (screen == "register") {
            viewModel = screens.open<RegisterViewModel>();
        } else {
            viewModel = screens.open<ForgotPasswordViewModel>();
        }
        for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
            // setProperty returns false for a name that is not a writable property, so a mistyped
            // field name fails here instead of being ignored.
            QVERIFY(viewModel->setProperty(field.key().toUtf8().constData(), field.value()));
        }
        // The error must be empty before the action, so the message checked afterwards comes from
        // the action.
        QVERIFY(viewModel->property(errorProperty.toUtf8().constData()).toString().isEmpty());
        // The action is called by name through the meta-object, so it must be an invokable method
        // of the view model.
        QVERIFY(QMetaObject::invokeMethod(viewModel.get(), action.toUtf8().constData()));
        QCOMPARE(viewModel->property(errorProperty.toUtf8().constData()).toString(), message);
        QVERIFY(!viewModel->property("busy").toBool());
        // Waits out anything the client might still send before asserting that the fake saw no
        // request at all.
        QVERIFY(test::settleRequests(*screens.client));
        QVERIFY(screens.fixture.service.requests().isEmpty());
        QCOMPARE(screens.takeSnack(), QString());
    }

    void editingAFieldClearsItsError() {
        Screens screens;
        auto login = screens.open<LoginViewModel>();
        // With both fields empty, signIn sets both errors at once.
        login->signIn();
        QCOMPARE(login->emailError(), QStringLiteral("Enter valid email"));
        QCOMPARE(login->passwordError(), QStringLiteral("Too short"));
        // Editing one field clears only its own error; the password error stays.
        login->setEmail(QStringLiteral("a"));
        QVERIFY(login->emailError().isEmpty());
        QCOMPARE(login->passwordError(), QStringLiteral("Too short"));
    }

    // Messages already shown change with the language.
    void messagesFollowTheLanguage() {
        Screens screens;
        auto login = screens.open<LoginViewModel>();
        auto code = screens.open<TelegramCodeViewModel>();
        code->setUsername(QStringLiteral("ann"));
        login->signIn();
        QCOMPARE(login->emailError(), QStringLiteral("Enter valid email"));

        QTranslator russian;
        // The translation is loaded from the application's resources; load fails if the file is
        // not built in.
        QVERIFY(russian.load(QStringLiteral(":/i18n/app_ru.qm")));
        QCoreApplication::installTranslator(&russian);
        // Spies are attached before the language changes, so they catch the change signals it
        // causes.
        QSignalSpy errors(login.get(), &LoginViewModel::errorsChanged);
        QSignalSpy resend(code.get(), &TelegramCodeViewModel::resendChanged);
        // Changing the language re-emits both signals and retranslates the errors and texts
        // already shown.
        screens.app.setLanguage(QStringLiteral("ru"));
        QVERIFY(!errors.isEmpty());
        QVERIFY(!resend.isEmpty());
        QCOMPARE(login->emailError(), QStringLiteral("Введите корректный e-mail"));
        QCOMPARE(login->passwordError(), QStringLiteral("Слишком короткий"));
        QCOMPARE(code->explanation(), QStringLiteral("Мы отправили 6-значный код на\n@ann"));
        QCOMPARE(code->resendText(), QStringLiteral("Повторно через 60 с"));
        // The translator is removed so later tests, which expect English texts, are not affected.
        QCoreApplication::removeTranslator(&russian);
    }

    void signInWithTheDemoAccount() {
        Screens screens;
        auto login = screens.open<LoginViewModel>();
        // Spaces around the e-mail are trimmed before sending, so the request carries the plain
        // demo address.
        login->setEmail(QStringLiteral("  demo@corvane.test "));
        login->setPassword(DemoWorld::demoPassword());
        login->signIn();
        QVERIFY(login->busy());
        // The second press happens while busy and sends nothing: the fake sees one login.
        login->signIn();  // pressed twice
        QTRY_VERIFY(!login->busy());
        QVERIFY(screens.signedIn());
        const auto requests = screens.sent("/auth/email/login");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().json().toObject().value("email").toString(),
                 DemoWorld::demoEmail());
        QCOMPARE(screens.takeSnack(), QString());
    }

    void wrongPasswordShowsTheMessageAndKeepsTheFields() {
        Screens screens;
        auto login = screens.open<LoginViewModel>();
        login->setEmail(DemoWorld::demoEmail());
        login->setPassword(QStringLiteral("wrong-password"));
        login->signIn();
        QTRY_VERIFY(!login->busy());
        QCOMPARE(screens.takeSnack(), QStringLiteral("failure: Неверный email или пароль."));
        QCOMPARE(login->email(), DemoWorld::demoEmail());
        QCOMPARE(login->password(), QStringLiteral("wrong-password"));
        QVERIFY(!screens.signedIn());
        QCOMPARE(screens.location(), QStringLiteral("/auth/login"));
    }

    // One leading "@" goes before the name is sent or put into the route.
    void telegramCodeIsRequestedAndTheCodeScreenPushed() {
        Screens screens;
        auto login = screens.open<LoginViewModel>();
        login->setTab(LoginViewModel::TelegramTab);
        // Spaces and one leading "@" are removed, so both the request and the route use
        // "corvane_demo".
        login->setTelegramUsername(QStringLiteral("  @corvane_demo "));
        login->sendTelegramCode();
        QTRY_COMPARE(screens.location(),
                     QStringLiteral("/auth/telegram-code?username=corvane_demo"));
        // Depth 2 shows the code screen was pushed on top of sign-in.
        QCOMPARE(screens.app.router()->depth(), 2);
        const auto requests = screens.sent("/auth/telegram/request-code");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(QString::fromUtf8(requests.first().body),
                 QStringLiteral("{\"telegram_username\":\"corvane_demo\"}"));
        QCOMPARE(screens.app.router()->pages().last().arguments.value("username").toString(),
                 QStringLiteral("corvane_demo"));
    }

    void blankTelegramNameSendsNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("spaces") << "    ";
        // A name that is empty after trimming and dropping "@" sends nothing and never turns busy.
        QTest::newRow("only @") << " @ ";
    }
    void blankTelegramNameSendsNothing() {
        QFETCH(QString, typed);
        Screens screens;
        auto login = screens.open<LoginViewModel>();
        login->setTelegramUsername(typed);
        login->sendTelegramCode();
        QVERIFY(!login->busy());
        QVERIFY(test::settleRequests(*screens.client));
        QVERIFY(screens.fixture.service.requests().isEmpty());
    }

    void unknownTelegramNameStays() {
        Screens screens;
        auto login = screens.open<LoginViewModel>();
        login->setTelegramUsername(QStringLiteral("nobody"));
        login->sendTelegramCode();
        // An unknown name gets the 404 mapping, and the screen stays on sign-in.
        QTRY_VERIFY(!login->busy());
        QCOMPARE(screens.takeSnack(),
                 QStringLiteral("failure: Не нашёл такой Telegram. Сначала напиши боту /start."));
        QCOMPARE(screens.location(), QStringLiteral("/auth/login"));
    }

    void registrationGoesToTheCodeScreen() {
        Screens screens(QStringLiteral("/auth/login"));
        screens.app.router()->push(QStringLiteral("/auth/register"));
        auto registration = screens.open<RegisterViewModel>();
        registration->setName(QStringLiteral(" Ann "));
        registration->setEmail(QStringLiteral(" ann+vpn@corvane.test "));
        registration->setPassword(QStringLiteral("12345678"));
        registration->setConfirmation(QStringLiteral("12345678"));
        registration->createAccount();
        QTRY_VERIFY(screens.location().startsWith(QStringLiteral("/auth/email-code")));
        // In the route, "+" and "@" are percent-encoded, while the page argument holds the decoded
        // address.
        QCOMPARE(screens.location(),
                 QStringLiteral("/auth/email-code?email=ann%2Bvpn%40corvane.test"));
        // Replaced, not pushed: the code screen has nothing to go back to.
        QCOMPARE(screens.app.router()->depth(), 1);
        QCOMPARE(screens.app.router()->pages().last().arguments.value("email").toString(),
                 QStringLiteral("ann+vpn@corvane.test"));
        const JsonObject body = screens.sent("/auth/email/register").first().json().toObject();
        // The name is trimmed before it is sent.
        QCOMPARE(body.value("first_name").toString(), QStringLiteral("Ann"));
        QVERIFY(!screens.signedIn());
    }

    void registrationBackPops() {
        Screens screens;
        screens.app.router()->push(QStringLiteral("/auth/register"));
        auto registration = screens.open<RegisterViewModel>();
        // signIn on the registration screen goes back to the sign-in route.
        registration->signIn();
        QCOMPARE(screens.location(), QStringLiteral("/auth/login"));
    }

    void emailCodeVerifiesOnceAndSignsIn() {
        Screens screens(QStringLiteral("/auth/email-code?email=ann%40corvane.test"));
        // The registration is done first so the fake has a pending code for this address.
        test::await(screens.notifier()->emailRegister("ann@corvane.test", "12345678", "Ann"));
        auto code = screens.open<EmailCodeViewModel>();
        code->setEmail(QStringLiteral("ann@corvane.test"));
        QCOMPARE(code->explanation(),
                 QStringLiteral("Мы отправили 6-значный код на\nann@corvane.test"));

        // Five digits cannot verify, and verify() does nothing then.
        code->setCode(QStringLiteral("12345"));
        QVERIFY(!code->canVerify());
        code->verify();
        QVERIFY(!code->busy());
        code->setCode(kCode);  // the sixth digit verifies by itself
        QVERIFY(code->busy());
        QVERIFY(!code->canVerify());
        code->verify();  // and the button cannot verify again meanwhile
        QTRY_VERIFY(!code->busy());

        const auto requests = screens.sent("/auth/email/verify");
        QCOMPARE(requests.size(), 1);
        // The verify body also carries the device id from the device service.
        QCOMPARE(QString::fromUtf8(requests.first().body),
                 QStringLiteral("{\"email\":\"ann@corvane.test\",\"code\":\"123456\","
                                "\"device_id\":\"machine-0001\"}"));
        QVERIFY(screens.signedIn());
        QCOMPARE(screens.takeSnack(), QString());
    }

    void refusedEmailCodeEmptiesTheBoxes() {
        Screens screens(QStringLiteral("/auth/email-code?email=ann%40corvane.test"));
        test::await(screens.notifier()->emailRegister("ann@corvane.test", "12345678", "Ann"));
        auto code = screens.open<EmailCodeViewModel>();
        code->setEmail(QStringLiteral("ann@corvane.test"));
        QSignalSpy rejected(code.get(), &CodeViewModel::codeRejected);
        // Six digits verify at once; a rejected code sends codeRejected once and clears the
        // entered code.
        code->setCode(QStringLiteral("000000"));
        QTRY_COMPARE(rejected.size(), 1);
        QVERIFY(code->code().isEmpty());
        QVERIFY(!code->busy());
        QCOMPARE(screens.takeSnack(), QStringLiteral("failure: Неверный код подтверждения."));
        QVERIFY(!screens.signedIn());
    }

    void emailCodeScreenLeadsBackToSignIn() {
        Screens screens(QStringLiteral("/auth/email-code?email=ann%40corvane.test"));
        auto code = screens.open<EmailCodeViewModel>();
        code->backToSignIn();
        QCOMPARE(screens.location(), QStringLiteral("/auth/login"));
    }

    // The whole reset: code requested, requested again without a code in
    // hand, new password set, and the new password signs in.
    void passwordReset() {
        Screens screens;
        screens.app.router()->push(QStringLiteral("/auth/forgot-password"));
        auto reset = screens.open<ForgotPasswordViewModel>();
        QCOMPARE(reset->title(), QStringLiteral("Забыл пароль?"));
        reset->setEmail(QStringLiteral(" demo@corvane.test "));
        // The second press while busy sends nothing; only one reset-code request is counted.
        reset->requestCode();
        QVERIFY(reset->busy());
        reset->requestCode();  // pressed twice
        QTRY_VERIFY(!reset->busy());
        QCOMPARE(reset->step(), int(ForgotPasswordViewModel::CodeStep));
        QCOMPARE(reset->title(), QStringLiteral("Проверь почту"));
        QCOMPARE(reset->explanation(),
                 QStringLiteral("Мы отправили код на demo@corvane.test. Введи его и придумай "
                                "новый пароль."));
        QCOMPARE(
            screens.takeSnack(),
            QStringLiteral("information: Если email зарегистрирован — код отправлен на почту"));
        QCOMPARE(screens.sent("/auth/email/forgot-otp").size(), 1);

        // "Send the code again" with nothing typed yet: only the address counts.
        reset->requestCode();
        QTRY_VERIFY(!reset->busy());
        QVERIFY(reset->codeError().isEmpty());
        QVERIFY(reset->newPasswordError().isEmpty());
        QCOMPARE(screens.sent("/auth/email/forgot-otp").size(), 2);
        QCOMPARE(QString::fromUtf8(screens.sent("/auth/email/forgot-otp").last().body),
                 QStringLiteral("{\"email\":\"demo@corvane.test\"}"));
        // The repeated information snack is discarded so the next check sees only the
        // change-password message.
        screens.takeSnack();

        reset->setCode(kCode);
        reset->setNewPassword(QStringLiteral("brand-new-1"));
        reset->setRepeatPassword(QStringLiteral("brand-new-1"));
        reset->changePassword();
        // After the change the screen leaves the reset route and returns to sign-in.
        QTRY_COMPARE(screens.location(), QStringLiteral("/auth/login"));
        QCOMPARE(screens.takeSnack(),
                 QStringLiteral("information: Пароль изменён. Войди с новым паролем."));

        // The fake now accepts the new password for the demo account.
        test::await(screens.notifier()->emailLogin(DemoWorld::demoEmail(), "brand-new-1"));
        QCOMPARE(screens.notifier()->state().kind, AuthStatus::Kind::data);
    }

    void refusedResetShowsTheServiceMessage() {
        Screens screens;
        auto reset = screens.open<ForgotPasswordViewModel>();
        reset->setEmail(DemoWorld::demoEmail());
        reset->requestCode();
        QTRY_COMPARE(reset->step(), int(ForgotPasswordViewModel::CodeStep));
        screens.takeSnack();
        // Scripted once after the code step, so only the change-password request is refused.
        screens.fixture.service.script(
            "/api/auth/email/reset-otp",
            FakeAnswer::json(400, JsonObject{{"detail", "OTP Expired, request a new one"}}));
        reset->setCode(kCode);
        reset->setNewPassword(QStringLiteral("brand-new-1"));
        reset->setRepeatPassword(QStringLiteral("brand-new-1"));
        reset->changePassword();
        QVERIFY(reset->busy());
        QTRY_VERIFY(!reset->busy());
        QCOMPARE(screens.takeSnack(), QStringLiteral("failure: Код истёк. Запроси новый."));
        // A refused change stays on the code step; the location is still sign-in because this test
        // never pushed the reset route.
        QCOMPARE(reset->step(), int(ForgotPasswordViewModel::CodeStep));
        QCOMPARE(screens.location(), QStringLiteral("/auth/login"));
    }

    void resetBackReturnsToTheFirstStepThenCloses() {
        Screens screens;
        screens.app.router()->push(QStringLiteral("/auth/forgot-password"));
        auto reset = screens.open<ForgotPasswordViewModel>();
        reset->setEmail(DemoWorld::demoEmail());
        reset->requestCode();
        QTRY_COMPARE(reset->step(), int(ForgotPasswordViewModel::CodeStep));
        reset->setCode(QStringLiteral("12"));
        // The first back only returns to the e-mail step and keeps what was typed; the second
        // leaves the route.
        reset->back();
        QCOMPARE(reset->step(), int(ForgotPasswordViewModel::EmailStep));
        QCOMPARE(reset->code(), QStringLiteral("12"));  // typed texts stay
        QCOMPARE(screens.location(), QStringLiteral("/auth/forgot-password"));
        reset->back();
        QCOMPARE(screens.location(), QStringLiteral("/auth/login"));
    }

    void telegramCodeScreenTexts() {
        Screens screens;
        auto code = screens.open<TelegramCodeViewModel>();
        // The leading "@" is removed, and the explanation adds it back when showing the name.
        code->setUsername(QStringLiteral("@corvane_demo"));
        QCOMPARE(code->username(), QStringLiteral("corvane_demo"));
        QCOMPARE(code->explanation(), QStringLiteral("We sent a 6-digit code to\n@corvane_demo"));
        // A new code screen starts with a 60-second countdown, so resend is not offered yet.
        QCOMPARE(code->resendSeconds(), 60);
        QCOMPARE(code->resendText(), QStringLiteral("Resend code in 60s"));
        QVERIFY(!code->canResend());
        QCOMPARE(code->tunnelButtonText(), QStringLiteral("VPN для входа · 5 минут"));
        QVERIFY(code->tunnelButtonEnabled());
    }

    void resendCountdown() {
        Screens screens;
        auto code = screens.open<TelegramCodeViewModel>();
        code->setUsername(DemoWorld::demoTelegram());
        // 5 ms ticks let the 60-step countdown finish within a QTRY wait.
        code->setResendTickInterval(5ms);
        // Resending during the countdown does nothing and sends no request.
        code->resend();  // not yet: the countdown runs
        QTRY_VERIFY(code->canResend());
        QCOMPARE(code->resendText(), QStringLiteral("Resend code"));
        QVERIFY(screens.sent("/auth/telegram/request-code").isEmpty());

        code->resend();
        // The countdown is reset to 60 as soon as resend is pressed, before the answer arrives.
        QCOMPARE(code->resendSeconds(), 60);  // the countdown shows at once
        QVERIFY(code->busy());
        QTRY_COMPARE(screens.sent("/auth/telegram/request-code").size(), 1);
        // Once the code is out the countdown runs again.
        QTRY_VERIFY(code->resendSeconds() < 60);
        QVERIFY(!code->busy());
        QCOMPARE(screens.takeSnack(), QString());
        QTRY_VERIFY(code->canResend());
    }

    // A resend that failed sent no code: say so and offer the link at once.
    void failedResendOffersTheLinkAtOnce() {
        Screens screens;
        auto code = screens.open<TelegramCodeViewModel>();
        code->setUsername(DemoWorld::demoTelegram());
        code->setResendTickInterval(5ms);
        QTRY_VERIFY(code->canResend());
        // The ticks are slowed to one second, so a countdown restarted by the failed resend would
        // still show a nonzero value below.
        code->setResendTickInterval(1000ms);
        screens.fixture.service.script("/api/auth/telegram/request-code",
                                       FakeAnswer::json(429, JsonObject{}));
        // A 429 answer: the countdown stays at 0 and resend remains available right away.
        code->resend();
        QTRY_VERIFY(!code->busy());
        QCOMPARE(code->resendSeconds(), 0);
        QVERIFY(code->canResend());
        QCOMPARE(
            screens.takeSnack(),
            QStringLiteral("failure: Слишком много попыток. Подожди минуту и попробуй снова."));
    }

    void refusedTelegramCodeShowsTheFixedText() {
        Screens screens;
        test::await(screens.notifier()->requestTelegramCode(DemoWorld::demoTelegram()));
        auto code = screens.open<TelegramCodeViewModel>();
        code->setUsername(DemoWorld::demoTelegram());
        QSignalSpy rejected(code.get(), &CodeViewModel::codeRejected);
        // Six digits verify at once; the snack shows a fixed text, not the notifier's kWrongCode
        // message.
        code->setCode(QStringLiteral("000000"));
        QTRY_COMPARE(rejected.size(), 1);
        QVERIFY(code->code().isEmpty());
        QCOMPARE(screens.takeSnack(), QStringLiteral("failure: Invalid or expired code"));
        QCOMPARE(screens.sent("/auth/telegram/verify-code").size(), 1);
    }

    void tunnelButton() {
        Screens screens;
        auto world = std::make_shared<TunnelWorld>();
        useFakeTunnel(screens.container, world);
        auto code = screens.open<TelegramCodeViewModel>();
        code->setUsername(DemoWorld::demoTelegram());
        QSignalSpy changes(code.get(), &TelegramCodeViewModel::tunnelChanged);
        // The fake connect pauses 20 ms, so the starting state and the disabled button can be
        // checked right away.
        code->toggleTunnel();
        QVERIFY(code->tunnelStarting());
        QCOMPARE(code->tunnelButtonText(), QStringLiteral("Подключение для входа…"));
        QVERIFY(!code->tunnelButtonEnabled());
        // Pressing during start is ignored: connects stays at 1.
        code->toggleTunnel();  // disabled while starting
        QTRY_VERIFY(code->tunnelActive());
        QCOMPARE(world->connects, 1);
        // The active tunnel counts down from 300 seconds, shown in the button text.
        QCOMPARE(code->tunnelSecondsLeft(), 300);
        QCOMPARE(code->tunnelButtonText(), QStringLiteral("Отключить · 300 с"));
        QVERIFY(code->tunnelButtonEnabled());
        QVERIFY(changes.size() >= 2);

        // Pressing while active disconnects at once, passing the handle 11 from connect.
        code->toggleTunnel();
        QVERIFY(!code->tunnelActive());
        QCOMPARE(code->tunnelButtonText(), QStringLiteral("VPN для входа · 5 минут"));
        QCOMPARE(world->disconnects, QList<int>{11});

        // Leaving the screen with the tunnel up takes it down.
        code->toggleTunnel();
        QTRY_VERIFY(code->tunnelActive());
        // Destroying the view model while the tunnel is up disconnects it a second time.
        code.reset();
        QCOMPARE(world->disconnects, (QList<int>{11, 11}));
    }

    // Signing in rebuilds the router and removes the code screen at once;
    // the temporary VPN stays up until the sign-in, with the device
    // registrations that follow it, is done, and then goes down.
    void tunnelOutlivesTheScreenUntilSignInIsDone() {
        // An empty location and followProviders: the app installs each router the providers build,
        // as it does when running.
        Screens screens(QString(), true);
        auto world = std::make_shared<TunnelWorld>();
        useFakeTunnel(screens.container, world);
        // Every registration is answered after 300 ms, so the sign-in keeps running for a while
        // after the code is accepted.
        screens.fixture.service.scriptAlways("/api/devices/register",
                                             FakeAnswer::worldAfter(300ms));
        // Waits until the first router is installed and no longer waiting before using it.
        QTRY_VERIFY(screens.app.router() != nullptr && !screens.app.router()->isWaiting());
        QCOMPARE(screens.location(), QStringLiteral("/auth/login"));
        test::await(screens.notifier()->requestTelegramCode(DemoWorld::demoTelegram()));
        screens.app.router()->push(QStringLiteral("/auth/telegram-code?username=corvane_demo"));

        // The page stack lets the screen go when the router is replaced.
        QPointer<TelegramCodeViewModel> code(new TelegramCodeViewModel);
        code->setApp(&screens.app);
        code->setUsername(DemoWorld::demoTelegram());
        // Deleting the view model when the router changes mirrors the page stack dropping the
        // screen.
        QObject::connect(&screens.app, &CorvaneVpnApp::routerChanged, code.data(),
                         &QObject::deleteLater);
        code->toggleTunnel();
        QTRY_VERIFY(code->tunnelActive());

        struct AtDisconnect {
            bool screenShown = true;
            bool operationRunning = true;
            bool sessionSettled = false;
            int registrations = 0;
        } at;
        // Captures by reference; at, code and screens outlive the disconnect, which happens before
        // the test returns.
        world->onDisconnect = [&] {
            at.screenShown = !code.isNull();
            at.operationRunning = screens.notifier()->inFlight();
            const AsyncValue<bool> session = screens.container.read(authStateProvider);
            at.sessionSettled =
                !session.isLoading() && session.hasValue() && *session.valueOrNull();
            // sent() adds the "/api" prefix, so this counts device registrations.
            at.registrations = screens.sent("/devices/register").size();
        };

        // The sixth digit starts verification; the sign-in that follows replaces the router and so
        // deletes the screen.
        code->setCode(kCode);
        QTRY_VERIFY(code.isNull());
        // The screen is gone, but the tunnel is still up at that moment.
        QVERIFY(world->disconnects.isEmpty());
        // The 5 s limit covers the verify and both delayed registrations before the disconnect.
        QTRY_COMPARE_WITH_TIMEOUT(world->disconnects, QList<int>{11}, 5000);
        QVERIFY(!at.screenShown);
        QVERIFY(!at.operationRunning);
        QVERIFY(at.sessionSettled);
        // Both registrations had reached the fake before the tunnel went down.
        QCOMPARE(at.registrations, 2);
        QVERIFY(screens.signedIn());
        // After sign-in, the rebuilt router ends on the home route.
        QTRY_COMPARE(screens.location(), QStringLiteral("/home"));
    }
};

QTEST_MAIN(AuthViewModelsTest)
#include "tst_auth_view_models.moc"
