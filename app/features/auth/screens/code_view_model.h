#pragma once

#include "features/auth/screens/auth_view_model.h"

namespace corvane {

// The part the two code screens share: the six-box code row writes `code`;
// the moment it holds exactly six characters verification starts by itself,
// and the button calls verify(). A running operation (busy) refuses both, so
// the sixth digit and a press of the button never verify twice. After a
// refused code `code` is emptied and codeRejected() asks the screen to empty
// its boxes and focus the first one.
class CodeViewModel : public corvane::AuthViewModel {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    // The verify button: not busy and six characters entered.
    Q_PROPERTY(bool canVerify READ canVerify NOTIFY canVerifyChanged)

public:
    static constexpr int kCodeLength = 6;

    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool canVerify() const;
    // A sign-in operation runs, or this screen's verification does (it may
    // have work before and after the operation).
    bool busy() const override;

    Q_INVOKABLE void verify();

signals:
    void codeChanged();
    void canVerifyChanged();
    void codeRejected();

protected:
    explicit CodeViewModel(QObject *parent = nullptr);

    // Starts the screen's verification of a code of at least six
    // characters; called only while nothing runs.
    virtual void startVerification(const QString &code) = 0;
    // Empties the code and tells the screen.
    void rejectCode();
    // Set for the whole of a verification.
    void setVerifying(bool verifying);

private:
    QString m_code;
    bool m_verifying = false;
};

}  // namespace corvane
