#pragma once

#include <QCoro/QCoroTask>
#include <optional>

#include "features/auth/screens/code_view_model.h"

namespace corvane {

// The e-mail code screen ("/auth/email-code?email=..."), reached after a
// registration; its texts exist in Russian only.
//
// For the screen:
//   app                 set to App
//   email               the route's "email" argument
//   explanation         the sentence naming the address
//   code, canVerify, verify(), codeRejected()   see CodeViewModel
//   busy                a verification runs: the button shows progress
//   backToSignIn()      leaves for the login screen (the screen has no back
//                       arrow, so this is its way out)
// A refused code shows the failure in the red snack bar; a good one signs in
// and goes to "/home".
class EmailCodeViewModel : public corvane::CodeViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString explanation READ explanation NOTIFY emailChanged)

public:
    explicit EmailCodeViewModel(QObject *parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString explanation() const;

    Q_INVOKABLE void backToSignIn();

signals:
    void emailChanged();

protected:
    void attached() override;
    void startVerification(const QString &code) override;

private:
    QCoro::Task<void> readDeviceId();
    QCoro::Task<void> runVerify(QString email, QString code);

    QString m_email;
    // The device id once read (inner none: the machine has none).
    std::optional<std::optional<QString>> m_deviceId;
};

}  // namespace corvane
