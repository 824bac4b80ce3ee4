#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvane {

// The public address in an IP-echo answer: a plain-text IPv4 or IPv6
// address (white space around it is fine), or a JSON object whose "ip" is
// one. Anything else (an HTML page, a host name, a number) gives none.
std::optional<QString> parseIpEchoBody(const QByteArray &body);

// One finished connection check as a result line:
//   "API Corvane: OK · 42 ms"           (address empty)
//   "Internet: 203.0.113.7 · 42 ms"
//   "Internet: no response\n<redacted error>"
QString doctorSuccessLine(const QString &label, const QString &address, qint64 elapsedMs);
QString doctorFailureLine(const QString &label, const QString &noResponse,
                          const QString &errorText);

// The "HTTP 204" failure of a check: only 200 counts as an answer.
QString unexpectedStatusText(int statusCode);

// What goes into the copied report; the words stay English in every language.
struct DoctorReportInput {
    DoctorReportInput() = default;

    // Microseconds since the epoch (UTC), written with six fraction digits.
    qint64 utcMicroseconds = 0;
    // "1.3.4+43"; none leaves the Version line out.
    std::optional<QString> version;
    // "sing-box 1.13.2", "not installed", "unavailable"; none leaves the
    // Core line out (not known yet).
    std::optional<QString> core;
    // The connection status as the controller names it ("connected", ...).
    QString status;
    bool externalConnection = false;
    std::optional<qint64> regionId;
    std::optional<QString> error;
    std::optional<QString> actionError;
    QStringList resultLines;
};

// The report, redacted as a whole once more.
QString buildDoctorReport(const DoctorReportInput &input);

// 2025-03-01T14:05:09.123456Z
QString utcTimestampWithMicroseconds(qint64 utcMicroseconds);

}  // namespace corvane
