#pragma once

#include <QCoro/QCoroTask>

#include "features/auth/screens/auth_view_model.h"

namespace corvane {

// The login screen ("/auth/login"): e-mail and password on one tab, the
// Telegram user name on the other.
//
// For the screen:
//   app                          set to App
//   tab                          0 e-mail, 1 Telegram (starts at 0)
//   email, password, telegramUsername   the fields' texts (editing a field
//                                clears its error)
//   passwordHidden               the eye button; togglePasswordHidden()
//   emailError, passwordError    shown under the fields after "Sign In"
//   busy                         a sign-in operation runs: buttons disabled
//                                and showing progress
//   signIn()                     "Sign In"
//   sendTelegramCode()           "Send Code via Telegram"
//   forgotPassword(), signUp()   the two links
// Failures go to the red snack bar; a successful sign-in needs nothing here
// (the router leaves the sign-in routes by itself).
class LoginViewModel : public corvane::AuthViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString telegramUsername READ telegramUsername WRITE setTelegramUsername NOTIFY
                   telegramUsernameChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden WRITE setPasswordHidden NOTIFY
                   passwordHiddenChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)

public:
    enum Tab { EmailTab = 0, TelegramTab = 1 };
    Q_ENUM(Tab)

    explicit LoginViewModel(QObject *parent = nullptr);

    int tab() const { return m_tab; }
    void setTab(int tab);
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    QString telegramUsername() const { return m_telegramUsername; }
    void setTelegramUsername(const QString &username);
    bool passwordHidden() const { return m_passwordHidden; }
    void setPasswordHidden(bool hidden);
    QString emailError() const;
    QString passwordError() const;

    Q_INVOKABLE void togglePasswordHidden() { setPasswordHidden(!m_passwordHidden); }
    Q_INVOKABLE void signIn();
    Q_INVOKABLE void sendTelegramCode();
    Q_INVOKABLE void forgotPassword();
    Q_INVOKABLE void signUp();

signals:
    void tabChanged();
    void emailChanged();
    void passwordChanged();
    void telegramUsernameChanged();
    void passwordHiddenChanged();
    void errorsChanged();

private:
    bool validate();
    QCoro::Task<void> runSignIn(QString email, QString password);
    QCoro::Task<void> runSendTelegramCode(QString username);

    int m_tab = EmailTab;
    QString m_email;
    QString m_password;
    QString m_telegramUsername;
    bool m_passwordHidden = true;
    // Source texts of the shown errors (translated when read), or null.
    const char *m_emailError = nullptr;
    const char *m_passwordError = nullptr;
};

// A Telegram user name as it is shown and sent: surrounding white space
// removed and one leading "@" dropped (people often type it).
QString normalizedTelegramUsername(const QString &typed);

}  // namespace corvane
