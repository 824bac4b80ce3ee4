/*
 * Drives two binding sheets. The Telegram sheet derives its state from the followed binding-status
 * read, starts a binding through the service, opens the returned deep link or copies the code, and
 * checks the status again after a delay; unlinking asks for confirmation first. The e-mail sheet
 * is a two-step form: submit() sends a code to the checked address, and a second submit() confirms
 * the address and code, reloads the user read and closes the sheet by its serial. Coroutines hold
 * QPointers to the view-model and the container, and stop once either is gone after an await.
 */
#include "features/profile/screens/binding_sheet_models.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QUrl>

#include "core/api/vpn_api_providers.h"
#include "core/platform/link_opener.h"
#include "features/profile/models/profile_rules.h"
#include "shared/controls/dialog_service.h"
#include "shared/controls/sheet_service.h"

namespace corvane {

// ---------------------------------------------------------------------------
// Telegram

TelegramBindSheetModel::TelegramBindSheetModel(QObject *parent) : AppViewModel(parent) {}

TelegramBindSheetModel::~TelegramBindSheetModel() = default;

void TelegramBindSheetModel::attached() {
    // Following the status read makes state() and boundName() be read again after every reload,
    // including those that check() starts.
    follow(telegramBindStatusProvider);
}

void TelegramBindSheetModel::setSheetSerial(int serial) {
    if (serial != m_sheetSerial) {
        m_sheetSerial = serial;
        emit sheetSerialChanged();
    }
}

int TelegramBindSheetModel::state() const {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return Loading;
    }
    const AsyncValue<TelegramBindStatus> &status = providers->read(telegramBindStatusProvider);
    // A reload keeps the view it had (and so the manual-binding box), so a
    // status check does not make the sheet jump.
    if (status.hasError() && !status.isLoading()) {
        // A finished read with an error shows Failed even if an older value is still held.
        return Failed;
    }
    if (!status.hasValue()) {
        // An error while loading with no value yields Loading; no value, no loading and no error
        // yields Failed.
        return status.isLoading() ? Loading : Failed;
    }
    return status.valueOrNull()->bound ? Bound : Unbound;
}

QString TelegramBindSheetModel::code() const {
    return m_start ? m_start->code : QString();
}

QString TelegramBindSheetModel::manualLine() const {
    if (!m_start) {
        return QString();
    }
    // Empty until a binding has started; for bot "x" and code "123" it reads "В боте @x: /bind
    // 123".
    return QStringLiteral("В боте @") + m_start->botUsername + QStringLiteral(": /bind ") +
           m_start->code;
}

QString TelegramBindSheetModel::boundName() const {
    ProviderContainer *providers = container();
    QString name = QStringLiteral("Telegram");
    if (providers != nullptr) {
        const AsyncValue<TelegramBindStatus> &status = providers->read(telegramBindStatusProvider);
        if (status.hasValue()) {
            // The name stays "Telegram" while there is no value or the status has no display name.
            name = status.valueOrNull()->displayName().value_or(name);
        }
    }
    return QStringLiteral("Привязан: ") + name;
}

void TelegramBindSheetModel::setBusy(bool busy) {
    if (busy != m_busy) {
        m_busy = busy;
        // Emits only on an actual change.
        emit textsChanged();
    }
}

void TelegramBindSheetModel::check() {
    if (ProviderContainer *providers = container()) {
        // Invalidating the status read makes the followed read reload, and so the sheet update;
        // the user read is refreshed with it.
        providers->invalidate(telegramBindStatusProvider);
        providers->invalidate(meProvider);
    }
}

void TelegramBindSheetModel::copyCode() {
    if (m_start) {
        copyExactly(m_start->code);
        showInformation(QStringLiteral("Код скопирован"));
    }
}

void TelegramBindSheetModel::openBot() {
    if (m_busy || container() == nullptr) {
        return;
    }
    // The empty callback only discards the result; the task is tied to this as its context.
    QCoro::connect(runOpenBot(), this, [] {});
}

QCoro::Task<void> TelegramBindSheetModel::runOpenBot() {
    QPointer<TelegramBindSheetModel> self(this);
    QPointer<ProviderContainer> providers(container());
    // The API is taken before the first await, so the request itself does not need the container
    // after suspension.
    const std::shared_ptr<VpnApiService> api = providers->read(vpnApiServiceProvider);
    setBusy(true);
    // The request alone inside the try: GCC 12 mishandles a class-typed
    // local initialised from a co_await within a try block.
    std::optional<TelegramBindStart> started;
    std::exception_ptr failure;
    try {
        started = co_await api->telegramBindStart();
    } catch (...) {
        failure = std::current_exception();
    }
    // With either the sheet or the container gone, nothing more is shown.
    if (!self || !providers) {
        co_return;
    }
    if (failure) {
        self->showFailure(QStringLiteral("Не удалось начать привязку: ") +
                          errorDisplayText(failure));
        self->setBusy(false);
        co_return;
    }
    // The start is stored before the link is tried, so code() and manualLine() are filled
    // whichever way the link goes.
    self->m_start = started;
    emit self->textsChanged();
    // Only a web page or a Telegram link: a deep link of another scheme
    // from the service would start some other handler on this machine.
    const QUrl link(started->deeplink);
    bool opened = false;
    if (profile::isOpenableBindingLink(link)) {
        opened = providers->read(linkOpenerProvider)->open(link);
    }
    // A rejected link or a failed open falls back to copying the code and spelling out the manual
    // command.
    if (!opened) {
        self->copyExactly(started->code);
        self->showInformation(QStringLiteral("Не удалось открыть Telegram. Код ") + started->code +
                              QStringLiteral(" скопирован — открой @") + started->botUsername +
                              QStringLiteral(" вручную и отправь: /bind ") + started->code);
        self->setBusy(false);
        co_return;
    }
    self->setBusy(false);
    // The user binds in Telegram meanwhile; then the state is read again.
    const std::chrono::milliseconds delay = self->m_recheckDelay;
    co_await QCoro::sleepFor(delay);
    if (self) {
        self->check();
    }
}

void TelegramBindSheetModel::unlink() {
    // A second press while the question is open (or the unlink runs) would
    // ask twice and unlink twice.
    if (m_busy || m_askingUnlink || container() == nullptr) {
        return;
    }
    QCoro::connect(runUnlink(), this, [] {});
}

QCoro::Task<void> TelegramBindSheetModel::runUnlink() {
    QPointer<TelegramBindSheetModel> self(this);
    ProviderContainer *providers = container();
    QPointer<ProviderContainer> providersGuard(providers);
    // Services are read before the dialog; after it, the container is reached only through
    // providersGuard.
    const std::shared_ptr<DialogService> dialogs = providers->read(dialogServiceProvider);
    const std::shared_ptr<VpnApiService> api = providers->read(vpnApiServiceProvider);
    DialogService::Request request;
    request.title = QStringLiteral("Отвязать Telegram?");
    request.text = QStringLiteral(
        "Уведомления в боте перестанут приходить. Привязку можно восстановить в любой момент.");
    request.acceptLabel = QStringLiteral("Отвязать");
    request.dismissLabel = QStringLiteral("Отмена");
    request.destructive = true;
    // Set before the await, so unlink() refuses a press while the dialog is open.
    m_askingUnlink = true;
    const DialogAnswer answer = co_await dialogs->confirm(this, request);
    if (!self) {
        co_return;
    }
    self->m_askingUnlink = false;
    // Any answer other than Accepted leaves the binding as it was.
    if (answer != DialogAnswer::Accepted) {
        co_return;
    }
    self->setBusy(true);
    std::exception_ptr failure;
    try {
        co_await api->telegramUnlink();
        if (providersGuard) {
            providersGuard->invalidate(telegramBindStatusProvider);
            providersGuard->invalidate(meProvider);
        }
        if (self && providersGuard) {
            // The sheet closes by its serial after both reads were invalidated, so the profile
            // rows reload.
            providersGuard->read(sheetServiceProvider)->close(self->m_sheetSerial);
            self->showInformation(QStringLiteral("Telegram отвязан"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // The close and notice above happen only on success; a failure keeps the sheet open and shows
    // a snack bar.
    if (failure) {
        self->showFailure(QStringLiteral("Не удалось отвязать: ") + errorDisplayText(failure));
    }
    self->setBusy(false);
}

// ---------------------------------------------------------------------------
// E-mail

EmailBindingSheetModel::EmailBindingSheetModel(QObject *parent) : AppViewModel(parent) {}

EmailBindingSheetModel::~EmailBindingSheetModel() = default;

void EmailBindingSheetModel::setSheetSerial(int serial) {
    if (serial != m_sheetSerial) {
        m_sheetSerial = serial;
        emit sheetSerialChanged();
    }
}

void EmailBindingSheetModel::setEmail(const QString &email) {
    if (email != m_email) {
        m_email = email;
        emit emailChanged();
    }
}

void EmailBindingSheetModel::setCode(const QString &code) {
    if (code != m_code) {
        m_code = code;
        emit codeChanged();
    }
}

QString EmailBindingSheetModel::buttonText() const {
    if (m_busy) {
        return QStringLiteral("Подожди…");
    }
    // The label follows the step: before a code was sent, then after.
    return m_codeStep ? QStringLiteral("Подтвердить почту") : QStringLiteral("Отправить код");
}

void EmailBindingSheetModel::changeEmail() {
    if (m_busy) {
        return;
    }
    // Back to the address step; the code is cleared so an old code is not confirmed with a new
    // address.
    m_codeStep = false;
    setCode(QString());
    emit stateChanged();
}

void EmailBindingSheetModel::close() {
    if (m_busy || container() == nullptr) {
        return;
    }
    // Ignored while a request runs, so the sheet cannot close under it.
    container()->read(sheetServiceProvider)->close(m_sheetSerial);
}

void EmailBindingSheetModel::submit() {
    if (m_busy || container() == nullptr) {
        return;
    }
    // The address is trimmed and lower-cased for checking and sending; the field keeps what was
    // typed.
    const QString email = m_email.trimmed().toLower();
    if (!profile::isValidBindingEmail(email)) {
        m_error = QStringLiteral("Введи корректную почту.");
        emit stateChanged();
        return;
    }
    const QString code = m_code.trimmed();
    // The code is checked only in the code step; in the address step it is passed along unused.
    if (m_codeStep && !profile::isValidBindingCode(code)) {
        m_error = QStringLiteral("Введи шестизначный код из письма.");
        emit stateChanged();
        return;
    }
    QCoro::connect(run(email, code, m_codeStep), this, [] {});
}

QCoro::Task<void> EmailBindingSheetModel::run(QString email, QString code, bool confirm) {
    QPointer<EmailBindingSheetModel> self(this);
    QPointer<ProviderContainer> providers(container());
    const std::shared_ptr<VpnApiService> api = providers->read(vpnApiServiceProvider);
    m_busy = true;
    m_error.clear();
    emit stateChanged();
    std::exception_ptr failure;
    try {
        if (confirm) {
            co_await api->confirmEmailBinding(email, code);
            if (providers) {
                // The user read reloads only after a confirmed binding.
                providers->invalidate(meProvider);
            }
        } else {
            co_await api->requestEmailBinding(email);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A sheet closed meanwhile (the view-model went with it) changes nothing
    // more, and above all closes nothing: what shows now is another page's.
    if (!self) {
        co_return;
    }
    self->m_busy = false;
    if (failure) {
        self->m_error = profile::emailBindingErrorText(failure);
    } else if (!confirm) {
        // A successful send moves to the code step; a successful confirm leaves the step as it is,
        // since the sheet is closing.
        self->m_codeStep = true;
    }
    emit self->stateChanged();
    // The sheet closes only after a successful confirm, and only while the container still exists.
    if (!failure && confirm && providers) {
        providers->read(sheetServiceProvider)->close(self->m_sheetSerial);
    }
}

}  // namespace corvane
