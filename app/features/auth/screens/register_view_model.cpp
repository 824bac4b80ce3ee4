/*
 * Backs the registration screen. Each setter stores a field's text and clears that field's shown
 * error. validate() checks all four fields together when "Create Account" is pressed.
 * createAccount() then starts a coroutine that registers through the AuthNotifier and, on success,
 * routes to the e-mail code screen with the address in the query. Errors are kept as untranslated
 * source pointers and translated on every read, so a language change only needs errorsChanged
 * re-emitted, which the constructor wires to textsChanged.
 */
#include "features/auth/screens/register_view_model.h"

#include <QCoreApplication>
#include <QPointer>

#include "features/auth/providers/auth_notifier.h"

namespace corvane {
namespace {

// Must match the context given to QT_TRANSLATE_NOOP below, or translate() finds no entry and
// returns the English source.
constexpr char kContext[] = "RegisterScreen";
const char *const kEnterName = QT_TRANSLATE_NOOP("RegisterScreen", "Enter your name");
const char *const kEnterValidEmail = QT_TRANSLATE_NOOP("RegisterScreen", "Enter valid email");
const char *const kMinCharacters = QT_TRANSLATE_NOOP("RegisterScreen", "Min 8 characters");
const char *const kNoMatch = QT_TRANSLATE_NOOP("RegisterScreen", "Passwords do not match");

constexpr int kMinPasswordLength = 8;

// A null source stands for no error and yields an empty string.
QString translated(const char *source) {
    return source != nullptr ? QCoreApplication::translate(kContext, source) : QString();
}

}  // namespace

RegisterViewModel::RegisterViewModel(QObject *parent) : AuthViewModel(parent) {
    connect(this, &AuthViewModel::textsChanged, this, &RegisterViewModel::errorsChanged);
}

// Shared setter for the four text fields. An unchanged value emits nothing. A new value is stored
// and emits the field's own signal through the member pointer. It clears that field's error, and
// emits errorsChanged, only if an error was shown; the other fields' errors stay.
void RegisterViewModel::setField(QString &field, const QString &value, const char *&error,
                                 void (RegisterViewModel::*changed)()) {
    if (value == field) {
        return;
    }
    field = value;
    emit(this->*changed)();
    if (error != nullptr) {
        error = nullptr;
        emit errorsChanged();
    }
}

void RegisterViewModel::setName(const QString &name) {
    setField(m_name, name, m_nameError, &RegisterViewModel::nameChanged);
}

void RegisterViewModel::setEmail(const QString &email) {
    setField(m_email, email, m_emailError, &RegisterViewModel::emailChanged);
}

void RegisterViewModel::setPassword(const QString &password) {
    setField(m_password, password, m_passwordError, &RegisterViewModel::passwordChanged);
}

void RegisterViewModel::setConfirmation(const QString &confirmation) {
    setField(m_confirmation, confirmation, m_confirmationError,
             &RegisterViewModel::confirmationChanged);
}

void RegisterViewModel::setPasswordsHidden(bool hidden) {
    if (hidden != m_passwordsHidden) {
        m_passwordsHidden = hidden;
        emit passwordsHiddenChanged();
    }
}

QString RegisterViewModel::nameError() const {
    return translated(m_nameError);
}

QString RegisterViewModel::emailError() const {
    return translated(m_emailError);
}

QString RegisterViewModel::passwordError() const {
    return translated(m_passwordError);
}

QString RegisterViewModel::confirmationError() const {
    return translated(m_confirmationError);
}

bool RegisterViewModel::validate() {
    // Every field is checked without stopping at the first failure, so all messages appear at
    // once. A name of only white space counts as empty, and the e-mail test is just the presence
    // of '@'. Length counts UTF-16 units: 7 characters fails and 8 passes. The confirmation must
    // equal the password exactly.
    m_nameError = m_name.trimmed().isEmpty() ? kEnterName : nullptr;
    m_emailError = m_email.contains(QLatin1Char('@')) ? nullptr : kEnterValidEmail;
    m_passwordError = m_password.size() >= kMinPasswordLength ? nullptr : kMinCharacters;
    m_confirmationError = m_confirmation == m_password ? nullptr : kNoMatch;
    emit errorsChanged();
    return m_nameError == nullptr && m_emailError == nullptr && m_passwordError == nullptr &&
           m_confirmationError == nullptr;
}

void RegisterViewModel::createAccount() {
    // A press while a request runs is ignored, and validation runs only when idle.
    if (busy() || !validate()) {
        return;
    }
    // Name and e-mail are sent trimmed, the password as typed; the empty callback means no result
    // is used here.
    QCoro::connect(runRegister(m_email.trimmed(), m_password, m_name.trimmed()), this, [] {});
}

QCoro::Task<void> RegisterViewModel::runRegister(QString email, QString password, QString name) {
    // The screen or the notifier can be destroyed while the request is awaited, so both are
    // rechecked after the await and used only through these guarded pointers.
    QPointer<RegisterViewModel> self(this);
    QPointer<AuthNotifier> auth(notifier());
    if (!auth) {
        co_return;
    }
    co_await auth->emailRegister(email, password, name);
    if (!self || !auth) {
        co_return;
    }
    // A state still loading after the await leads to neither a failure nor navigation.
    const AuthStatus &status = auth->state();
    if (status.hasError()) {
        self->showFailure(status.errorText());
    } else if (!status.isLoading()) {
        // The account's token is not used: the e-mail code signs in.
        self->go(QStringLiteral("/auth/email-code?email=") + encodeRouteQueryValue(email));
    }
}

void RegisterViewModel::signIn() {
    back();
}

}  // namespace corvane
