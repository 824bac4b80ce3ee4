#include "features/auth/screens/email_code_view_model.h"

#include <QPointer>

#include "core/container/provider_container.h"
#include "features/auth/providers/auth_notifier.h"
#include "features/auth/providers/auth_providers.h"
#include "features/auth/services/device_service.h"

namespace corvane {

EmailCodeViewModel::EmailCodeViewModel(QObject *parent) : CodeViewModel(parent) {}

void EmailCodeViewModel::setEmail(const QString &email) {
    if (email != m_email) {
        m_email = email;
        emit emailChanged();
    }
}

QString EmailCodeViewModel::explanation() const {
    return QStringLiteral("Мы отправили 6-значный код на\n") + m_email;
}

void EmailCodeViewModel::backToSignIn() {
    go(QStringLiteral("/auth/login"));
}

void EmailCodeViewModel::attached() {
    // Read in the background as the screen opens; a verification that comes
    // first reads it itself.
    if (!m_deviceId) {
        QCoro::connect(readDeviceId(), this, [] {});
    }
}

QCoro::Task<void> EmailCodeViewModel::readDeviceId() {
    QPointer<EmailCodeViewModel> self(this);
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        co_return;
    }
    std::shared_ptr<DeviceService> devices = providers->read(deviceServiceProvider);
    std::optional<QString> deviceId;
    try {
        deviceId = co_await devices->getDeviceId();
    } catch (...) {
        // No device id: the verification goes out without one.
    }
    if (self) {
        self->m_deviceId.emplace(deviceId);
    }
}

void EmailCodeViewModel::startVerification(const QString &code) {
    QCoro::connect(runVerify(m_email, code), this, [] {});
}

QCoro::Task<void> EmailCodeViewModel::runVerify(QString email, QString code) {
    QPointer<EmailCodeViewModel> self(this);
    QPointer<AuthNotifier> auth(notifier());
    ProviderContainer *providers = container();
    if (!auth || providers == nullptr) {
        co_return;
    }
    setVerifying(true);
    std::optional<QString> deviceId;
    if (m_deviceId) {
        deviceId = *m_deviceId;
    } else {
        // The read started with the screen has not answered yet: wait for
        // the id rather than send the code without it.
        std::shared_ptr<DeviceService> devices = providers->read(deviceServiceProvider);
        try {
            deviceId = co_await devices->getDeviceId();
        } catch (...) {
        }
        if (!self) {
            co_return;
        }
        if (!auth) {
            self->setVerifying(false);
            co_return;
        }
    }
    co_await auth->verifyEmailCode(email, code, deviceId);
    if (!self) {
        co_return;  // signed in: the router has left the sign-in routes already
    }
    self->setVerifying(false);
    if (!auth) {
        co_return;
    }
    const AuthStatus &status = auth->state();
    if (status.hasError()) {
        self->showFailure(status.errorText());
        self->rejectCode();
    } else if (!status.isLoading()) {
        self->go(QStringLiteral("/home"));
    }
}

}  // namespace corvane
