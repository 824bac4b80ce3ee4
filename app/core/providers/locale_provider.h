#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/container/provider_container.h"

namespace corvane {

class SecureStore;

// The language the user picked: absent, "en" or "ru". It starts absent and
// takes the stored choice once the initial load (started on creation, not
// awaited) is done; a stored code other than "en" / "ru", or a failing
// store, leaves it absent.
class LocaleNotifier : public Notifier<std::optional<QString>> {
    Q_OBJECT

public:
    // For "en" or "ru": writes the code under "app_language", then changes
    // the state (a failed write is thrown and changes nothing). Any other
    // code is ignored: nothing is written, the state stays.
    QCoro::Task<void> setLocale(QString code);

protected:
    std::optional<QString> build() override;

private:
    QCoro::Task<void> load();

    std::shared_ptr<SecureStore> m_store;
    bool m_loading = false;
    bool m_changedWhileLoading = false;
};

extern const NotifierProvider<LocaleNotifier> localeProvider;

// The operating system's preferred languages, most preferred first
// (QLocale::system().uiLanguages(); tests override it).
extern const Provider<QStringList> systemLanguagesProvider;

// The language the application shows: the picked one, else the first
// supported of the system's preferred languages, else "en".
extern const Provider<QString> activeLanguageProvider;

// "en" or "ru" for those codes (also "ru-RU", "en_GB"); nothing otherwise.
std::optional<QString> supportedLanguageCode(const QString &localeName);
QString resolveLanguage(const std::optional<QString> &picked, const QStringList &systemLanguages);

}  // namespace corvane
