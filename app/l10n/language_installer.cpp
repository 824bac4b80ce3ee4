#include "l10n/language_installer.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTranslator>

#include "core/providers/locale_provider.h"
#include "l10n/app_localizations.h"

namespace corvane {

namespace {
Q_LOGGING_CATEGORY(lcLanguage, "corvane.language")
}

LanguageInstaller::LanguageInstaller(ProviderContainer &container, QObject *parent)
    : QObject(parent) {
    m_subscription = container.listen(
        activeLanguageProvider, [this](const QString &language) { install(language); },
        /*fireImmediately=*/true);
}

LanguageInstaller::~LanguageInstaller() {
    m_subscription.cancel();
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
    }
    AppLocalizations::install(nullptr);
}

void LanguageInstaller::install(const QString &language) {
    if (language == m_language) {
        return;
    }
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    if (language == QLatin1String("ru")) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral(":/i18n/app_ru.qm"))) {
            QCoreApplication::installTranslator(translator.get());
            m_translator = std::move(translator);
        } else {
            qCWarning(lcLanguage) << "The Russian texts are missing from the application";
        }
        AppLocalizations::install(&AppLocalizationsRu::instance());
    } else {
        AppLocalizations::install(&AppLocalizationsEn::instance());
    }
    m_language = language;
    emit languageChanged();
}

}  // namespace corvane
