// Qt Quick tests of the frame's screens (tests/qml/qml/tst_*.qml). Every QML
// test file gets a fresh engine, and with it a fresh provider container over
// an in-memory secure store; the QML side steers it through TestSupport.

#include <QAccessible>
#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "app.h"
#include "core/api/vpn_api_providers.h"
#include "core/constants/storage.h"
#include "core/container/provider_container.h"
#include "core/http/http_client_provider.h"
#include "core/platform/clipboard.h"
#include "core/platform/link_opener.h"
#include "core/providers/locale_provider.h"
#include "core/providers/onboarding_provider.h"
#include "core/providers/session_provider.h"
#include "core/router/router.h"
#include "core/router/router_provider.h"
#include "core/storage/in_memory_secure_store.h"
#include "core/storage/secure_store.h"
#include "features/auth/models/telegram_login_lease.h"
#include "features/auth/providers/auth_providers.h"
#include "features/auth/screens/telegram_code_view_model.h"
#include "features/auth/services/device_service.h"
#include "features/auth/services/telegram_login_tunnel.h"
#include "features/diagnostics/screens/connection_doctor_view_model.h"
#include "features/keys/providers/keys_providers.h"
#include "features/keys/services/key_storage_service.h"
#include "features/keys/services/vpn_key_parser.h"
#include "features/news/providers/news_providers.h"
#include "features/qr/providers/qr_providers.h"
#include "features/qr/services/qr_codec.h"
#include "features/referral/providers/referral_providers.h"
#include "features/support/providers/support_providers.h"
#include "features/updates/providers/app_update_provider.h"
#include "features/vpn/services/vpn_service.h"
#include "fixtures/await_task.h"
#include "fixtures/fake_stealth_channel.h"
#include "fixtures/fake_vpn_engine.h"
#include "fixtures/gate.h"
#include "fixtures/platform_fakes.h"
#include "fixtures/service_fake_fixture.h"
#include "shared/controls/dialog_service.h"
#include "shared/controls/sheet_service.h"
#include "shared/controls/snack_bar_service.h"

using namespace corvane;

namespace {

bool g_signedIn = false;
// While held, the stored session is not known yet: the router waits, as
// while the keychain is asked at a start.
bool g_sessionHeld = false;

QCoro::Task<bool> sessionValue(Ref) {
    while (g_sessionHeld) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    }
    co_return g_signedIn;
}

// The sign-in-only VPN of the Telegram code screen without a real
// connection: the lease runs for an hour (the tunnel cuts it to five
// minutes), connecting hands out handle 7, and the bootstrap can be refused.
bool g_bootstrapFails = false;

QCoro::Task<TelegramLoginLease> fakeLoginLease(QString) {
    if (g_bootstrapFails) {
        throw std::runtime_error("bootstrap refused");
    }
    co_return TelegramLoginLease(QStringLiteral("vless://login"),
                                 QDateTime::currentDateTimeUtc().addSecs(3600));
}

QCoro::Task<int> fakeLoginConnect(QString) {
    co_return 7;
}

QCoro::Task<void> fakeLoginDisconnect(int) {
    co_return;
}

// The stored token as the service client reads it before every request:
// counted, and held back while the gate is, so that a test sees a screen's
// busy state for as long as it needs to.
QCoro::Task<std::optional<QString>> gatedTokenRead(std::shared_ptr<SecureStore> store,
                                                   std::shared_ptr<test::Gate> gate,
                                                   std::shared_ptr<int> reads) {
    ++*reads;
    co_await test::passThrough(gate);
    co_return co_await store->read(StorageKeys::accessToken);
}

}  // namespace

class TestSupport : public QObject {
    Q_OBJECT

public:
    explicit TestSupport(QObject *parent) : QObject(parent) {
        g_signedIn = false;
        g_sessionHeld = false;
        m_store = std::make_shared<InMemorySecureStore>();
        m_container = new ProviderContainer(this);
        m_container->overrideWithValue(secureStorageProvider,
                                       std::shared_ptr<SecureStore>(m_store));
        m_container->overrideProvider(authStateProvider, &sessionValue);
        m_app = new CorvaneVpnApp(m_container, this);
        m_app->bindToProviders();
    }

    CorvaneVpnApp *app() const { return m_app; }

    // Picks the language the way the profile screen does; QML waits for
    // App.language to follow.
    Q_INVOKABLE void setLanguage(const QString &code) {
        QCoro::connect(m_container->notifier(localeProvider)->setLocale(code), this, [] {});
    }
    // Posts a snack bar as a view-model would: kind "failure", "success",
    // "information"; with an action label the action counts its runs.
    Q_INVOKABLE void postSnackBar(const QString &text, const QString &kind, bool closable,
                                  const QString &actionLabel) {
        SnackBarMessage message{text};
        message.kind = kind == QLatin1String("failure")       ? SnackBarMessage::Kind::Failure
                       : kind == QLatin1String("success")     ? SnackBarMessage::Kind::Success
                       : kind == QLatin1String("information") ? SnackBarMessage::Kind::Information
                                                              : SnackBarMessage::Kind::Neutral;
        message.closable = closable;
        message.actionLabel = actionLabel;
        if (!actionLabel.isEmpty()) {
            message.action = [this] { ++m_snackBarActions; };
        }
        m_container->read(snackBarServiceProvider)->post(message);
    }
    Q_INVOKABLE int snackBarActions() const { return m_snackBarActions; }

    // Asks a question the way a view-model does, on behalf of a screen that
    // closeAskingScreen() closes; QML reads the awaited answer with
    // dialogAnswer(): "" while waiting, then "accepted", "dismissed" or
    // "gone", and a prompt's text with promptText().
    Q_INVOKABLE void askConfirm(const QString &title, const QString &text, bool destructive) {
        DialogService::Request request;
        request.title = title;
        request.text = text;
        request.acceptLabel = destructive ? QStringLiteral("Delete") : QStringLiteral("OK");
        request.dismissLabel = QStringLiteral("Cancel");
        request.destructive = destructive;
        m_dialogAnswer.clear();
        QCoro::connect(dialogs()->confirm(askingScreen(), request), this,
                       [this](DialogAnswer answer) { m_dialogAnswer = answerName(answer); });
    }
    Q_INVOKABLE void askPrompt(const QString &title, const QString &fieldLabel,
                               const QString &initialText) {
        DialogService::Request request;
        request.title = title;
        request.acceptLabel = QStringLiteral("Save");
        request.dismissLabel = QStringLiteral("Cancel");
        request.fieldLabel = fieldLabel;
        request.initialText = initialText;
        m_dialogAnswer.clear();
        m_promptText.clear();
        QCoro::connect(dialogs()->prompt(askingScreen(), request), this,
                       [this](const DialogService::PromptAnswer &answer) {
                           m_dialogAnswer = answerName(answer.answer);
                           m_promptText = answer.text;
                       });
    }
    Q_INVOKABLE QString dialogAnswer() const { return m_dialogAnswer; }
    Q_INVOKABLE QString promptText() const { return m_promptText; }
    // Opens a bottom sheet for the asking screen; sheetAnswer() is {} while
    // it waits, then {hasResult, value}.
    Q_INVOKABLE void openSheet(const QUrl &source, const QVariantMap &arguments) {
        m_sheetAnswer.clear();
        QCoro::connect(sheets()->open(askingScreen(), source, arguments), this,
                       [this](const std::optional<QVariant> &result) {
                           QVariantMap answer;
                           answer.insert(QStringLiteral("hasResult"), result.has_value());
                           answer.insert(QStringLiteral("value"), result.value_or(QVariant()));
                           m_sheetAnswer = answer;
                       });
    }
    Q_INVOKABLE QVariantMap sheetAnswer() const { return m_sheetAnswer; }
    // The screen that asked goes away (the user left it).
    Q_INVOKABLE void closeAskingScreen() { delete m_askingScreen.data(); }

    Q_INVOKABLE QVariant storedValue(const QString &key) const {
        return m_store->values().contains(key) ? QVariant(m_store->values().value(key))
                                               : QVariant();
    }
    Q_INVOKABLE void failWrites(bool fail) {
        m_store->setWriteFailure(fail ? std::optional<QString>("disk full") : std::nullopt);
    }
    // A returning user: onboarding done and (optionally) signed in.
    Q_INVOKABLE void setSession(bool onboarded, bool signedIn) {
        QHash<QString, QString> values = m_store->values();
        if (onboarded) {
            values.insert("onboarding_done", "true");
        } else {
            values.remove("onboarding_done");
        }
        m_store->setValues(values);
        g_signedIn = signedIn;
        g_sessionHeld = false;
        m_container->invalidate(onboardingDoneProvider);
        m_container->invalidate(authStateProvider);
    }
    // The session is being read again and has no answer until the next
    // setSession().
    Q_INVOKABLE void holdSession() {
        g_sessionHeld = true;
        m_container->reset(authStateProvider);
    }
    // Whether the session and onboarding reads have their answers and the
    // application shows the router made from them: no other router follows
    // until the session changes again.
    Q_INVOKABLE bool sessionSettled() {
        if (m_container->read(authStateProvider).isLoading() ||
            m_container->read(onboardingDoneProvider).isLoading()) {
            return false;
        }
        const std::shared_ptr<Router> router = m_container->read(routerProvider);
        return router && !router->isWaiting() && m_app->routerObject() == router.get();
    }

    // Runs what is ready to run now, without waiting for anything: posted
    // events and calls queued for later, timers that are due, and deletions
    // deferred to the end of an event (a destroyed screen, and the reads only
    // it held, which go in the container's next pass). A test that checks
    // that something did not happen calls this first, so that whatever the
    // last step set off has run. The app's chains of queued work are a few
    // links long; each round runs one more link.
    Q_INVOKABLE void drainEvents() {
        for (int round = 0; round < 8; ++round) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The reads that only a screen holds, by name, while the container still
    // caches them: they are dropped after the last screen that showed them.
    Q_INVOKABLE QStringList cachedScreenReads() const {
        QStringList cached;
        if (m_container->exists(qrDataProvider)) {
            cached.append(qrDataProvider.name());
        }
        if (m_container->exists(ticketListProvider)) {
            cached.append(ticketListProvider.name());
        }
        if (m_container->exists(ticketThreadProviderFamily(7))) {
            cached.append(QStringLiteral("ticketThreadProviderFamily(7)"));
        }
        return cached;
    }
    // How many requests the service client has started so far: it reads
    // the stored token for each one before anything goes on the wire.
    Q_INVOKABLE int clientRequestCount() const { return *m_clientRequests; }
    // The service client's requests wait, before anything is sent, until
    // releaseRequests(); useServiceFake() releases them too.
    Q_INVOKABLE void holdRequests() { m_requestGate->hold(); }
    Q_INVOKABLE void releaseRequests() { m_requestGate->open(); }

    // What a screen reader gets from an item through the accessibility
    // interface: role, name, description, the value and the whole text it
    // can read, and the states it announces. Switches accessibility on first,
    // as a screen reader connecting does.
    Q_INVOKABLE QVariantMap accessibleInfo(QQuickItem *item) const {
        QAccessible::setActive(true);
        QVariantMap info;
        QAccessibleInterface *accessible =
            item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        if (accessible == nullptr) {
            return info;
        }
        info.insert("role", int(accessible->role()));
        info.insert("name", accessible->text(QAccessible::Name));
        info.insert("description", accessible->text(QAccessible::Description));
        info.insert("value", accessible->text(QAccessible::Value));
        if (QAccessibleTextInterface *text = accessible->textInterface()) {
            info.insert("text", text->text(0, text->characterCount()));
        }
        const QAccessible::State state = accessible->state();
        info.insert("passwordEdit", bool(state.passwordEdit));
        info.insert("checkable", bool(state.checkable));
        info.insert("checked", bool(state.checked));
        info.insert("focusable", bool(state.focusable));
        return info;
    }

    // Puts a small picture at data/<relativePath> beside the test program,
    // where the application's own pictures live; removed with the engine.
    Q_INVOKABLE bool placeAssetPicture(const QString &relativePath) {
        const QDir data(QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
        const QString path = data.filePath(relativePath);
        QString folder = QFileInfo(path).absolutePath();
        QStringList created;
        while (!QFileInfo::exists(folder)) {
            created.prepend(folder);
            folder = QFileInfo(folder).absolutePath();
        }
        if (!data.mkpath(QFileInfo(path).absolutePath())) {
            return false;
        }
        QImage picture(48, 48, QImage::Format_ARGB32);
        picture.fill(Qt::magenta);
        if (!picture.save(path, "PNG")) {
            return false;
        }
        m_placedFiles.append(path);
        m_placedFolders += created;
        return true;
    }

    // The sign-in screens talk to the service fake, in-process: made on
    // first use, with a fixed code "123456" for every code it sends. Each
    // call starts with no recorded requests and no scripted answers.
    Q_INVOKABLE void useServiceFake() {
        releaseRequests();
        serviceFake().clearScripts();
        serviceFake().clearRequests();
    }
    // The next request to apiPath ("/auth/email/forgot-otp") gets the
    // given refusal.
    Q_INVOKABLE void refuseService(const QString &apiPath, int status, const QString &detail) {
        serviceFake().script(QStringLiteral("/api") + apiPath,
                             fake::FakeAnswer::json(status, JsonObject{{"detail", detail}}));
    }
    // The JSON bodies of the requests sent to apiPath so far.
    Q_INVOKABLE QVariantList serviceBodies(const QString &apiPath) const {
        QVariantList bodies;
        if (m_service) {
            for (const fake::RecordedRequest &request :
                 m_service->service.requestsTo(QStringLiteral("/api") + apiPath)) {
                bodies.append(QJsonDocument::fromJson(request.body).toVariant());
            }
        }
        return bodies;
    }
    // This machine's device id, as the sign-in requests send it.
    Q_INVOKABLE void useDeviceId(const QString &deviceId) {
        m_container->overrideWithValue(
            deviceServiceProvider, std::make_shared<DeviceService>(
                                       [deviceId] { return std::optional<QString>(deviceId); }));
    }
    Q_INVOKABLE void useFakeLoginTunnel(bool bootstrapFails) {
        g_bootstrapFails = bootstrapFails;
        m_container->overrideProvider(loginTunnelFunctionsProvider, [](Ref) {
            return LoginTunnelFunctions(&fakeLoginConnect, &fakeLoginDisconnect, &fakeLoginLease);
        });
    }
    // The connection doctor gives up on a check after this long instead of
    // eight seconds.
    Q_INVOKABLE void shortenDoctorChecks(QObject *viewModel, int milliseconds) {
        if (auto *doctor = qobject_cast<ConnectionDoctorViewModel *>(viewModel)) {
            doctor->setCheckLimit(std::chrono::milliseconds(milliseconds));
        }
    }
    // The Telegram code screen's resend countdown, a step every few
    // milliseconds instead of every second.
    Q_INVOKABLE void shortenResendCountdown(QObject *viewModel, int milliseconds) {
        if (auto *telegram = qobject_cast<TelegramCodeViewModel *>(viewModel)) {
            telegram->setResendTickInterval(std::chrono::milliseconds(milliseconds));
        }
    }

    // The account screens: signed in to the service fake as its demo
    // account (or its partner), with every account read started afresh.
    Q_INVOKABLE void signInToServiceFake(bool partner) {
        fake::DemoWorld &world = serviceFake().world();
        QHash<QString, QString> values = m_store->values();
        values.insert(QString(StorageKeys::accessToken),
                      world.issueToken(partner ? fake::DemoWorld::partnerUserId()
                                               : fake::DemoWorld::demoUserId()));
        m_store->setValues(values);
        m_container->invalidate(meProvider);
        m_container->invalidate(currentSubscriptionProvider);
        m_container->invalidate(telegramBindStatusProvider);
        m_container->invalidate(plansProvider);
        m_container->invalidate(referralStatsProvider);
        m_container->invalidate(partnerMeProvider);
    }
    // Links and the clipboard recorded instead of reaching the desktop;
    // openedLinks() lists what was opened, linksOpen(false) makes every
    // open fail.
    Q_INVOKABLE void useFakePlatform() {
        m_links = std::make_shared<test::FakeLinkOpener>();
        m_clipboard = std::make_shared<test::FakeClipboard>();
        m_container->overrideWithValue(linkOpenerProvider, std::shared_ptr<LinkOpener>(m_links));
        m_container->overrideWithValue(clipboardProvider, std::shared_ptr<Clipboard>(m_clipboard));
    }
    Q_INVOKABLE void linksOpen(bool open) {
        if (m_links) {
            m_links->answer = open;
        }
    }
    Q_INVOKABLE QStringList openedLinks() const {
        QStringList links;
        if (m_links) {
            for (const QUrl &url : std::as_const(m_links->opened)) {
                links.append(url.toString());
            }
        }
        return links;
    }
    // The next answer to apiPath, as JSON text.
    Q_INVOKABLE void answerService(const QString &apiPath, int status, const QString &json) {
        serviceFake().script(QStringLiteral("/api") + apiPath,
                             fake::FakeAnswer::json(status, parseJson(json.toUtf8())));
    }
    // The dialog that shows is answered as its buttons would.
    Q_INVOKABLE void answerDialog(bool accept) {
        if (!dialogs()->isShowing()) {
            return;
        }
        if (accept) {
            dialogs()->accept(dialogs()->serial());
        } else {
            dialogs()->dismiss(dialogs()->serial());
        }
    }
    Q_INVOKABLE bool dialogShowing() const { return dialogs()->isShowing(); }
    Q_INVOKABLE QString dialogTitle() const { return dialogs()->title(); }
    // The tool and support screens: signed in to the service fake (its
    // token in the store), the doctor's IP echo pointed at the fake, and
    // any answer of the fake's scripted by full path ("/ip", "/api/health").
    Q_INVOKABLE void signInToServiceFake() {
        fake::FakeService &fake = serviceFake();
        QHash<QString, QString> values = m_store->values();
        values.insert(StorageKeys::accessToken,
                      fake.world().issueToken(fake::DemoWorld::demoUserId()));
        m_store->setValues(values);
        qputenv("CORVANE_IP_ECHO_URL", (fake.rootUrl() + QStringLiteral("/ip")).toUtf8());
        setSession(true, true);
    }
    Q_INVOKABLE void scriptServiceText(const QString &path, int status, const QString &body) {
        serviceFake().script(path, fake::FakeAnswer::text(status, body.toUtf8()));
    }
    Q_INVOKABLE void silenceService(const QString &path) {
        serviceFake().script(path, fake::FakeAnswer::noAnswer());
    }
    Q_INVOKABLE int serviceRequestCount(const QString &path) const {
        return m_service ? int(m_service->service.requestsTo(path).size()) : 0;
    }
    Q_INVOKABLE void clearSupportTickets() { serviceFake().world().demoAccount().tickets.clear(); }
    // What the screens copy, kept instead of the system clipboard.
    Q_INVOKABLE QString clipboardText() {
        if (!m_clipboard) {
            m_clipboard = std::make_shared<test::FakeClipboard>();
            m_container->overrideWithValue(clipboardProvider,
                                           std::shared_ptr<Clipboard>(m_clipboard));
        }
        return m_clipboard->text();
    }

    ~TestSupport() override {
        for (const QString &file : std::as_const(m_placedFiles)) {
            QFile::remove(file);
        }
        // Only the folders this test made, deepest first.
        std::sort(m_placedFolders.begin(), m_placedFolders.end(),
                  [](const QString &a, const QString &b) { return a.size() > b.size(); });
        for (const QString &folder : std::as_const(m_placedFolders)) {
            QDir().rmdir(folder);
        }
    }

private:
    fake::FakeService &serviceFake() {
        if (!m_service) {
            m_service = std::make_unique<test::ServiceFakeFixture>();
            m_service->service.world().setFixedCode(QStringLiteral("123456"));
            m_container->overrideWithValue(
                httpClientProvider,
                std::make_shared<HttpClient>(test::fakeClientOptions(*m_service), tokenReader()));
        }
        return m_service->service;
    }

    HttpClient::AccessTokenReader tokenReader() const {
        return [store = m_store, gate = m_requestGate, count = m_clientRequests]() {
            return gatedTokenRead(store, gate, count);
        };
    }

    QStringList m_placedFiles;
    QStringList m_placedFolders;
    std::shared_ptr<int> m_clientRequests = std::make_shared<int>(0);
    std::shared_ptr<test::Gate> m_requestGate = std::make_shared<test::Gate>();
    DialogService *dialogs() const { return m_container->read(dialogServiceProvider).get(); }
    SheetService *sheets() const { return m_container->read(sheetServiceProvider).get(); }
    QObject *askingScreen() {
        if (!m_askingScreen) {
            m_askingScreen = new QObject(this);
        }
        return m_askingScreen;
    }
    static QString answerName(DialogAnswer answer) {
        switch (answer) {
            case DialogAnswer::Accepted:
                return QStringLiteral("accepted");
            case DialogAnswer::Dismissed:
                return QStringLiteral("dismissed");
            case DialogAnswer::Gone:
                return QStringLiteral("gone");
        }
        return QString();
    }

    std::shared_ptr<InMemorySecureStore> m_store;
    std::unique_ptr<test::ServiceFakeFixture> m_service;
    ProviderContainer *m_container;
    int m_snackBarActions = 0;
    QPointer<QObject> m_askingScreen;
    QString m_dialogAnswer;
    QString m_promptText;
    QVariantMap m_sheetAnswer;
    CorvaneVpnApp *m_app;

public:
    // The stealth screen's platform component: with `fake`, a stand-in that
    // answers `status` (null: nothing), fails switching with switchFailure
    // (when not empty), takes delayMs a call and records its calls;
    // otherwise this platform's own channel, which has no component.
    Q_INVOKABLE void useStealthChannel(bool fake, const QVariant &status,
                                       const QString &switchFailure, int delayMs) {
        std::shared_ptr<StealthChannel> channel;
        if (fake) {
            m_stealth = std::make_shared<test::FakeStealthChannel>();
            m_stealth->status = status.isValid() && !status.isNull()
                                    ? std::optional<bool>(status.toBool())
                                    : std::nullopt;
            m_stealth->switchFailure = switchFailure;
            m_stealth->delay = std::chrono::milliseconds(delayMs);
            channel = m_stealth;
        } else {
            m_stealth.reset();
            channel = std::make_shared<UnavailableStealthChannel>();
        }
        m_container->overrideWithValue(stealthChannelProvider, channel);
    }
    // The stealth component's calls wait until releaseStealthCalls().
    Q_INVOKABLE void holdStealthCalls() {
        if (m_stealth) {
            m_stealth->gate->hold();
        }
    }
    Q_INVOKABLE void releaseStealthCalls() {
        if (m_stealth) {
            m_stealth->gate->open();
        }
    }
    Q_INVOKABLE QStringList stealthCalls() const {
        return m_stealth ? m_stealth->calls : QStringList();
    }
    Q_INVOKABLE QString unavailableStealthMessage() const { return unavailableStealthText(); }

private:
    std::shared_ptr<test::FakeStealthChannel> m_stealth;
    std::shared_ptr<test::FakeLinkOpener> m_links;
    std::shared_ptr<test::FakeClipboard> m_clipboard;

public:
    // The main screens: signed in to the service fake as the demo account,
    // with a scripted tunnel engine and recorded links. Call before the
    // screen is made.
    Q_INVOKABLE void useFakeVpn() {
        serviceFake();
        QHash<QString, QString> values = m_store->values();
        values.insert(QString(StorageKeys::accessToken), m_service->demoToken());
        m_store->setValues(values);
        if (!m_engine) {
            m_engine = std::make_shared<test::FakeVpnEngine>();
            m_links = std::make_shared<test::FakeLinkOpener>();
            m_container->overrideWithValue(vpnEngineProvider, std::shared_ptr<VpnEngine>(m_engine));
            m_container->overrideWithValue(linkOpenerProvider,
                                           std::shared_ptr<LinkOpener>(m_links));
        }
    }
    // The engine's next statistics sample.
    Q_INVOKABLE void setVpnStats(int upload, int download, int seconds) {
        if (m_engine) {
            m_engine->stats = VpnStats::sample(upload, download, 0, 0, seconds);
        }
    }
    // The next connects wait until releaseConnect().
    Q_INVOKABLE void holdConnect(bool hold) {
        if (m_engine) {
            m_engine->start =
                hold ? test::FakeVpnEngine::Start::Hold : test::FakeVpnEngine::Start::Succeed;
        }
    }
    Q_INVOKABLE void releaseConnect() {
        if (m_engine) {
            m_engine->release(test::FakeVpnEngine::Start::Succeed);
        }
    }
    Q_INVOKABLE QString vpnStatus() {
        return m_container->notifier(vpnNotifierProvider)->state().statusText();
    }
    Q_INVOKABLE void disconnectVpn() {
        QCoro::connect(m_container->notifier(vpnNotifierProvider)->disconnect(), this, [] {});
    }
    Q_INVOKABLE void markSubscriptionExpired() {
        m_container->notifier(vpnNotifierProvider)->markSubscriptionExpired();
    }
    Q_INVOKABLE int openedLinkCount() const { return m_links ? int(m_links->opened.size()) : 0; }
    // Answers every request to apiPath with this JSON text from now on;
    // the answers scripted before are dropped.
    Q_INVOKABLE void answerServiceAlways(const QString &apiPath, int status, const QString &json) {
        serviceFake().clearScripts();
        serviceFake().scriptAlways(QStringLiteral("/api") + apiPath,
                                   fake::FakeAnswer::json(status, parseJson(json.toUtf8())));
    }

private:
    std::shared_ptr<test::FakeVpnEngine> m_engine;
    // The key and QR screens.
public:
    // Stores an imported key parsed from link (with name when not empty).
    Q_INVOKABLE void storeKey(const QString &link, const QString &name) {
        const std::optional<QString> given =
            name.isEmpty() ? std::nullopt : std::optional<QString>(name);
        test::await(m_container->read(keyStorageProvider)->add(VpnKeyParser::parse(link, given)));
        m_container->invalidate(externalKeysProvider);
    }
    Q_INVOKABLE void clearKeys() {
        test::await(m_container->read(keyStorageProvider)->saveAll({}));
        m_container->invalidate(externalKeysProvider);
    }
    // Signed in on the service fake as the demo account, which has a
    // current access (so the sharing screen has something to show).
    Q_INVOKABLE void signInWithAccess(bool withAccess) {
        fake::FakeService &service = serviceFake();
        QHash<QString, QString> values = m_store->values();
        values.insert(QString(StorageKeys::accessToken),
                      service.world().issueToken(fake::DemoWorld::demoUserId()));
        m_store->setValues(values);
        fake::DemoWorld::Account *demo = service.world().account(fake::DemoWorld::demoUserId());
        demo->accessRegionId =
            withAccess ? std::optional<qint64>(1) : std::optional<qint64>(std::nullopt);
    }
    // The texts of the QR codes in a picture (an image property of an item).
    Q_INVOKABLE QStringList qrTexts(const QVariant &image) const {
        return decodeQrCodes(image.value<QImage>());
    }
    // A PNG file with the QR code of text, removed with the engine; its URL.
    Q_INVOKABLE QUrl qrPictureFile(const QString &text) {
        const QString path = QDir::temp().filePath(QStringLiteral("corvane-qr-%1-%2.png")
                                                       .arg(QCoreApplication::applicationPid())
                                                       .arg(m_placedFiles.size()));
        if (!encodeQrCode(text).save(path, "PNG")) {
            return QUrl();
        }
        m_placedFiles.append(path);
        return QUrl::fromLocalFile(path);
    }
    // Whether a screen reader walking the item's window reaches the item as
    // a shown one (Qt 6.4 keeps hidden items in the tree, marked invisible).
    Q_INVOKABLE bool shownToScreenReaders(QQuickItem *item) const {
        if (item == nullptr || item->window() == nullptr) {
            return false;
        }
        QAccessible::setActive(true);
        const std::function<bool(QAccessibleInterface *, int)> reaches =
            [&](QAccessibleInterface *node, int depth) {
                if (node == nullptr || depth > 64) {
                    return false;
                }
                if (node->object() == item) {
                    return !node->state().invisible;
                }
                for (int i = 0; i < node->childCount(); ++i) {
                    if (reaches(node->child(i), depth + 1)) {
                        return true;
                    }
                }
                return false;
            };
        return reaches(QAccessible::queryAccessibleInterface(item->window()), 0);
    }

    // The fault matrix: every request to path (a full server path such as
    // "/api/me"; method empty = any) misbehaves as `fault` says ("401",
    // "500", "drop", "malformed", "silent") until healService().
    Q_INVOKABLE void failService(const QString &path, const QString &fault, const QString &method) {
        fake::FakeAnswer answer = fake::FakeAnswer::noAnswer();
        if (fault == QLatin1String("drop")) {
            answer = fake::FakeAnswer::dropConnection();
        } else if (fault == QLatin1String("malformed")) {
            answer = fake::FakeAnswer::malformed();
        } else if (fault != QLatin1String("silent")) {
            answer = fake::FakeAnswer::json(
                fault.toInt(), JsonObject{{"detail", QStringLiteral("Failure requested")}});
        }
        serviceFake().scriptAlways(path, answer, method.toLatin1());
    }
    Q_INVOKABLE void healService() { serviceFake().clearScripts(); }
    // A service client that gives up on a silent service after this long,
    // so a test does not sit out the product's 30 seconds.
    Q_INVOKABLE void shortenServiceTimeouts(int milliseconds) {
        serviceFake();
        m_container->overrideWithValue(
            httpClientProvider,
            std::make_shared<HttpClient>(
                test::fakeClientOptions(*m_service, std::chrono::milliseconds(milliseconds),
                                        std::chrono::milliseconds(milliseconds)),
                tokenReader()));
    }
    // Drops what the long-lived service reads hold, so the next screen
    // that shows one reads the service afresh.
    Q_INVOKABLE void reloadServiceReads() {
        m_container->invalidate(regionsApiProvider);
        m_container->invalidate(meProvider);
        m_container->invalidate(currentSubscriptionProvider);
        m_container->invalidate(telegramBindStatusProvider);
        m_container->invalidate(plansProvider);
        m_container->invalidate(referralStatsProvider);
        m_container->invalidate(partnerMeProvider);
        m_container->invalidate(newsListProvider);
        m_container->invalidate(appUpdateProvider);
    }
    Q_INVOKABLE bool hasStoredToken() const {
        return !m_store->values().value(QString(StorageKeys::accessToken)).isEmpty();
    }
};

class Setup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        auto *support = new TestSupport(engine);
        CorvaneVpnApp::install(engine, support->app());
        engine->rootContext()->setContextProperty(QStringLiteral("TestSupport"), support);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(qml_screens, Setup)
#include "tst_qml_screens.moc"
