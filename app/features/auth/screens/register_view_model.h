#pragma once

#include <QCoro/QCoroTask>

#include "features/auth/screens/auth_view_model.h"

namespace corvane {

// The registration screen ("/auth/register").
//
// For the screen:
//   app                          set to App
//   name, email, password, confirmation   the fields' texts (editing a field
//                                clears its error)
//   passwordsHidden              one eye button hides both password fields;
//                                togglePasswordsHidden()
//   nameError, emailError, passwordError, confirmationError
//                                shown under the fields after "Create Account"
//   busy                         an operation runs: button disabled, progress
//   createAccount()              "Create Account"; on success the e-mail code
//                                screen replaces the sign-in pages
//   signIn()                     the back arrow and the "Sign In" link
// Failures go to the red snack bar.
class RegisterViewModel : public corvane::AuthViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(
        QString confirmation READ confirmation WRITE setConfirmation NOTIFY confirmationChanged)
    Q_PROPERTY(bool passwordsHidden READ passwordsHidden WRITE setPasswordsHidden NOTIFY
                   passwordsHiddenChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
    Q_PROPERTY(QString confirmationError READ confirmationError NOTIFY errorsChanged)

public:
    explicit RegisterViewModel(QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    QString confirmation() const { return m_confirmation; }
    void setConfirmation(const QString &confirmation);
    bool passwordsHidden() const { return m_passwordsHidden; }
    void setPasswordsHidden(bool hidden);
    QString nameError() const;
    QString emailError() const;
    QString passwordError() const;
    QString confirmationError() const;

    Q_INVOKABLE void togglePasswordsHidden() { setPasswordsHidden(!m_passwordsHidden); }
    Q_INVOKABLE void createAccount();
    Q_INVOKABLE void signIn();

signals:
    void nameChanged();
    void emailChanged();
    void passwordChanged();
    void confirmationChanged();
    void passwordsHiddenChanged();
    void errorsChanged();

private:
    bool validate();
    void setField(QString &field, const QString &value, const char *&error,
                  void (RegisterViewModel::*changed)());
    QCoro::Task<void> runRegister(QString email, QString password, QString name);

    QString m_name;
    QString m_email;
    QString m_password;
    QString m_confirmation;
    bool m_passwordsHidden = true;
    // Source texts of the shown errors (translated when read), or null.
    const char *m_nameError = nullptr;
    const char *m_emailError = nullptr;
    const char *m_passwordError = nullptr;
    const char *m_confirmationError = nullptr;
};

}  // namespace corvane
