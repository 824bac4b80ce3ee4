// corvane login / verify / logout / whoami: the application's own session,
// from the command line. They use the same secure store and sign-in
// notifier as the application, so a session made here is the application's.
#include <QCoro/QCoroTask>
#include <QTextStream>
#include <cstdio>

#include "command.h"
#include "core/api/subscription_model.h"
#include "core/api/user_model.h"
#include "core/api/vpn_api_providers.h"
#include "core/container/provider_container.h"
#include "core/errors/errors.h"
#include "features/auth/providers/auth_notifier.h"
#include "features/auth/providers/auth_providers.h"

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace corvane::cli {
namespace {

// Reads one line from standard input; on a terminal the typed text is not
// echoed.
QString readSecretLine() {
#ifdef Q_OS_UNIX
    const bool terminal = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
        writeErr(QStringLiteral("Password: "));
    }
#endif
    QTextStream input(stdin);
    const QString line = input.readLine();
#ifdef Q_OS_UNIX
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        writeErr(QStringLiteral("\n"));
    }
#endif
    return line;
}

// Waits for a sign-in operation and reports its outcome.
int finish(AuthNotifier *notifier, QCoro::Task<> operation, const QString &success) {
    QCoro::waitFor(std::move(operation));
    const AuthStatus &status = notifier->state();
    if (status.hasError()) {
        writeErr(status.errorText() + QLatin1Char('\n'));
        return kExitFailure;
    }
    writeOut(success + QLatin1Char('\n'));
    return kExitOk;
}

QCoro::Task<QString> whoamiText(ProviderContainer *container) {
    const bool signedIn = co_await container->future(authStateProvider);
    if (!signedIn) {
        co_return QStringLiteral("signed out");
    }
    const UserModel me = co_await container->future(meProvider);
    const std::optional<SubscriptionModel> subscription =
        co_await container->future(currentSubscriptionProvider);
    QString text = me.displayName() + QLatin1Char('\n');
    if (!subscription) {
        text += QStringLiteral("No subscription");
    } else {
        text += QStringLiteral("%1, %2, %3 days left, until %4")
                    .arg(subscription->planName.value_or(QStringLiteral("Subscription")),
                         subscription->status)
                    .arg(subscription->daysLeft())
                    .arg(subscription->expiresAt.toUTC().toString(Qt::ISODate));
    }
    co_return text;
}

// A task that reports its failure as a display text instead of throwing, so
// that waiting for it can never hang.
QCoro::Task<std::pair<QString, QString>> capture(QCoro::Task<QString> task) {
    try {
        co_return std::pair<QString, QString>{co_await std::move(task), QString()};
    } catch (const std::exception &error) {
        co_return std::pair<QString, QString>{QString(), errorDisplayText(error)};
    }
}

QCoro::Task<QString> captureVoid(QCoro::Task<> task) {
    try {
        co_await std::move(task);
        co_return QString();
    } catch (const std::exception &error) {
        co_return errorDisplayText(error);
    }
}

int runLogin(const QStringList &arguments) {
    QCommandLineParser parser;
    const QCommandLineOption emailOption(
        QStringLiteral("email"),
        QStringLiteral("Sign in with this address; the password is read from standard input."),
        QStringLiteral("ADDRESS"));
    const QCommandLineOption telegramOption(
        QStringLiteral("telegram"),
        QStringLiteral("Have the service's bot send a code to this Telegram user."),
        QStringLiteral("USER"));
    parser.addOption(emailOption);
    parser.addOption(telegramOption);
    if (const auto code = parseCommandLine(parser, "login", arguments, 0, 0)) {
        return *code;
    }
    if (parser.isSet(emailOption) == parser.isSet(telegramOption)) {
        return usageError("login", QStringLiteral("Give either --email or --telegram."));
    }
    ProviderContainer container;
    AuthNotifier *notifier = container.notifier(authNotifierProvider);
    if (parser.isSet(emailOption)) {
        const QString password = readSecretLine();
        return finish(notifier, notifier->emailLogin(parser.value(emailOption), password),
                      QStringLiteral("Signed in."));
    }
    const QString user = parser.value(telegramOption);
    return finish(notifier, notifier->requestTelegramCode(user),
                  QStringLiteral("Code sent. Run: corvane verify --telegram %1 CODE").arg(user));
}

int runVerify(const QStringList &arguments) {
    QCommandLineParser parser;
    const QCommandLineOption telegramOption(
        QStringLiteral("telegram"), QStringLiteral("The Telegram user the code was sent to."),
        QStringLiteral("USER"));
    parser.addOption(telegramOption);
    parser.addPositionalArgument(QStringLiteral("CODE"), QStringLiteral("The code from the bot."));
    if (const auto code = parseCommandLine(parser, "verify", arguments, 1, 1)) {
        return *code;
    }
    if (!parser.isSet(telegramOption)) {
        return usageError("verify", QStringLiteral("--telegram is missing."));
    }
    ProviderContainer container;
    AuthNotifier *notifier = container.notifier(authNotifierProvider);
    return finish(notifier,
                  notifier->verifyTelegramCode(parser.value(telegramOption),
                                               parser.positionalArguments().first()),
                  QStringLiteral("Signed in."));
}

int runLogout(const QStringList &arguments) {
    QCommandLineParser parser;
    if (const auto code = parseCommandLine(parser, "logout", arguments, 0, 0)) {
        return *code;
    }
    ProviderContainer container;
    AuthNotifier *notifier = container.notifier(authNotifierProvider);
    const QString error = QCoro::waitFor(captureVoid(notifier->logout()));
    if (!error.isNull()) {
        writeErr(error + QLatin1Char('\n'));
        return kExitFailure;
    }
    writeOut(QStringLiteral("Signed out.\n"));
    return kExitOk;
}

int runWhoami(const QStringList &arguments) {
    QCommandLineParser parser;
    if (const auto code = parseCommandLine(parser, "whoami", arguments, 0, 0)) {
        return *code;
    }
    ProviderContainer container;
    const auto [text, error] = QCoro::waitFor(capture(whoamiText(&container)));
    if (!error.isNull()) {
        writeErr(error + QLatin1Char('\n'));
        return kExitFailure;
    }
    writeOut(text + QLatin1Char('\n'));
    return kExitOk;
}

const CommandRegistration loginCommand(
    {"login", "--email ADDRESS | --telegram USER",
     "Sign in with e-mail (password on standard input, not echoed) or ask for a Telegram code.",
     runLogin});
const CommandRegistration verifyCommand({"verify", "--telegram USER CODE",
                                         "Sign in with the code the service's bot sent.",
                                         runVerify});
const CommandRegistration logoutCommand({"logout", "", "Sign out.", runLogout});
const CommandRegistration whoamiCommand(
    {"whoami", "", "Print the display name and the subscription, or \"signed out\".", runWhoami});

}  // namespace
}  // namespace corvane::cli
