/*
 * Backs the stealth-mode screen. setApp connects to the app, refreshes the feature rows on each
 * language change, and once per view model starts loadStatus; that reads the channel's status and
 * clears busy, which starts true. toggle starts runToggle for the opposite state. Switching on
 * first awaits a confirmation dialog; then either direction sets busy and calls the
 * StealthChannel. On success it stores the new state, and on failure it shows the error text in a
 * snack bar. Both coroutines keep QPointers to themselves and the container and check them after
 * each await, since either may be gone by then.
 */
#include "features/stealth/screens/stealth_mode_view_model.h"

#include <QColor>
#include <QCoreApplication>
#include <QVariantMap>

#include "app.h"
#include "core/container/provider_container.h"
#include "features/stealth/services/stealth_channel.h"
#include "shared/controls/dialog_service.h"
#include "shared/controls/snack_bar_service.h"

namespace corvane {
namespace {

// The digits belong to the native component; this text only shows them.
const QString kLaunchCode = QStringLiteral("*#*#7305#*#*");

// Must match the context given to QT_TRANSLATE_NOOP below; with a different context, translate()
// finds nothing and returns the source text.
constexpr const char *kContext = "StealthModeScreen";

// The question before switching on; the code sits on its own line, indented.
const char *const kConfirmTitle =
    QT_TRANSLATE_NOOP("StealthModeScreen", "⚠️ Enable Stealth Mode?");
// %1 is filled with kLaunchCode in runToggle, so the dialog shows the same code as launchCode().
const char *const kConfirmText = QT_TRANSLATE_NOOP("StealthModeScreen",
                                                   "The app icon will disappear from the menu.\n\n"
                                                   "To open the app, dial in the phone dialer:\n\n"
                                                   "      %1\n\n"
                                                   "Remember this code!");
// Marked with QT_TRANSLATE_NOOP but translated only when read, so each read uses the language
// active at that moment.
const char *const kEnable = QT_TRANSLATE_NOOP("StealthModeScreen", "Enable");
const char *const kCancel = QT_TRANSLATE_NOOP("StealthModeScreen", "Cancel");

QString translated(const char *source) {
    return QCoreApplication::translate(kContext, source);
}

// Every pointer refers to a static literal; title and text hold untranslated source strings that
// features() translates on each call.
struct FeatureRow {
    const char *picture;
    const char *icon;
    QRgb color;
    const char *title;
    const char *text;
};

// "Dial *#*#7305#*#* ..." names the launch code: kept in one text so that
// translators see the whole sentence.
const FeatureRow kFeatures[] = {
    {"assets/brand/feature-icons/ic_hide_app.png", "visibility_off", 0xFF6C63FF,
     QT_TRANSLATE_NOOP("StealthModeScreen", "Icon disappears"),
     QT_TRANSLATE_NOOP("StealthModeScreen", "Hidden from menu and recent apps")},
    {"assets/brand/feature-icons/ic_secret_code.png", "dialpad", 0xFF4A90E2,
     QT_TRANSLATE_NOOP("StealthModeScreen", "Secret code"),
     QT_TRANSLATE_NOOP("StealthModeScreen", "Dial *#*#7305#*#* in the phone app to launch")},
    {"assets/brand/feature-icons/ic_stealth_settings.png", "settings", 0xFF9B59B6,
     QT_TRANSLATE_NOOP("StealthModeScreen", "Hidden from settings"),
     QT_TRANSLATE_NOOP("StealthModeScreen", "Much harder to find in system settings")},
    {"assets/brand/feature-icons/ic_ghost_shield.png", "shield", 0xFF27AE60,
     QT_TRANSLATE_NOOP("StealthModeScreen", "Who it's for"),
     QT_TRANSLATE_NOOP("StealthModeScreen", "For countries where having a VPN can be dangerous")},
};

}  // namespace

StealthModeViewModel::StealthModeViewModel(QObject *parent) : QObject(parent) {}

StealthModeViewModel::~StealthModeViewModel() = default;

QObject *StealthModeViewModel::app() const {
    return m_app.data();
}

void StealthModeViewModel::setApp(QObject *app) {
    auto *typed = qobject_cast<CorvaneVpnApp *>(app);
    // Setting the same app again reconnects nothing and emits nothing.
    if (typed == m_app) {
        return;
    }
    if (m_app) {
        // Drops every connection from the old app to this object, so its language changes no
        // longer refresh the rows.
        disconnect(m_app, nullptr, this, nullptr);
    }
    m_app = typed;
    if (m_app) {
        // The rows are translated when read: a new language is a new list.
        connect(m_app, &CorvaneVpnApp::languageChanged, this,
                &StealthModeViewModel::featuresChanged);
    }
    emit appChanged();
    // Emitted on any app change because the new app's language decides the translated rows.
    emit featuresChanged();
    // m_statusAsked keeps the status request to one per view model. An app without a container
    // defers it to a later setApp, and until then busy stays true, which blocks toggle.
    if (m_app && m_app->container() != nullptr && !m_statusAsked) {
        m_statusAsked = true;
        // The task is started without being awaited; the empty callback means nothing runs when it
        // ends.
        QCoro::connect(loadStatus(), this, [] {});
    }
}

QString StealthModeViewModel::launchCode() {
    return kLaunchCode;
}

QVariantList StealthModeViewModel::features() const {
    QVariantList rows;
    for (const FeatureRow &row : kFeatures) {
        QVariantMap entry;
        entry.insert(QStringLiteral("picture"), QString::fromLatin1(row.picture));
        entry.insert(QStringLiteral("icon"), QString::fromLatin1(row.icon));
        entry.insert(QStringLiteral("color"), QColor::fromRgba(row.color));
        entry.insert(QStringLiteral("title"), translated(row.title));
        entry.insert(QStringLiteral("text"), translated(row.text));
        rows.append(entry);
    }
    return rows;
}

QCoro::Task<void> StealthModeViewModel::loadStatus() {
    QPointer<StealthModeViewModel> self(this);
    // m_app and its container are non-null here because setApp checked both before starting this
    // task.
    const std::shared_ptr<StealthChannel> channel =
        m_app->container()->read(stealthChannelProvider);
    std::optional<bool> answer;
    bool answered = false;
    try {
        answer = co_await channel->isEnabled();
        answered = true;
    } catch (...) {
        // The status is only a hint: without an answer the switch shows off
        // and switching still works (or says why it does not).
    }
    // The view model may have been destroyed while the channel answered; self is null then.
    if (!self) {
        co_return;
    }
    if (answered) {
        // An empty answer counts as off.
        self->setEnabled(answer.value_or(false));
    }
    // Busy is cleared even when the call failed, so the switch becomes usable either way.
    self->setBusy(false);
}

void StealthModeViewModel::toggle() {
    // A running call, an open dialog or a missing app or container makes the press a no-op, so two
    // switches never overlap.
    if (m_busy || m_asking || !m_app || m_app->container() == nullptr) {
        return;
    }
    // m_enabled changes only after the channel succeeds, so the target is always the opposite of
    // the last confirmed state.
    QCoro::connect(runToggle(!m_enabled), this, [] {});
}

QCoro::Task<void> StealthModeViewModel::runToggle(bool target) {
    QPointer<StealthModeViewModel> self(this);
    // Held as a QPointer because the container may be destroyed while the dialog is open; it is
    // checked after that await.
    QPointer<ProviderContainer> container(m_app->container());
    if (target) {
        // Once on, the launch code is the only way back in: the user says
        // they have noted it before anything changes.
        DialogService::Request request;
        request.title = translated(kConfirmTitle);
        request.text = translated(kConfirmText).arg(kLaunchCode);
        request.acceptLabel = translated(kEnable);
        request.dismissLabel = translated(kCancel);
        const std::shared_ptr<DialogService> dialogs = container->read(dialogServiceProvider);
        // Set before awaiting so that toggle ignores presses while the dialog is open.
        m_asking = true;
        const DialogAnswer answer = co_await dialogs->confirm(this, request);
        if (!self) {
            co_return;
        }
        self->m_asking = false;
        // Any answer other than Accepted leaves everything as it was; busy was not yet set, so
        // there is nothing to undo.
        if (answer != DialogAnswer::Accepted || !container) {
            co_return;
        }
    }
    // Switching off skips the dialog and comes straight here; busy is set only now, so the ring
    // shows only while the channel works.
    setBusy(true);
    const std::shared_ptr<StealthChannel> channel = container->read(stealthChannelProvider);
    // The failure is kept and handled only after the self check, so nothing touches a destroyed
    // view model.
    std::exception_ptr failure;
    try {
        if (target) {
            co_await channel->enable();
        } else {
            co_await channel->disable();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (!failure) {
        // The new state is taken from target instead of asking the channel again.
        self->setEnabled(target);
    } else if (container) {
        // errorDisplayText turns the exception into the text shown; if the container is gone, the
        // failure is not shown at all.
        container->read(snackBarServiceProvider)->failure(errorDisplayText(failure));
    }
    self->setBusy(false);
}

// Both setters emit only on a real change, so QML sees no updates that change nothing.
void StealthModeViewModel::setEnabled(bool enabled) {
    if (enabled != m_enabled) {
        m_enabled = enabled;
        emit enabledChanged();
    }
}

void StealthModeViewModel::setBusy(bool busy) {
    if (busy != m_busy) {
        m_busy = busy;
        emit busyChanged();
    }
}

}  // namespace corvane
