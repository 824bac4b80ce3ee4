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
    // Echo is switched off only when standard input is a terminal whose settings can be read.
    // Piped input is read as it comes, so a script can pass the password through a pipe.
    const bool terminal = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios silent = saved;
        // Only ECHO is cleared, so line editing stays on and readLine still ends at Enter.
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
        // The prompt goes to standard error, which leaves standard output for the command's result
        // alone.
        writeErr(QStringLiteral("Password: "));
    }
#endif
    QTextStream input(stdin);
    const QString line = input.readLine();
#ifdef Q_OS_UNIX
    if (terminal) {
        // The saved settings are put back before returning, or the shell would stay without echo
        // after the command. The newline stands in for the Enter that was not echoed.
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        writeErr(QStringLiteral("\n"));
    }
#endif
    return line;
}

// Waits for a sign-in operation and reports its outcome.
int finish(AuthNotifier *notifier, QCoro::Task<> operation, const QString &success) {
    // waitFor runs an event loop until the operation ends. The outcome is then judged from the
    // notifier's state, not from the task.
    QCoro::waitFor(std::move(operation));
    const AuthStatus &status = notifier->state();
    if (status.hasError()) {
        writeErr(status.errorText() + QLatin1Char('\n'));
        return kExitFailure;
    }
    writeOut(success + QLatin1Char('\n'));
    return kExitOk;
}

// Yields "signed out" when the auth state is false. Otherwise it yields the display name, then a
// second line with the subscription summary.
QCoro::Task<QString> whoamiText(ProviderContainer *container) {
    const bool signedIn = co_await container->future(authStateProvider);
    if (!signedIn) {
        co_return QStringLiteral("signed out");
    }
    // The user and subscription requests start only after the signed-in check, so a signed-out run
    // makes neither request.
    const UserModel me = co_await container->future(meProvider);
    const std::optional<SubscriptionModel> subscription =
        co_await container->future(currentSubscriptionProvider);
    QString text = me.displayName() + QLatin1Char('\n');
    if (!subscription) {
        text += QStringLiteral("No subscription");
    } else {
        // Example: no plan name, status "active", daysLeft 12 gives "Subscription, active, 12 days
        // left, until <ISO UTC time>". The two-string arg fills %1 and %2 in one pass, so a plan
        // name containing "%3" is not substituted again.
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
    // On success the error half is a null QString, which callers test with isNull. Only exceptions
    // derived from std::exception become text.
    try {
        co_return std::pair<QString, QString>{co_await std::move(task), QString()};
    } catch (const std::exception &error) {
        co_return std::pair<QString, QString>{QString(), errorDisplayText(error)};
    }
}

// Same conversion for a task with no result: a null string means success, and any other string is
// the failure's display text.
QCoro::Task<QString> captureVoid(QCoro::Task<> task) {
    try {
        co_await std::move(task);
        co_return QString();
    } catch (const std::exception &error) {
        co_return errorDisplayText(error);
    }
}

// Exactly two arguments. "--email ADDRESS" reads the password from standard input, "--telegram
// USER" only requests a code, and anything else is a usage error.
int runLogin(const QStringList &arguments) {
    if (arguments.size() != 2) {
        return usageError("login");
    }
    // Each command builds its own container and takes the notifier from it. finish later reads
    // that same notifier's state for the outcome.
    ProviderContainer container;
    AuthNotifier *notifier = container.notifier(authNotifierProvider);
    if (arguments[0] == QLatin1String("--email")) {
        // The password line is read completely before the sign-in operation is created.
        const QString password = readSecretLine();
        return finish(notifier, notifier->emailLogin(arguments[1], password),
                      QStringLiteral("Signed in."));
    }
    if (arguments[0] == QLatin1String("--telegram")) {
        // Success here means the code was requested, not that anyone is signed in. The printed
        // hint gives the verify command that completes the sign-in.
        return finish(
            notifier, notifier->requestTelegramCode(arguments[1]),
            QStringLiteral("Code sent. Run: corvane verify --telegram %1 CODE").arg(arguments[1]));
    }
    return usageError("login");
}

int runVerify(const QStringList &arguments) {
    // Accepts only the form "--telegram USER CODE". Any other count or first word is a usage
    // error.
    if (arguments.size() != 3 || arguments[0] != QLatin1String("--telegram")) {
        return usageError("verify");
    }
    ProviderContainer container;
    AuthNotifier *notifier = container.notifier(authNotifierProvider);
    return finish(notifier, notifier->verifyTelegramCode(arguments[1], arguments[2]),
                  QStringLiteral("Signed in."));
}

int runLogout(const QStringList &arguments) {
    if (!arguments.isEmpty()) {
        return usageError("logout");
    }
    ProviderContainer container;
    AuthNotifier *notifier = container.notifier(authNotifierProvider);
    // captureVoid turns a thrown failure into text instead of letting it escape waitFor. A null
    // string means the logout succeeded.
    const QString error = QCoro::waitFor(captureVoid(notifier->logout()));
    if (!error.isNull()) {
        writeErr(error + QLatin1Char('\n'));
        return kExitFailure;
    }
    writeOut(QStringLiteral("Signed out.\n"));
    return kExitOk;
}

int runWhoami(const QStringList &arguments) {
    if (!arguments.isEmpty()) {
        return usageError("whoami");
    }
    ProviderContainer container;
    // whoamiText is wrapped in capture, so a failing request ends with exit code kExitFailure and
    // its text on standard error.
    const auto [text, error] = QCoro::waitFor(capture(whoamiText(&container)));
    if (!error.isNull()) {
        writeErr(error + QLatin1Char('\n'));
        return kExitFailure;
    }
    writeOut(text + QLatin1Char('\n'));
    return kExitOk;
}

// Each command is a namespace-scope object built during static initialization, holding its name,
// usage text and the function that runs it.
const CommandRegistration loginCommand(
    {"login", "--email ADDRESS (password on standard input) | --telegram USER", runLogin});
const CommandRegistration verifyCommand({"verify", "--telegram USER CODE", runVerify});
const CommandRegistration logoutCommand({"logout", "", runLogout});
const CommandRegistration whoamiCommand({"whoami", "", runWhoami});

}  // namespace
}  // namespace corvane::cli
