/*
 * Backs the profile screen by reading the account, subscription, Telegram binding, settings and
 * locale providers through container(). Each getter works its result out afresh from the
 * providers' current AsyncValue states and gives a neutral default while no container is set.
 * attached() follows those providers and the tunnel state, and reloads failed reads that may pass
 * by themselves. Actions start QCoro tasks with an empty continuation. Each task takes a QPointer
 * to the model before its first await and checks it afterwards, because the model may be destroyed
 * while the write or sign-out is still running.
 */
#include "features/profile/screens/profile_view_model.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "app.h"
#include "core/api/vpn_api_providers.h"
#include "core/config/build_settings.h"
#include "core/platform/clipboard.h"
#include "core/platform/link_opener.h"
#include "core/providers/locale_provider.h"
#include "core/providers/settings.h"
#include "core/utils/retry_api_read.h"
#include "features/auth/providers/auth_notifier.h"
#include "features/profile/models/profile_rules.h"
#include "features/vpn/services/vpn_service.h"
#include "shared/controls/sheet_service.h"

namespace corvane {

// Texts are looked up under the class name without its namespace (the
// context the translation table files them under), hence translate() in
// place of the namespaced tr().
namespace {

// Relative QML paths that openSheet() hands to SheetService::open.
const QString kTelegramSheet = QStringLiteral("features/profile/screens/TelegramBindSheet.qml");
const QString kEmailSheet = QStringLiteral("features/profile/screens/EmailBindingSheet.qml");

// Copies the value out, or gives nullopt while nothing has loaded yet.
template <class T>
std::optional<T> valueOf(const AsyncValue<T> &state) {
    // valueOrNull: a failed reload keeps the last good value beside its error.
    const T *value = state.valueOrNull();
    return value != nullptr ? std::optional<T>(*value) : std::nullopt;
}

// The read holds a failure that a retry may cure.
template <class T>
bool recoverable(const AsyncValue<T> &state) {
    // A read that is already loading is left out, so a reload in flight is not started again.
    return !state.isLoading() && state.hasError() && isTransientApiReadError(state.error());
}

}  // namespace

ProfileViewModel::ProfileViewModel(QObject *parent) : AppViewModel(parent) {}

ProfileViewModel::~ProfileViewModel() = default;

void ProfileViewModel::attached() {
    follow(meProvider);
    follow(currentSubscriptionProvider);
    follow(telegramBindStatusProvider);
    follow(settingsProvider);
    follow(localeProvider);
    followConnection();
    // Once after the first frame: a read that failed while the network was
    // away (the app started offline) gets another chance without a tap.
    QPointer<ProfileViewModel> self(this);
    // A zero delay runs the check from the event loop, once attached() has returned.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->recoverFailedReads();
        }
    });
}

void ProfileViewModel::followConnection() {
    ProviderContainer *providers = container();
    // Seeded from the current state so that a tunnel already up when the screen opens does not
    // count as coming up; only a false-to-true change in the listener triggers a reload.
    m_wasConnected = providers->read(vpnNotifierProvider).isConnected();
    keep(providers->listen(vpnNotifierProvider, [this](const VpnState &state) {
        const bool connected = state.isConnected();
        // The tunnel just came up: the network that failed the reads may be
        // there now.
        if (connected && !m_wasConnected) {
            recoverFailedReads();
        }
        m_wasConnected = connected;
    }));
}

void ProfileViewModel::recoverFailedReads() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    if (recoverable(providers->read(meProvider))) {
        // Only the two account reads are reloaded here; the Telegram status is reloaded by retry()
        // alone.
        providers->invalidate(meProvider);
    }
    if (recoverable(providers->read(currentSubscriptionProvider))) {
        providers->invalidate(currentSubscriptionProvider);
    }
}

QString ProfileViewModel::avatarLetter() const {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return QStringLiteral("U");
    }
    const auto user = valueOf(providers->read(meProvider));
    // With no user loaded, profile::avatarLetter receives an empty name.
    return profile::avatarLetter(user ? user->firstName : QString());
}

QString ProfileViewModel::name() const {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return QString();
    }
    const AsyncValue<UserModel> &me = providers->read(meProvider);
    // A failed reload keeps the last good value, so the name stays on screen after a later error;
    // the two placeholder texts appear only with no value at all.
    if (me.hasValue()) {
        return me.valueOrNull()->displayName();
    }
    return me.isLoading() ? QStringLiteral("Загружаем профиль…")
                          : QStringLiteral("Профиль недоступен");
}

bool ProfileViewModel::vip() const {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return false;
    }
    const auto user = valueOf(providers->read(meProvider));
    // False until the user has loaded.
    return user && user->isVipSecret;
}

QString ProfileViewModel::idLine() const {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return QString();
    }
    const auto user = valueOf(providers->read(meProvider));
    if (!user) {
        return QString();
    }
    QString line = QStringLiteral("ID ") + QString::number(user->id);
    if (user->email && !user->email->isEmpty()) {
        line += QStringLiteral(" · ") + *user->email;
    }
    return line;
}

bool ProfileViewModel::readFailed() const {
    ProviderContainer *providers = container();
    // True while either read holds an error, even if a previous value is still kept beside it.
    return providers != nullptr && (providers->read(meProvider).hasError() ||
                                    providers->read(currentSubscriptionProvider).hasError());
}

bool ProfileViewModel::refreshEnabled() const {
    ProviderContainer *providers = container();
    // Also guards refresh() and decides whether statusLine() shows the loading text.
    return providers != nullptr && !providers->read(meProvider).isLoading() &&
           !providers->read(currentSubscriptionProvider).isLoading();
}

QString ProfileViewModel::statusLine() const {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return QString();
    }
    // Order matters: a failure outranks loading, and loading outranks the plan label.
    if (readFailed()) {
        return QStringLiteral("Не удалось загрузить данные");
    }
    if (!refreshEnabled()) {
        return QStringLiteral("Загружаем подписку…");
    }
    const auto subscription = valueOf(providers->read(currentSubscriptionProvider));
    // The subscription read itself holds an optional, so valueOf() wraps it twice; this flattens
    // "not loaded" and "no subscription" into the same nullopt.
    return profile::planLabel(valueOf(providers->read(meProvider)),
                              subscription ? *subscription : std::nullopt);
}

bool ProfileViewModel::subscriptionShown() const {
    ProviderContainer *providers = container();
    // The badge and buy getters dereference valueOf() only after this check, because a
    // subscription read with hasValue() always yields a value.
    return providers != nullptr && providers->read(meProvider).hasValue() &&
           providers->read(currentSubscriptionProvider).hasValue();
}

QString ProfileViewModel::badgeText() const {
    if (!subscriptionShown()) {
        return QString();
    }
    return profile::subscriptionBadge(vip(),
                                      *valueOf(container()->read(currentSubscriptionProvider)))
        .text;
}

int ProfileViewModel::badgeKind() const {
    if (!subscriptionShown()) {
        // A hidden card reports the inactive kind rather than leaving the kind undefined.
        return static_cast<int>(profile::BadgeKind::Inactive);
    }
    return static_cast<int>(
        profile::subscriptionBadge(vip(), *valueOf(container()->read(currentSubscriptionProvider)))
            .kind);
}

bool ProfileViewModel::buyShown() const {
    // VIP accounts never get the buy button, whatever their subscription.
    return subscriptionShown() && !vip();
}

QString ProfileViewModel::buyText() const {
    if (!subscriptionShown()) {
        return QString();
    }
    return profile::subscriptionButtonText(
        *valueOf(container()->read(currentSubscriptionProvider)));
}

void ProfileViewModel::buy() {
    push(QStringLiteral("/plans"));
}

QString ProfileViewModel::language() const {
    // The language of the texts on screen, which is the chosen one or, with
    // none chosen, the system's: the row must never name another.
    CorvaneVpnApp *root = application();
    // "en" is used only while no application is reachable.
    return root != nullptr ? root->language() : QStringLiteral("en");
}

QString ProfileViewModel::languageName() const {
    return profile::languageName(language());
}

QString ProfileViewModel::routeGuardSubtitle() const {
    return QCoreApplication::translate(
        "ProfileViewModel",
        "Blocking internet after a VPN interruption is not yet available on Windows.");
}

bool ProfileViewModel::adBlocker() const {
    // While a write runs, the requested value wins over the stored one.
    if (m_pendingAdBlocker) {
        return *m_pendingAdBlocker;
    }
    ProviderContainer *providers = container();
    // With no container, the switch reads as on.
    return providers == nullptr || providers->read(settingsProvider).adBlocker;
}

QString ProfileViewModel::emailSubtitle() const {
    ProviderContainer *providers = container();
    return profile::emailSubtitle(providers != nullptr ? valueOf(providers->read(meProvider))
                                                       : std::nullopt);
}

bool ProfileViewModel::emailEnabled() const {
    ProviderContainer *providers = container();
    return providers != nullptr && providers->read(meProvider).hasValue();
}

int ProfileViewModel::telegramState() const {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return static_cast<int>(profile::TelegramRowState::Loading);
    }
    const AsyncValue<TelegramBindStatus> &status = providers->read(telegramBindStatusProvider);
    // The state and telegramText() come from the same telegramRow call on the same inputs, so the
    // row's state and its text always agree.
    return static_cast<int>(
        profile::telegramRow(status.isLoading(), status.hasError(), valueOf(status)).state);
}

QString ProfileViewModel::telegramText() const {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return QString();
    }
    const AsyncValue<TelegramBindStatus> &status = providers->read(telegramBindStatusProvider);
    return profile::telegramRow(status.isLoading(), status.hasError(), valueOf(status)).text;
}

void ProfileViewModel::refresh() {
    // Does nothing while either read is loading, so repeated taps cannot restart loads in flight;
    // retry() has no such guard and also reloads the Telegram status.
    if (ProviderContainer *providers = container(); providers != nullptr && refreshEnabled()) {
        providers->invalidate(meProvider);
        providers->invalidate(currentSubscriptionProvider);
    }
}

void ProfileViewModel::retry() {
    if (ProviderContainer *providers = container()) {
        providers->invalidate(meProvider);
        providers->invalidate(currentSubscriptionProvider);
        providers->invalidate(telegramBindStatusProvider);
    }
}

void ProfileViewModel::setAdBlocker(bool on) {
    // Nothing is written, but the signal still goes out so the view reads adBlocker() again and
    // redraws the switch from the stored or pending value.
    if (container() == nullptr || m_pendingAdBlocker || on == adBlocker()) {
        emit textsChanged();
        return;
    }
    // The empty continuation lets the task run on its own, tied to this model as context.
    QCoro::connect(writeAdBlocker(on), this, [] {});
}

QCoro::Task<void> ProfileViewModel::writeAdBlocker(bool on) {
    QPointer<ProfileViewModel> self(this);
    SettingsNotifier *settings = container()->notifier(settingsProvider);
    // Set before the await so the switch shows the requested state at once.
    m_pendingAdBlocker = on;
    emit textsChanged();
    std::exception_ptr failure;
    try {
        co_await settings->setAdBlocker(on);
    } catch (...) {
        failure = std::current_exception();
    }
    // The model may have been destroyed while the write was awaited.
    if (!self) {
        co_return;
    }
    // Clearing the pending value makes adBlocker() fall back to the stored setting: the new value
    // on success, the old one on failure.
    self->m_pendingAdBlocker.reset();
    emit self->textsChanged();
    if (failure) {
        // The switch is back where it was (the stored value); say why.
        self->showFailure(
            QCoreApplication::translate("ProfileViewModel", "Could not save the setting: %1")
                .arg(errorDisplayText(failure)));
    }
}

void ProfileViewModel::chooseLanguage(const QString &code) {
    if (container() != nullptr) {
        QCoro::connect(writeLanguage(code), this, [] {});
    }
}

QCoro::Task<void> ProfileViewModel::writeLanguage(QString code) {
    QPointer<ProfileViewModel> self(this);
    // No pending state is kept here; the language shown comes from application(), which follows
    // the locale provider.
    LocaleNotifier *locale = container()->notifier(localeProvider);
    std::exception_ptr failure;
    try {
        co_await locale->setLocale(code);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure) {
        self->showFailure(
            QCoreApplication::translate("ProfileViewModel", "Could not save the language: %1")
                .arg(errorDisplayText(failure)));
    }
}

void ProfileViewModel::openNotificationSettings() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
#ifdef Q_OS_WIN
    // Windows only: if this settings page cannot be opened, control falls through to the
    // information message.
    const QUrl page(QStringLiteral("ms-settings:notifications"));
    if (openTrustedLink(*providers->read(linkOpenerProvider), page)) {
        return;
    }
#endif
    // Desktops without a settings page of their own for the application.
    showInformation(QCoreApplication::translate(
        "ProfileViewModel", "Notifications are set up in your system's settings."));
}

void ProfileViewModel::openWebAccount() {
    openExternalUrl(BuildSettings::accountSiteUrl());
}

void ProfileViewModel::openPrivacyPolicy() {
    QString site = BuildSettings::accountSiteUrl();
    // Every trailing slash is stripped, so a site URL ending in "/" or "//" still gives exactly
    // one slash before "privacy".
    while (site.endsWith(QLatin1Char('/'))) {
        site.chop(1);
    }
    openExternalUrl(site + QStringLiteral("/privacy"));
}

void ProfileViewModel::openExternalUrl(const QString &url) {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    bool opened = false;
    bool failed = false;
    try {
        // openTrustedLink can refuse by returning false or by throwing; the two cases are kept
        // apart for the message below.
        opened = openTrustedLink(*providers->read(linkOpenerProvider), QUrl(url));
    } catch (...) {
        failed = true;
    }
    if (opened) {
        return;
    }
    // The link is copied in both failure cases; only the wording differs.
    copyExactly(url);
    if (failed) {
        showInformation(
            QCoreApplication::translate("ProfileViewModel", "Link copied: %1").arg(url));
    } else {
        showInformation(QCoreApplication::translate("ProfileViewModel",
                                                    "Could not open browser. Link copied: %1")
                            .arg(url));
    }
}

void ProfileViewModel::openEmailSheet() {
    if (emailEnabled()) {
        // The e-mail sheet needs a loaded user, while the Telegram sheet needs only a container.
        QCoro::connect(openSheet(kEmailSheet), this, [] {});
    }
}

void ProfileViewModel::openTelegramSheet() {
    if (container() != nullptr) {
        QCoro::connect(openSheet(kTelegramSheet), this, [] {});
    }
}

QCoro::Task<void> ProfileViewModel::openSheet(QString file) {
    // The open call is awaited, so this task stays alive for as long as the sheet service needs
    // it.
    std::shared_ptr<SheetService> sheets = container()->read(sheetServiceProvider);
    co_await sheets->open(this, file);
}

void ProfileViewModel::signOut() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    // At once and without a question: the router shows the sign-in screen
    // as soon as the session is gone.
    QCoro::connect(runSignOut(), this, [] {});
}

QCoro::Task<void> ProfileViewModel::runSignOut() {
    QPointer<ProfileViewModel> self(this);
    AuthNotifier *auth = container()->notifier(authNotifierProvider);
    std::exception_ptr failure;
    try {
        co_await auth->logout();
    } catch (...) {
        failure = std::current_exception();
    }
    // Only a failure is reported; on success the router reacts to the session ending.
    if (self && failure) {
        self->showFailure(errorDisplayText(failure));
    }
}

}  // namespace corvane
