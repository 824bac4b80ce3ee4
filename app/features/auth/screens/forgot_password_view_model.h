#pragma once

#include <QCoro/QCoroTask>

#include "features/auth/screens/auth_view_model.h"

namespace corvane {

// The two-step password reset screen ("/auth/forgot-password"); its texts
// exist in Russian only. It talks to the sign-in service directly and keeps
// its own busy flag.
//
// For the screen:
//   app                 set to App
//   step                0 (e-mail) or 1 (code and new password)
//   title, explanation  for the current step
//   email, code, newPassword, repeatPassword   the fields' texts (editing a
//                       field clears its error)
//   passwordsHidden     one eye button for both password fields;
//                       togglePasswordsHidden()
//   emailError, codeError, newPasswordError, repeatPasswordError
//   busy                a request runs: every field and button disabled
//   requestCode()       "Отправить код" and, in step 1, "Отправить код ещё
//                       раз" (which checks only the e-mail: the user may not
//                       have a code yet)
//   changePassword()    "Сменить пароль"; on success back to the login screen
//   back()              the back arrow: step 1 returns to step 0 (the typed
//                       texts stay) unless busy; otherwise the screen closes
class ForgotPasswordViewModel : public corvane::AuthViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString title READ title NOTIFY stepChanged)
    Q_PROPERTY(QString explanation READ explanation NOTIFY explanationChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY newPasswordChanged)
    Q_PROPERTY(QString repeatPassword READ repeatPassword WRITE setRepeatPassword NOTIFY
                   repeatPasswordChanged)
    Q_PROPERTY(bool passwordsHidden READ passwordsHidden WRITE setPasswordsHidden NOTIFY
                   passwordsHiddenChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY errorsChanged)
    Q_PROPERTY(QString codeError READ codeError NOTIFY errorsChanged)
    Q_PROPERTY(QString newPasswordError READ newPasswordError NOTIFY errorsChanged)
    Q_PROPERTY(QString repeatPasswordError READ repeatPasswordError NOTIFY errorsChanged)

public:
    enum Step { EmailStep = 0, CodeStep = 1 };
    Q_ENUM(Step)

    explicit ForgotPasswordViewModel(QObject *parent = nullptr);

    bool busy() const override { return m_busy; }
    int step() const { return m_step; }
    QString title() const;
    QString explanation() const;
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString code() const { return m_code; }
    void setCode(const QString &code);
    QString newPassword() const { return m_newPassword; }
    void setNewPassword(const QString &password);
    QString repeatPassword() const { return m_repeatPassword; }
    void setRepeatPassword(const QString &password);
    bool passwordsHidden() const { return m_passwordsHidden; }
    void setPasswordsHidden(bool hidden);
    QString emailError() const { return m_emailError; }
    QString codeError() const { return m_codeError; }
    QString newPasswordError() const { return m_newPasswordError; }
    QString repeatPasswordError() const { return m_repeatPasswordError; }

    Q_INVOKABLE void togglePasswordsHidden() { setPasswordsHidden(!m_passwordsHidden); }
    Q_INVOKABLE void requestCode();
    Q_INVOKABLE void changePassword();
    Q_INVOKABLE void back();

signals:
    void stepChanged();
    void explanationChanged();
    void emailChanged();
    void codeChanged();
    void newPasswordChanged();
    void repeatPasswordChanged();
    void passwordsHiddenChanged();
    void errorsChanged();

private:
    void setField(QString &field, const QString &value, QString &error,
                  void (ForgotPasswordViewModel::*changed)());
    bool validateEmail();
    bool validateNewPassword();
    void setBusy(bool busy);
    void setStep(Step step);
    QCoro::Task<void> runRequestCode(QString email);
    QCoro::Task<void> runChangePassword(QString code, QString email, QString newPassword);
    // The snack bar text for a failure of either request.
    static QString failureText(const std::exception_ptr &failure);

    Step m_step = EmailStep;
    bool m_busy = false;
    bool m_passwordsHidden = true;
    QString m_email;
    QString m_code;
    QString m_newPassword;
    QString m_repeatPassword;
    QString m_emailError;
    QString m_codeError;
    QString m_newPasswordError;
    QString m_repeatPasswordError;
};

}  // namespace corvane
