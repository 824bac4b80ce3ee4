/*
 * Drives the onboarding screen. pages builds four page maps from a static table and translates
 * their titles and texts on every read. setApp ties that list to the application's language
 * signal. finish starts runFinish, which writes the completion flag to secure storage, invalidates
 * onboardingDoneProvider, routes to sign-in and emits finished. finishing and errorText report the
 * run to QML, and both setters emit only on a real change.
 */
#include "features/onboarding/screens/onboarding_view_model.h"

#include <QColor>
#include <QCoreApplication>
#include <QVariantMap>

#include "app.h"
#include "core/constants/storage.h"
#include "core/container/provider_container.h"
#include "core/errors/errors.h"
#include "core/providers/onboarding_provider.h"
#include "core/router/router.h"
#include "core/storage/secure_store.h"

namespace corvane {
namespace {

// Titles and texts are English source texts of the screen's context; the
// Russian ones come from the installed translator.
struct OnboardingPage {
    const char *icon;
    // ARGB values, alpha in the top byte, which QColor::fromRgba turns into the two ends of the
    // page's gradient.
    quint32 startColor;
    quint32 endColor;
    const char *title;
    const char *text;
};

// Four entries, matching the 4 that pageCount returns; pages walks them in this order.
const OnboardingPage kPages[] = {
    {"shield", 0xFF4F8EF7, 0xFF8B5CF6,
     QT_TRANSLATE_NOOP("OnboardingScreen", "Your VPN,\nYour Rules"),
     QT_TRANSLATE_NOOP("OnboardingScreen",
                       "Corvane VPN is self-hosted — your data never touches third-party servers. "
                       "Zero logs. Full privacy.")},
    {"language", 0xFF22C55E, 0xFF4F8EF7,
     QT_TRANSLATE_NOOP("OnboardingScreen", "Global Servers,\nFast Speed"),
     QT_TRANSLATE_NOOP("OnboardingScreen",
                       "Connect to servers in 10+ countries. Auto-select the fastest one or pick "
                       "your preferred region.")},
    {"block", 0xFFF59E0B, 0xFFEF4444, QT_TRANSLATE_NOOP("OnboardingScreen", "Clean Mode"),
     QT_TRANSLATE_NOOP("OnboardingScreen",
                       "Saves your filtering preference for ads and trackers.")},
    {"lock", 0xFF8B5CF6, 0xFFEC4899, QT_TRANSLATE_NOOP("OnboardingScreen", "Route Guard\nSaved"),
     QT_TRANSLATE_NOOP("OnboardingScreen",
                       "Keeps your route setting saved and ready for safer VPN sessions.")},
};

}  // namespace

OnboardingViewModel::OnboardingViewModel(QObject *parent) : QObject(parent) {}

QObject *OnboardingViewModel::app() const {
    return m_app.data();
}

void OnboardingViewModel::setApp(QObject *app) {
    auto *typed = qobject_cast<CorvaneVpnApp *>(app);
    // Setting the same app again changes nothing. A non-app object while none is set also changes
    // nothing, because qobject_cast gives null for it.
    if (typed == m_app) {
        return;
    }
    if (m_app) {
        // Drops every connection from the old app to this object, so its language changes stop
        // reaching this screen.
        disconnect(m_app, nullptr, this, nullptr);
    }
    m_app = typed;
    // The pages are translated when read: a new language is a new list.
    if (m_app) {
        connect(m_app, &CorvaneVpnApp::languageChanged, this, &OnboardingViewModel::pagesChanged);
    }
    emit appChanged();
    // pagesChanged follows so QML reads the list again together with the new app.
    emit pagesChanged();
}

QVariantList OnboardingViewModel::pages() const {
    QVariantList result;
    for (const OnboardingPage &page : kPages) {
        QVariantMap entry;
        entry.insert(QStringLiteral("icon"), QString::fromLatin1(page.icon));
        entry.insert(QStringLiteral("startColor"), QColor::fromRgba(page.startColor));
        entry.insert(QStringLiteral("endColor"), QColor::fromRgba(page.endColor));
        entry.insert(QStringLiteral("title"),
                     QCoreApplication::translate("OnboardingScreen", page.title));
        entry.insert(QStringLiteral("text"),
                     QCoreApplication::translate("OnboardingScreen", page.text));
        result.append(entry);
    }
    return result;
}

void OnboardingViewModel::finish() {
    if (m_finishing) {
        return;  // one finish at a time
    }
    // A QCoro task runs at once up to its first suspension, and runFinish sets finishing before
    // that point. A second tap in the same turn therefore already sees it.
    QCoro::connect(runFinish(), this, [] {});
}

QCoro::Task<void> OnboardingViewModel::runFinish() {
    QPointer<OnboardingViewModel> self(this);
    // The screen and the app are both guarded, since either may be destroyed while the write is
    // awaited.
    QPointer<CorvaneVpnApp> app = m_app;
    if (!app || app->container() == nullptr) {
        // Without an app or a container there is nothing to write through; the error is shown and
        // finishing stays false.
        setErrorText(QStringLiteral("Bad state: the onboarding screen is not attached"));
        co_return;
    }
    QPointer<ProviderContainer> container(app->container());
    setFinishing(true);
    setErrorText(QString());
    try {
        std::shared_ptr<SecureStore> store = container->read(secureStorageProvider);
        // Named values: see core/async/coroutine_traps.h.
        const QString key(StorageKeys::onboardingDone);
        const QString value = QStringLiteral("true");
        co_await store->write(key, value);
    } catch (const std::exception &error) {
        if (self) {
            self->setFinishing(false);
            // After a failed write, finishing goes back to false so the user can tap again, and
            // the flag stays unwritten.
            self->setErrorText(errorDisplayText(error));
        }
        co_return;
    }
    if (container) {
        // Invalidated even when the screen is gone, so everything following the onboarding value
        // reads the new flag.
        container->invalidate(onboardingDoneProvider);
    }
    if (!self) {
        co_return;  // the screen is gone; the router takes it from here
    }
    // From here the object is known to be alive, so its own members are used directly.
    setFinishing(false);
    if (app && app->router() != nullptr) {
        app->router()->go(QStringLiteral("/auth/login"));
    }
    // finished is emitted after the navigation request, and only on success.
    emit finished();
}

void OnboardingViewModel::setFinishing(bool finishing) {
    if (m_finishing != finishing) {
        m_finishing = finishing;
        emit finishingChanged();
    }
}

void OnboardingViewModel::setErrorText(const QString &text) {
    if (m_errorText != text) {
        m_errorText = text;
        emit errorTextChanged();
    }
}

}  // namespace corvane
