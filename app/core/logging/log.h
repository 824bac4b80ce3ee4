#pragma once

// The application's logging categories and the one way to write to them.
//
// Warnings are on by default; the information lines (engine and connection
// states, every HTTP call, every location shown) are switched on with
// QT_LOGGING_RULES, e.g. "corvane.*.info=true".
//
// A log line may end up in a support ticket or a bug report, so every text
// goes through redactForLog on its way: call logInfo / logWarning /
// logDebug, never qCInfo on these categories directly.

#include <QLoggingCategory>
#include <QString>

namespace corvane {

Q_DECLARE_LOGGING_CATEGORY(lcEngine)     // corvane.engine: the tunnel core and its process
Q_DECLARE_LOGGING_CATEGORY(lcVpn)        // corvane.vpn: the connection controller
Q_DECLARE_LOGGING_CATEGORY(lcHttp)       // corvane.http: calls to the service
Q_DECLARE_LOGGING_CATEGORY(lcStore)      // corvane.store: the secure store
Q_DECLARE_LOGGING_CATEGORY(lcRouter)     // corvane.router: the locations shown
Q_DECLARE_LOGGING_CATEGORY(lcShell)      // corvane.shell: start-up, window, tray, languages
Q_DECLARE_LOGGING_CATEGORY(lcKeys)       // corvane.keys: imported keys
Q_DECLARE_LOGGING_CATEGORY(lcContainer)  // corvane.container: provider failures

// The text as it may be written to a log: redactDiagnosticText, and on top
// of it e-mail addresses and share links in percent-encoded form (as they
// travel in locations and queries) hidden.
QString redactForLog(const QString &text);

// A location or URL for a log: the path, with the value of every query
// parameter hidden ("/auth/email-code?email=[hidden]"), then redactForLog.
QString locationForLog(const QString &location);

// Write one redacted line when the category has that level switched on.
void logDebug(const QLoggingCategory &category, const QString &text);
void logInfo(const QLoggingCategory &category, const QString &text);
void logWarning(const QLoggingCategory &category, const QString &text);

}  // namespace corvane
