/*
 * Drives the two-step password reset: requestCode() validates the address and asks the service for
 * a code, moving to the code step on success; changePassword() validates code and passwords,
 * resets, and returns to the login screen. Both run as coroutines guarded by m_busy and a QPointer
 * to this object, so a second press while a request runs is ignored and a closed screen is not
 * touched afterwards. Setters clear their own field's error as the user types, while validation
 * sets every checked error at once.
 */
#include "features/auth/screens/forgot_password_view_model.h"

#include <QPointer>

#include "core/container/provider_container.h"
#include "features/auth/models/auth_exception.h"
#include "features/auth/providers/auth_providers.h"
#include "features/auth/services/auth_service.h"

namespace corvane {
namespace {

// This screen's texts are the same in every language.
const QString kEnterValidEmail = QStringLiteral("Введи корректный email");
// A message text, not a number; the digit count is kCodeDigits.
const QString kCodeLength = QStringLiteral("Код состоит из 6 цифр");
const QString kMinCharacters = QStringLiteral("Минимум 6 символов");
const QString kNoMatch = QStringLiteral("Пароли не совпадают");
const QString kCodeSent = QStringLiteral("Если email зарегистрирован — код отправлен на почту");
const QString kPasswordChanged = QStringLiteral("Пароль изменён. Войди с новым паролем.");
const QString kNetworkError = QStringLiteral("Сетевая ошибка. Попробуй ещё раз.");

constexpr int kCodeDigits = 6;
constexpr int kMinPasswordLength = 6;

// Sets error to text (or clears it) and says whether the field passed.
bool check(bool passes, QString &error, const QString &text) {
    // An empty string is what marks a field as passing.
    error = passes ? QString() : text;
    return passes;
}

}  // namespace

ForgotPasswordViewModel::ForgotPasswordViewModel(QObject *parent) : AuthViewModel(parent) {}

QString ForgotPasswordViewModel::title() const {
    return m_step == EmailStep ? QStringLiteral("Забыл пароль?") : QStringLiteral("Проверь почту");
}

QString ForgotPasswordViewModel::explanation() const {
    if (m_step == EmailStep) {
        return QStringLiteral("Введи email — на него придёт 6-значный код для сброса пароля.");
    }
    return QStringLiteral("Мы отправили код на ") + m_email.trimmed() +
           QStringLiteral(". Введи его и придумай новый пароль.");
}

void ForgotPasswordViewModel::setField(QString &field, const QString &value, QString &error,
                                       void (ForgotPasswordViewModel::*changed)()) {
    // Unchanged text emits nothing and leaves the shown error in place.
    if (value == field) {
        return;
    }
    field = value;
    emit(this->*changed)();
    // Only the edited field's error is cleared, but errorsChanged is shared by all four error
    // properties.
    if (!error.isEmpty()) {
        error.clear();
        emit errorsChanged();
    }
}

void ForgotPasswordViewModel::setEmail(const QString &email) {
    setField(m_email, email, m_emailError, &ForgotPasswordViewModel::emailChanged);
    // Emitted on every call, even for an unchanged address, because the code step's sentence
    // quotes the trimmed address.
    emit explanationChanged();
}

void ForgotPasswordViewModel::setCode(const QString &code) {
    setField(m_code, code, m_codeError, &ForgotPasswordViewModel::codeChanged);
}

void ForgotPasswordViewModel::setNewPassword(const QString &password) {
    setField(m_newPassword, password, m_newPasswordError,
             &ForgotPasswordViewModel::newPasswordChanged);
}

void ForgotPasswordViewModel::setRepeatPassword(const QString &password) {
    setField(m_repeatPassword, password, m_repeatPasswordError,
             &ForgotPasswordViewModel::repeatPasswordChanged);
}

void ForgotPasswordViewModel::setPasswordsHidden(bool hidden) {
    if (hidden != m_passwordsHidden) {
        m_passwordsHidden = hidden;
        emit passwordsHiddenChanged();
    }
}

void ForgotPasswordViewModel::setBusy(bool busy) {
    if (busy != m_busy) {
        m_busy = busy;
        emit busyChanged();
    }
}

void ForgotPasswordViewModel::setStep(Step step) {
    if (step != m_step) {
        m_step = step;
        emit stepChanged();
        emit explanationChanged();
    }
}

bool ForgotPasswordViewModel::validateEmail() {
    // Only an '@' is required: "a@" passes, "user.mail" fails.
    const bool valid = check(m_email.contains(QLatin1Char('@')), m_emailError, kEnterValidEmail);
    emit errorsChanged();
    return valid;
}

bool ForgotPasswordViewModel::validateNewPassword() {
    // &= keeps evaluating every check instead of stopping at the first failure, so all three
    // errors appear in one pass.
    bool valid = check(m_code.size() == kCodeDigits, m_codeError, kCodeLength);
    valid &= check(m_newPassword.size() >= kMinPasswordLength, m_newPasswordError, kMinCharacters);
    valid &= check(m_repeatPassword == m_newPassword, m_repeatPasswordError, kNoMatch);
    emit errorsChanged();
    return valid;
}

// Rethrowing is how the stored exception's type is reached: an AuthException supplies its own
// message, anything else gets the generic network text.
QString ForgotPasswordViewModel::failureText(const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const AuthException &error) {
        return error.message();
    } catch (...) {
    }
    return kNetworkError;
}

void ForgotPasswordViewModel::requestCode() {
    // Also the "send the code again" link of the second step: a user who
    // lost the first code has no code to type, so only the address counts.
    if (m_busy || container() == nullptr || !validateEmail()) {
        return;
    }
    // The request gets the trimmed address.
    QCoro::connect(runRequestCode(m_email.trimmed()), this, [] {});
}

QCoro::Task<void> ForgotPasswordViewModel::runRequestCode(QString email) {
    QPointer<ForgotPasswordViewModel> self(this);
    // requestCode() checked container() just before; the coroutine runs up to its first co_await
    // inside that call.
    std::shared_ptr<AuthService> service = container()->read(authServiceProvider);
    setBusy(true);
    std::exception_ptr failure;
    try {
        co_await service->requestPasswordResetOtp(email);
    } catch (...) {
        failure = std::current_exception();
    }
    // A destroyed view-model means the screen closed; nothing of it may be touched after the
    // await.
    if (!self) {
        co_return;
    }
    if (failure) {
        self->showFailure(failureText(failure));
    } else {
        // The step switches before busy clears, so the code fields appear while the screen is
        // still disabled.
        self->setStep(CodeStep);
        self->showInformation(kCodeSent);
    }
    self->setBusy(false);
}

void ForgotPasswordViewModel::changePassword() {
    if (m_busy || container() == nullptr || !validateNewPassword()) {
        return;
    }
    QCoro::connect(runChangePassword(m_code.trimmed(), m_email.trimmed(), m_newPassword), this,
                   [] {});
}

QCoro::Task<void> ForgotPasswordViewModel::runChangePassword(QString code, QString email,
                                                             QString newPassword) {
    QPointer<ForgotPasswordViewModel> self(this);
    std::shared_ptr<AuthService> service = container()->read(authServiceProvider);
    setBusy(true);
    std::exception_ptr failure;
    try {
        co_await service->resetPasswordByOtp(code, email, newPassword);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // Busy clears first here because on success the screen goes to the login route right after.
    self->setBusy(false);
    if (failure) {
        self->showFailure(failureText(failure));
    } else {
        self->showInformation(kPasswordChanged);
        self->go(QStringLiteral("/auth/login"));
    }
}

void ForgotPasswordViewModel::back() {
    // Step 1 and idle returns to step 0 with the texts kept; step 0, or step 1 while a request
    // runs, leaves the screen.
    if (m_step == CodeStep && !m_busy) {
        setStep(EmailStep);
        return;
    }
    AuthViewModel::back();
}

}  // namespace corvane
