/*
 * Backs the login screen's two tabs: the e-mail tab validates locally and runs the notifier's
 * e-mail login, the Telegram tab normalizes the username, asks for a code and pushes the code
 * route. Both go through the sign-in notifier, then read its state and show an error text in the
 * red snack bar. Validation errors are kept as untranslated source strings and translated on every
 * read, so a language change, forwarded as errorsChanged, shows them in the new language.
 */
#include "features/auth/screens/login_view_model.h"

#include <QCoreApplication>
#include <QPointer>

#include "features/auth/providers/auth_notifier.h"

namespace corvane {
namespace {

constexpr char kContext[] = "LoginScreen";
// QT_TRANSLATE_NOOP only marks the text for extraction; translated() does the lookup under the
// same context.
const char *const kEnterValidEmail = QT_TRANSLATE_NOOP("LoginScreen", "Enter valid email");
const char *const kTooShort = QT_TRANSLATE_NOOP("LoginScreen", "Too short");

constexpr int kMinPasswordLength = 6;

QString translated(const char *source) {
    return source != nullptr ? QCoreApplication::translate(kContext, source) : QString();
}

}  // namespace

// "  @alice " becomes "alice"; only one leading '@' is removed, so "@@bob" keeps "@bob".
QString normalizedTelegramUsername(const QString &typed) {
    QString name = typed.trimmed();
    if (name.startsWith(QLatin1Char('@'))) {
        name.remove(0, 1);
    }
    return name;
}

LoginViewModel::LoginViewModel(QObject *parent) : AuthViewModel(parent) {
    connect(this, &AuthViewModel::textsChanged, this, &LoginViewModel::errorsChanged);
}

void LoginViewModel::setTab(int tab) {
    // Anything other than the Telegram tab falls back to the e-mail tab, so an out-of-range value
    // never reaches the screen.
    const int valid = tab == TelegramTab ? TelegramTab : EmailTab;
    if (valid != m_tab) {
        m_tab = valid;
        emit tabChanged();
    }
}

void LoginViewModel::setEmail(const QString &email) {
    if (email == m_email) {
        return;
    }
    m_email = email;
    emit emailChanged();
    // Editing clears only this field's error; the password error stays until the password is
    // edited or validated again.
    if (m_emailError != nullptr) {
        m_emailError = nullptr;
        emit errorsChanged();
    }
}

void LoginViewModel::setPassword(const QString &password) {
    if (password == m_password) {
        return;
    }
    m_password = password;
    emit passwordChanged();
    if (m_passwordError != nullptr) {
        m_passwordError = nullptr;
        emit errorsChanged();
    }
}

void LoginViewModel::setTelegramUsername(const QString &username) {
    if (username != m_telegramUsername) {
        m_telegramUsername = username;
        emit telegramUsernameChanged();
    }
}

void LoginViewModel::setPasswordHidden(bool hidden) {
    if (hidden != m_passwordHidden) {
        m_passwordHidden = hidden;
        emit passwordHiddenChanged();
    }
}

QString LoginViewModel::emailError() const {
    return translated(m_emailError);
}

QString LoginViewModel::passwordError() const {
    return translated(m_passwordError);
}

bool LoginViewModel::validate() {
    // Both errors are set in one pass on the untrimmed text, while sign-in sends the trimmed
    // address.
    m_emailError = m_email.contains(QLatin1Char('@')) ? nullptr : kEnterValidEmail;
    m_passwordError = m_password.size() >= kMinPasswordLength ? nullptr : kTooShort;
    emit errorsChanged();
    return m_emailError == nullptr && m_passwordError == nullptr;
}

void LoginViewModel::signIn() {
    // busy() refuses here; the notifier would also ignore a second operation, but this stops
    // validation messages and a second coroutine too.
    if (busy() || !validate()) {
        return;
    }
    QCoro::connect(runSignIn(m_email.trimmed(), m_password), this, [] {});
}

QCoro::Task<void> LoginViewModel::runSignIn(QString email, QString password) {
    QPointer<LoginViewModel> self(this);
    QPointer<AuthNotifier> auth(notifier());
    if (!auth) {
        co_return;
    }
    co_await auth->emailLogin(email, password);
    if (!self || !auth) {
        co_return;  // the screen is gone (a successful sign-in leaves it)
    }
    if (auth->state().hasError()) {
        self->showFailure(auth->state().errorText());
    }
}

void LoginViewModel::sendTelegramCode() {
    const QString username = normalizedTelegramUsername(m_telegramUsername);
    if (busy() || username.isEmpty()) {
        return;
    }
    QCoro::connect(runSendTelegramCode(username), this, [] {});
}

QCoro::Task<void> LoginViewModel::runSendTelegramCode(QString username) {
    QPointer<LoginViewModel> self(this);
    QPointer<AuthNotifier> auth(notifier());
    if (!auth) {
        co_return;
    }
    co_await auth->requestTelegramCode(username);
    if (!self || !auth) {
        co_return;
    }
    const AuthStatus &status = auth->state();
    if (status.hasError()) {
        self->showFailure(status.errorText());
    } else if (!status.isLoading()) {
        // The username is percent-encoded so a character such as '&' reaches the code screen
        // unchanged.
        self->push(QStringLiteral("/auth/telegram-code?username=") +
                   encodeRouteQueryValue(username));
    }
}

void LoginViewModel::forgotPassword() {
    // Unlike signUp(), this is refused while an operation runs.
    if (!busy()) {
        push(QStringLiteral("/auth/forgot-password"));
    }
}

void LoginViewModel::signUp() {
    push(QStringLiteral("/auth/register"));
}

}  // namespace corvane
