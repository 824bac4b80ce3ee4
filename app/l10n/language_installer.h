#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "core/container/provider_container.h"

class QTranslator;

namespace corvane {

// Keeps the application's texts in the active language (activeLanguageProvider):
// installs the Russian translator (compiled from app_ru.ts) or none for
// English, installs the matching AppLocalizations table, and announces the
// change. QQmlApplicationEngine retranslates on its own; another engine owner
// calls retranslate() on languageChanged. Uninstalls everything when destroyed.
class LanguageInstaller : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(bool isRussian READ isRussian NOTIFY languageChanged)

public:
    explicit LanguageInstaller(ProviderContainer &container, QObject *parent = nullptr);
    ~LanguageInstaller() override;

    QString language() const { return m_language; }
    bool isRussian() const { return m_language == QLatin1String("ru"); }

signals:
    void languageChanged();

private:
    void install(const QString &language);

    std::unique_ptr<QTranslator> m_translator;
    Subscription m_subscription;
    QString m_language;
};

}  // namespace corvane
