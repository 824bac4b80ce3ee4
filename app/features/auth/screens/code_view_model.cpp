/*
 * Keeps the typed code and decides when it may be verified: canVerify joins busy with the length,
 * and setCode starts verification on reaching exactly six characters.
 */
#include "features/auth/screens/code_view_model.h"

namespace corvane {

CodeViewModel::CodeViewModel(QObject *parent) : AuthViewModel(parent) {
    // canVerify depends on busy, so every busy change also re-notifies the button.
    connect(this, &AuthViewModel::busyChanged, this, &CodeViewModel::canVerifyChanged);
}

void CodeViewModel::setCode(const QString &code) {
    if (code == m_code) {
        return;
    }
    const bool couldVerify = canVerify();
    m_code = code;
    emit codeChanged();
    if (couldVerify != canVerify()) {
        emit canVerifyChanged();
    }
    // Only an exact length triggers: a pasted seven-character code waits for the button, which
    // accepts six or more.
    if (m_code.size() == kCodeLength) {
        verify();
    }
}

bool CodeViewModel::busy() const {
    return m_verifying || AuthViewModel::busy();
}

void CodeViewModel::setVerifying(bool verifying) {
    if (verifying != m_verifying) {
        m_verifying = verifying;
        emit busyChanged();
    }
}

bool CodeViewModel::canVerify() const {
    return !busy() && m_code.size() >= kCodeLength;
}

void CodeViewModel::verify() {
    if (busy() || m_code.size() < kCodeLength || container() == nullptr) {
        return;
    }
    startVerification(m_code);
}

void CodeViewModel::rejectCode() {
    setCode(QString());
    emit codeRejected();
}

}  // namespace corvane
