/*
 * Turns raw connection-check data into diagnostics report text. It finds the address in an IP-echo
 * answer, formats result lines and a microsecond UTC timestamp, and assembles the report from a
 * DoctorReportInput. Failure lines are redacted on their own, and the joined report is redacted
 * once more.
 */
#include "features/diagnostics/models/doctor_text.h"

#include <QDateTime>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>

#include "core/utils/diagnostic_text.h"

namespace corvane {

namespace {

std::optional<QString> ipAddress(const QString &text) {
    const QString trimmed = text.trimmed();
    // The 64-character cap turns away long bodies, such as pages, before any parsing; an IPv6
    // address text needs at most 45 characters.
    if (trimmed.isEmpty() || trimmed.size() > 64) {
        return std::nullopt;
    }
    // Dotted quads only: QHostAddress also takes "1" or "0x7f.1", which no
    // echo service sends and which would hide a wrong answer.
    static const QRegularExpression ipv4(QStringLiteral(
        "^(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)(\\.(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)){3}$"));
    if (ipv4.match(trimmed).hasMatch()) {
        return trimmed;
    }
    // A non-IPv4 text must contain a colon to be IPv6. Text with a '%' zone suffix is refused.
    if (!trimmed.contains(QLatin1Char(':')) || trimmed.contains(QLatin1Char('%'))) {
        return std::nullopt;
    }
    QHostAddress address;
    if (!address.setAddress(trimmed) || address.protocol() != QAbstractSocket::IPv6Protocol) {
        return std::nullopt;
    }
    return trimmed;
}

}  // namespace

std::optional<QString> parseIpEchoBody(const QByteArray &body) {
    const QString text = QString::fromUtf8(body).trimmed();
    // A body starting with '{' is read only as JSON; a malformed object gives none instead of
    // falling back to plain text.
    if (text.startsWith(QLatin1Char('{'))) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            return std::nullopt;
        }
        const QJsonValue ip = document.object().value(QStringLiteral("ip"));
        return ip.isString() ? ipAddress(ip.toString()) : std::nullopt;
    }
    return ipAddress(text);
}

QString doctorSuccessLine(const QString &label, const QString &address, qint64 elapsedMs) {
    const QString what = address.isEmpty() ? QStringLiteral("OK") : address;
    return label + QStringLiteral(": ") + what + QStringLiteral(" · ") +
           QString::number(elapsedMs) + QStringLiteral(" ms");
}

QString doctorFailureLine(const QString &label, const QString &noResponse,
                          const QString &errorText) {
    return label + QStringLiteral(": ") + noResponse + QLatin1Char('\n') +
           redactDiagnosticText(errorText);
}

QString unexpectedStatusText(int statusCode) {
    return QStringLiteral("HTTP ") + QString::number(statusCode);
}

QString utcTimestampWithMicroseconds(qint64 utcMicroseconds) {
    qint64 milliseconds = utcMicroseconds / 1000;
    // Division truncates toward zero, so times before the epoch give a negative remainder.
    // Example: -1 µs gives 0 ms and -1 µs, which becomes -1 ms and 999999, printed as
    // 1969-12-31T23:59:59.999999Z. Only whole seconds come from the date-time.
    qint64 micros = utcMicroseconds % 1'000'000;
    if (micros < 0) {
        micros += 1'000'000;
        milliseconds -= 1;
    }
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('.') +
           QStringLiteral("%1").arg(micros, 6, 10, QLatin1Char('0')) + QLatin1Char('Z');
}

QString buildDoctorReport(const DoctorReportInput &input) {
    QStringList lines;
    lines << QStringLiteral("Corvane VPN diagnostics");
    lines << QStringLiteral("UTC: ") + utcTimestampWithMicroseconds(input.utcMicroseconds);
#ifdef Q_OS_WIN
    lines << QStringLiteral("Platform: windows");
#else
    // The report names the system it came from; support reads it.
    lines << QStringLiteral("Platform: ") + QSysInfo::kernelType();
#endif
    if (input.version) {
        lines << QStringLiteral("Version: ") + *input.version;
    }
    if (input.core) {
        lines << QStringLiteral("Core: ") + *input.core;
    }
    lines << QStringLiteral("VPN: ") + input.status;
    lines << QStringLiteral("Profile: ") + (input.externalConnection ? QStringLiteral("imported")
                                                                     : QStringLiteral("account"));
    // A missing region is shown as a dash, so this line is always present.
    lines << QStringLiteral("Region ID: ") +
                 (input.regionId ? QString::number(*input.regionId) : QStringLiteral("—"));
    if (input.error) {
        lines << QStringLiteral("Error: ") + *input.error;
    }
    if (input.actionError) {
        lines << QStringLiteral("Action: ") + *input.actionError;
    }
    lines << input.resultLines;
    // Redacting the joined text also covers lines that were not redacted on their own, such as the
    // Error and Action lines.
    return redactDiagnosticText(lines.join(QLatin1Char('\n')));
}

}  // namespace corvane
