/*
 * Drives the key list screen. It follows the stored-keys provider and the VPN notifier, and turns
 * actions on a card into navigation, clipboard copies, dialogs and store writes. followKeys()
 * pushes each new key list into KeysListModel and derives the loading, refreshing, error and empty
 * flags from the same async value. followConnection() mirrors the notifier's connected and
 * connecting states. Both start in attached(), once a container exists. Connect, disconnect,
 * rename and delete run as coroutines that hold a QPointer to the view-model and stop quietly once
 * it is destroyed.
 */
#include "features/keys/screens/keys_list_view_model.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/errors/errors.h"
#include "core/platform/clipboard.h"
#include "core/providers/settings.h"
#include "core/router/router.h"
#include "features/keys/providers/keys_providers.h"
#include "features/keys/screens/keys_list_model.h"
#include "features/keys/services/key_storage_service.h"
#include "features/keys/services/sing_box_builder.h"
#include "features/vpn/services/vpn_service.h"
#include "shared/controls/dialog_service.h"

namespace corvane {

// The list model is a child of the view-model, so it is deleted with it and model() can hand QML
// the same pointer for its whole life.
KeysListViewModel::KeysListViewModel(QObject *parent)
    : AppViewModel(parent), m_model(new KeysListModel(this)) {}

KeysListViewModel::~KeysListViewModel() = default;

QObject *KeysListViewModel::model() const {
    return m_model;
}

QString KeysListViewModel::errorText() const {
    if (!m_error) {
        return QString();
    }
    return QCoreApplication::translate("KeysListViewModel", "Loading error: ") +
           errorDisplayText(m_error);
}

// True only after a value has arrived and without an error. During the first load or after a
// failed one the list also has zero rows, but then the spinner or the error text must show instead
// of the empty state.
bool KeysListViewModel::empty() const {
    return m_hasValue && !m_error && m_model->count() == 0;
}

void KeysListViewModel::attached() {
    followKeys();
    followConnection();
}

void KeysListViewModel::followKeys() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    // Turns each provider value into the flags. loading and refreshing split the same isLoading
    // flag by whether a value is present. For example, the first load gives loading true and
    // refreshing false, while a reload after keys have arrived gives loading false and refreshing
    // true.
    const auto apply = [this](const AsyncValue<QList<ExternalVpnKey>> &value) {
        // Only a present value replaces the rows, so the keys of an earlier load stay listed while
        // an error or a reload is pending.
        if (const QList<ExternalVpnKey> *keys = value.valueOrNull()) {
            m_model->setKeys(*keys);
        }
        m_hasValue = value.hasValue();
        m_loading = value.isLoading() && !value.hasValue();
        m_refreshing = value.isLoading() && value.hasValue();
        m_error = value.error();
        emit keysStateChanged();
    };
    m_keysSubscription = providers->listen(externalKeysProvider, apply, true);
}

void KeysListViewModel::followConnection() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    // Reads the container again on each call instead of capturing it. It emits only when one of
    // the two flags really changed, so QML bindings are not re-evaluated on every notifier update.
    const auto apply = [this] {
        ProviderContainer *current = container();
        VpnNotifier *notifier = current ? current->notifier(vpnNotifierProvider) : nullptr;
        const bool connected = notifier && notifier->state().isConnected();
        // The published status, not the controller's busy flag: that one
        // drops after the last state change, with nothing to tell us. A
        // press while it is still set is ignored in connectWith().
        const bool running = notifier && notifier->state().isConnecting();
        if (connected != m_connected || running != m_vpnBusy) {
            m_connected = connected;
            m_vpnBusy = running;
            emit connectionChanged();
        }
    };
    m_vpnSubscription = providers->listenChanges(vpnNotifierProvider, apply);
    // Applied once by hand so the flags match the notifier's current state before its first change
    // arrives.
    apply();
}

void KeysListViewModel::addKey() {
    if (Router *current = router()) {
        current->push(QStringLiteral("/keys/add"));
    }
}

void KeysListViewModel::refresh() {
    if (ProviderContainer *providers = container()) {
        providers->invalidate(externalKeysProvider);
    }
}

void KeysListViewModel::connectKey(const QString &id) {
    const ExternalVpnKey *key = m_model->find(id);
    // An id no longer in the model, for example a row removed by a reload, or a running operation
    // drops the press.
    if (key == nullptr || busy()) {
        return;
    }
    connectWith(*key);
}

void KeysListViewModel::disconnect() {
    if (busy()) {
        return;
    }
    runDisconnect();
}

void KeysListViewModel::renameKey(const QString &id) {
    if (const ExternalVpnKey *key = m_model->find(id)) {
        renameDialog(*key);
    }
}

void KeysListViewModel::deleteKey(const QString &id) {
    if (const ExternalVpnKey *key = m_model->find(id)) {
        confirmDelete(*key);
    }
}

void KeysListViewModel::copyUri(const QString &id) {
    const ExternalVpnKey *key = m_model->find(id);
    ProviderContainer *providers = container();
    if (key == nullptr || providers == nullptr) {
        return;
    }
    // The raw link on purpose, not the redacted diagnostic copy: the user
    // copies a key to paste it into another client, which needs it whole.
    copyExactText(*providers->read(clipboardProvider), key->rawUri);
    showNeutral(QCoreApplication::translate("KeysListViewModel", "URI copied"));
}

// The key is taken by value because a reload replaces the model's list while the coroutine is
// suspended, and a pointer or reference into that list would dangle.
QCoro::Task<void> KeysListViewModel::connectWith(ExternalVpnKey key) {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        co_return;
    }
    // A QPointer, so that after the await a notifier destroyed meanwhile is seen as null instead
    // of being used.
    QPointer<VpnNotifier> notifier = providers->notifier(vpnNotifierProvider);
    // The controller ignores a connect while another connect or disconnect
    // runs; saying "Connecting" then would be untrue.
    if (!notifier || notifier->operationRunning() || notifier->state().isConnecting()) {
        co_return;
    }
    QPointer<KeysListViewModel> self(this);
    // m_connecting covers the time before the notifier publishes Connecting, so busy() turns the
    // card buttons off from the moment of the press.
    m_connecting = true;
    emit connectionChanged();
    std::exception_ptr failure;
    // Building the config and connecting both report failure by throwing. The exception is kept
    // and handled after the await, so the check on self comes first.
    try {
        const bool adBlocker = providers->read(settingsProvider).adBlocker;
        const QString config = QString::fromUtf8(buildSingBoxConfigForExternalKey(key, adBlocker));
        co_await notifier->connectWithRawConfig(config, key.id);
    } catch (...) {
        failure = std::current_exception();
    }
    // If the screen closed during the connect, nothing is touched: no flag, no snack bar, no
    // navigation.
    if (!self) {
        co_return;
    }
    m_connecting = false;
    emit connectionChanged();
    if (failure) {
        showFailure(QCoreApplication::translate("KeysListViewModel", "Could not connect: ") +
                    errorDisplayText(failure));
        co_return;
    }
    // A disconnect may have overtaken the attempt: report only a connection
    // that is up.
    if (!notifier || !notifier->state().isConnected()) {
        co_return;
    }
    showNeutral(
        QCoreApplication::translate("KeysListViewModel", "🔌 Connecting to %1…").arg(key.name),
        2000);
    if (Router *current = router()) {
        current->go(QStringLiteral("/home"));
    }
}

QCoro::Task<void> KeysListViewModel::runDisconnect() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        co_return;
    }
    QPointer<KeysListViewModel> self(this);
    VpnNotifier *notifier = providers->notifier(vpnNotifierProvider);
    std::exception_ptr failure;
    try {
        co_await notifier->disconnect();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure) {
        self->showFailure(
            QCoreApplication::translate("KeysListViewModel", "Could not disconnect: %1")
                .arg(errorDisplayText(failure)));
    }
}

// The key is taken by value for the same reason as in connectWith: the row can be replaced while
// the dialog is open.
QCoro::Task<void> KeysListViewModel::renameDialog(ExternalVpnKey key) {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        co_return;
    }
    QPointer<KeysListViewModel> self(this);
    std::shared_ptr<DialogService> dialogs = providers->read(dialogServiceProvider);
    DialogService::Request request;
    request.title = QCoreApplication::translate("KeysListViewModel", "Rename");
    request.acceptLabel = QCoreApplication::translate("KeysListViewModel", "Save");
    request.dismissLabel = QCoreApplication::translate("KeysListViewModel", "Cancel");
    request.fieldLabel = QCoreApplication::translate("KeysListViewModel", "Name");
    request.initialText = key.name;
    const DialogService::PromptAnswer answer = co_await dialogs->prompt(this, request);
    if (!self || answer.answer != DialogAnswer::Accepted) {
        co_return;
    }
    // Names that are blank after trimming, or unchanged, end here without a store write. For
    // example, "  Home " for a key named "Home" trims to "Home" and stops.
    const QString name = answer.text.trimmed();
    if (name.isEmpty() || name == key.name) {
        co_return;
    }
    // The container is read again because the application may have changed while the dialog was
    // open.
    providers = self->container();
    if (providers == nullptr) {
        co_return;
    }
    std::shared_ptr<KeyStorageService> storage = providers->read(keyStorageProvider);
    // The service lists the change at once and stores it in the background:
    // the list shows it now; a failed write is reported below and undone.
    QCoro::Task<void> change = storage->updateName(key.id, name);
    // Invalidated right after the write starts and before it is awaited, so the reload shows the
    // new name while the store runs in the background.
    providers->invalidate(externalKeysProvider);
    std::exception_ptr failure;
    try {
        co_await change;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // Reloads again once the write has ended. After a failure the list falls back to the stored
    // name; after a success it matches the store.
    if (ProviderContainer *current = self->container()) {
        current->invalidate(externalKeysProvider);
    }
    if (failure) {
        self->showFailure(QCoreApplication::translate("KeysListViewModel", "Could not save: ") +
                          errorDisplayText(failure));
    }
}

QCoro::Task<void> KeysListViewModel::confirmDelete(ExternalVpnKey key) {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        co_return;
    }
    QPointer<KeysListViewModel> self(this);
    std::shared_ptr<DialogService> dialogs = providers->read(dialogServiceProvider);
    DialogService::Request request;
    request.title = QCoreApplication::translate("KeysListViewModel", "Delete key?");
    request.text = QCoreApplication::translate(
                       "KeysListViewModel",
                       "Key “%1” will be removed from this device. This cannot be undone.")
                       .arg(key.name);
    request.acceptLabel = QCoreApplication::translate("KeysListViewModel", "Delete");
    request.dismissLabel = QCoreApplication::translate("KeysListViewModel", "Cancel");
    request.destructive = true;
    const DialogAnswer answer = co_await dialogs->confirm(this, request);
    if (!self || answer != DialogAnswer::Accepted) {
        co_return;
    }
    providers = self->container();
    if (providers == nullptr) {
        co_return;
    }
    std::shared_ptr<KeyStorageService> storage = providers->read(keyStorageProvider);
    // Taken before any await so the key can be forgotten at once; the QPointer guards against a
    // notifier destroyed meanwhile.
    QPointer<VpnNotifier> notifier = providers->notifier(vpnNotifierProvider);
    QCoro::Task<void> change = storage->remove(key.id);
    providers->invalidate(externalKeysProvider);
    // The list shows the key gone at once, while the save runs: from now
    // on it must not come back through "reconnect" either (a connection
    // that is up with it stays up). Should the save fail, the key returns
    // to the list and connects from its card.
    if (notifier) {
        notifier->forgetImportedKey(key.id);
    }
    std::exception_ptr failure;
    try {
        co_await change;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // A second reload after the write ends brings a key whose removal failed back into the list.
    if (ProviderContainer *current = self->container()) {
        current->invalidate(externalKeysProvider);
    }
    if (failure) {
        self->showFailure(QCoreApplication::translate("KeysListViewModel", "Could not delete: ") +
                          errorDisplayText(failure));
        co_return;
    }
    self->showNeutral(
        QCoreApplication::translate("KeysListViewModel", "Key “%1” deleted").arg(key.name));
}

}  // namespace corvane
