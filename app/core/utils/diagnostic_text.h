#pragma once

#include <QString>
#include <exception>

namespace corvane {

// Removes secrets and identifiers (profile links, bearer tokens, JSON secrets,
// secret query parameters, UUIDs, JSON web tokens, connection paths) and
// terminal colour codes, then cuts the result to 4000 characters plus "…".
// Everything that is logged, stored, shown, copied or sent passes through it.
QString redactDiagnosticText(const QString &text);

// redactDiagnosticText with white space trimmed from both ends: used for every
// output line of the tunnel core and every published connection error.
QString redactVpnLog(const QString &text);

// One short line of advice for an error, in Russian when russian is true.
QString connectionErrorSummary(const QString &errorText, bool russian);
QString connectionErrorSummary(const std::exception &error, bool russian);
QString connectionErrorSummary(const std::exception_ptr &error, bool russian);

}  // namespace corvane
