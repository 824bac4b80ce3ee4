/*
 * Defines the application's logging categories, all with warnings on and information and debug
 * lines off by default, and routes every line through redaction. redactForLog runs
 * redactDiagnosticText first, then hides percent-encoded share links and e-mail addresses.
 * locationForLog first replaces the value of each query parameter, then applies redactForLog.
 * logDebug, logInfo and logWarning check the category's level before redacting, so a line that is
 * switched off costs no regular-expression work.
 */
#include "core/logging/log.h"

#include <QRegularExpression>

#include "core/utils/diagnostic_text.h"

namespace corvane {

Q_LOGGING_CATEGORY(lcEngine, "corvane.engine", QtWarningMsg)
Q_LOGGING_CATEGORY(lcVpn, "corvane.vpn", QtWarningMsg)
Q_LOGGING_CATEGORY(lcHttp, "corvane.http", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStore, "corvane.store", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRouter, "corvane.router", QtWarningMsg)
Q_LOGGING_CATEGORY(lcShell, "corvane.shell", QtWarningMsg)
Q_LOGGING_CATEGORY(lcKeys, "corvane.keys", QtWarningMsg)
Q_LOGGING_CATEGORY(lcContainer, "corvane.container", QtWarningMsg)

namespace {

// A share link whose "://" is percent-encoded (a link inside a query value);
// the plain form is already gone after redactDiagnosticText.
const QRegularExpression &encodedLinkPattern() {
    // Built once, on first use. A link is a listed scheme plus "://", in plain or %3A%2F%2F form.
    // It runs until white space, a quote, an angle bracket or '&', so the query parameter that
    // follows survives. Case-insensitive, so "%3a%2f%2f" also matches.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:vless|vmess|trojan|ss|ssr|hysteria2?|hy2|tuic|wireguard))"
                       R"((?::|%3A)(?:/|%2F)(?:/|%2F)[^\s"<>&]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// An e-mail address, also with its "@" percent-encoded.
const QRegularExpression &emailPattern() {
    // The domain needs a dot and a final part of two or more letters: "a%40b.org" matches,
    // "user@localhost" does not.
    static const QRegularExpression pattern(QStringLiteral(
        R"([A-Za-z0-9._%+-]+(?:@|%40)[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})"));
    return pattern;
}

}  // namespace

QString redactForLog(const QString &text) {
    QString result = redactDiagnosticText(text);
    // Links are replaced before addresses, so an address inside a link goes with the link.
    result.replace(encodedLinkPattern(), QStringLiteral("[VPN profile hidden]"));
    result.replace(emailPattern(), QStringLiteral("[e-mail hidden]"));
    return result;
}

QString locationForLog(const QString &location) {
    const qsizetype queryStart = location.indexOf(QLatin1Char('?'));
    if (queryStart < 0) {
        return redactForLog(location);
    }
    // Keeps everything up to and including the first '?'.
    QString result = location.left(queryStart + 1);
    const QStringList parameters = location.mid(queryStart + 1).split(QLatin1Char('&'));
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        if (i > 0) {
            result += QLatin1Char('&');
        }
        const QString &parameter = parameters.at(i);
        const qsizetype equals = parameter.indexOf(QLatin1Char('='));
        // Only the text after a parameter's first '=' is hidden.
        // "/auth/email-code?email=a%40b.org&x" becomes "/auth/email-code?email=[hidden]&x". A
        // fragment is hidden as part of the last value.
        result += equals < 0 ? parameter : parameter.left(equals + 1) + QStringLiteral("[hidden]");
    }
    return redactForLog(result);
}

void logDebug(const QLoggingCategory &category, const QString &text) {
    // noquote keeps the text from being wrapped in quotes.
    if (category.isDebugEnabled()) {
        QMessageLogger().debug(category).noquote() << redactForLog(text);
    }
}

void logInfo(const QLoggingCategory &category, const QString &text) {
    if (category.isInfoEnabled()) {
        QMessageLogger().info(category).noquote() << redactForLog(text);
    }
}

void logWarning(const QLoggingCategory &category, const QString &text) {
    if (category.isWarningEnabled()) {
        QMessageLogger().warning(category).noquote() << redactForLog(text);
    }
}

}  // namespace corvane
