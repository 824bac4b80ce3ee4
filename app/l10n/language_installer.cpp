/*
 * Keeps the application's installed translators in step with activeLanguageProvider. Each new
 * language removes the previous translators, loads Qt's and the application's Russian catalogues
 * when the code is "ru", selects the matching text table and emits languageChanged. The listener
 * fires at once, so the first language is installed before the constructor returns.
 */
#include "l10n/language_installer.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/logging/log.h"
#include "core/providers/locale_provider.h"

namespace corvane {

LanguageInstaller::LanguageInstaller(ProviderContainer &container, QObject *parent)
    : QObject(parent) {
    m_subscription = container.listen(
        activeLanguageProvider, [this](const QString &language) { install(language); },
        /*fireImmediately=*/true);
}

LanguageInstaller::~LanguageInstaller() {
    // The subscription is cancelled first so no install can run during teardown; the translators
    // still held are then removed from the application before the members free them.
    m_subscription.cancel();
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
    }
    if (m_qtTranslator) {
        QCoreApplication::removeTranslator(m_qtTranslator.get());
    }
}

void LanguageInstaller::install(const QString &language) {
    // A repeated language does nothing and emits no signal.
    if (language == m_language) {
        return;
    }
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    if (m_qtTranslator) {
        QCoreApplication::removeTranslator(m_qtTranslator.get());
        m_qtTranslator.reset();
    }
    // Every other code, English or unknown, uses the source texts and the English table.
    if (language == QLatin1String("ru")) {
        // Qt's own texts (standard buttons, text field menus) from the
        // system's Qt translations; without them those stay English.
        auto qtTranslator = std::make_unique<QTranslator>();
        // A missing Qt catalogue is skipped without a warning; the translator is kept only when it
        // loaded.
        if (qtTranslator->load(QStringLiteral("qt_ru"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qtTranslator.get());
            m_qtTranslator = std::move(qtTranslator);
        }
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral(":/i18n/app_ru.qm"))) {
            QCoreApplication::installTranslator(translator.get());
            m_translator = std::move(translator);
        } else {
            logWarning(lcShell(),
                       QStringLiteral("The Russian texts are missing from the application"));
        }
        m_table = &AppLocalizationsRu::instance();
    } else {
        m_table = &AppLocalizationsEn::instance();
    }
    // Recorded even when a load failed, so the same language is not tried again.
    m_language = language;
    emit languageChanged();
}

}  // namespace corvane
