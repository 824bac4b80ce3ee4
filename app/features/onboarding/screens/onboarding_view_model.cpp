#include "features/onboarding/screens/onboarding_view_model.h"

#include <QColor>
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

struct OnboardingPage {
    const char *icon;
    quint32 startColor;
    quint32 endColor;
    const char *titleEn;
    const char *titleRu;
    const char *textEn;
    const char *textRu;
};

const OnboardingPage kPages[] = {
    {"shield", 0xFF4F8EF7, 0xFF8B5CF6, "Your VPN,\nYour Rules", "Твой VPN,\nТвои правила",
     "Corvane VPN is self-hosted — your data never touches third-party servers. Zero logs. Full "
     "privacy.",
     "Corvane VPN — собственная инфраструктура. Твои данные не уходят на сторонние сервера. "
     "Никаких логов. Полная приватность."},
    {"language", 0xFF22C55E, 0xFF4F8EF7, "Global Servers,\nFast Speed",
     "Глобальные серверы,\nВысокая скорость",
     "Connect to servers in 10+ countries. Auto-select the fastest one or pick your preferred "
     "region.",
     "Подключайся к серверам в 10+ странах. Авто-выбор самого быстрого или твой регион вручную."},
    {"block", 0xFFF59E0B, 0xFFEF4444, "Clean Mode", "Чистый режим",
     "Saves your filtering preference for ads and trackers.",
     "Сохраняет твои настройки фильтрации рекламы и трекеров."},
    {"lock", 0xFF8B5CF6, 0xFFEC4899, "Route Guard\nSaved", "Защита маршрута\nсохранена",
     "Keeps your route setting saved and ready for safer VPN sessions.",
     "Сохраняет настройку маршрута и готовит более безопасные VPN-сессии."},
};

}  // namespace

OnboardingViewModel::OnboardingViewModel(QObject *parent) : QObject(parent) {}

QObject *OnboardingViewModel::app() const {
    return m_app.data();
}

void OnboardingViewModel::setApp(QObject *app) {
    auto *typed = qobject_cast<CorvaneVpnApp *>(app);
    if (typed == m_app) {
        return;
    }
    if (m_app) {
        disconnect(m_app, nullptr, this, nullptr);
    }
    m_app = typed;
    if (m_app) {
        connect(m_app, &CorvaneVpnApp::languageChanged, this, &OnboardingViewModel::pagesChanged);
    }
    emit appChanged();
    emit pagesChanged();
}

QVariantList OnboardingViewModel::pages() const {
    const bool russian = m_app && m_app->isRussian();
    QVariantList result;
    for (const OnboardingPage &page : kPages) {
        QVariantMap entry;
        entry.insert(QStringLiteral("icon"), QString::fromLatin1(page.icon));
        entry.insert(QStringLiteral("startColor"), QColor::fromRgba(page.startColor));
        entry.insert(QStringLiteral("endColor"), QColor::fromRgba(page.endColor));
        entry.insert(QStringLiteral("title"),
                     QString::fromUtf8(russian ? page.titleRu : page.titleEn));
        entry.insert(QStringLiteral("text"),
                     QString::fromUtf8(russian ? page.textRu : page.textEn));
        result.append(entry);
    }
    return result;
}

void OnboardingViewModel::finish() {
    if (m_finishing) {
        return;  // one finish at a time
    }
    QCoro::connect(runFinish(), this, [] {});
}

QCoro::Task<void> OnboardingViewModel::runFinish() {
    QPointer<OnboardingViewModel> self(this);
    QPointer<CorvaneVpnApp> app = m_app;
    if (!app || app->container() == nullptr) {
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
            self->setErrorText(errorDisplayText(error));
        }
        co_return;
    }
    if (container) {
        container->invalidate(onboardingDoneProvider);
    }
    if (!self) {
        co_return;  // the screen is gone; the router takes it from here
    }
    setFinishing(false);
    if (app && app->router() != nullptr) {
        app->router()->go(QStringLiteral("/auth/login"));
    }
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
