#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "core/container/provider_container.h"
#include "l10n/app_localizations.h"

class QTranslator;

namespace corvane {

// Keeps the application's texts in the active language (activeLanguageProvider):
// installs the Russian translator (compiled from app_ru.ts, with Qt's own
// Russian texts of its dialogs and controls when the system has them) or none
// for English, keeps the matching AppLocalizations table, and announces the
// change once the translator is in place, so that whoever retranslates on
// languageChanged (CorvaneVpnApp::install wires the QML engine) reads the new
// texts. Removes its translator when destroyed.
class LanguageInstaller : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(bool isRussian READ isRussian NOTIFY languageChanged)

public:
    explicit LanguageInstaller(ProviderContainer &container, QObject *parent = nullptr);
    ~LanguageInstaller() override;

    QString language() const { return m_language; }
    // The table of the installed texts (English until a language is known).
    const AppLocalizations &table() const { return *m_table; }
    bool isRussian() const { return m_table->isRussian(); }

signals:
    void languageChanged();

private:
    void install(const QString &language);

    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<QTranslator> m_qtTranslator;
    Subscription m_subscription;
    QString m_language;
    const AppLocalizations *m_table = &AppLocalizationsEn::instance();
};

}  // namespace corvane
