/*
 * Runs one connection-doctor check as a bounded GET and turns every outcome into one result line,
 * timed from before the request. A Health check needs only status 200; an IpEcho check also needs
 * a body that parseIpEchoBody accepts.
 */
#include "features/diagnostics/services/doctor_checks.h"

#include <QElapsedTimer>

#include "core/errors/errors.h"
#include "features/diagnostics/models/doctor_text.h"
#include "features/diagnostics/services/limited_get.h"

namespace corvane {

QString healthCheckUrl(QString apiBaseUrl) {
    // Only one trailing slash goes: "base//" becomes "base//health".
    if (apiBaseUrl.endsWith(QLatin1Char('/'))) {
        apiBaseUrl.chop(1);
    }
    return apiBaseUrl + QStringLiteral("/health");
}

QCoro::Task<QString> runDoctorCheck(DoctorCheck check) {
    QElapsedTimer clock;
    clock.start();
    // One byte over the cap tells "too large" from "exactly the cap".
    const LimitedGetLimits limits(check.limit, check.limit, check.maxBodyBytes + 1, true);
    QString failure;
    try {
        const LimitedGetResult result = co_await limitedGet(check.url, limits, check.cancel);
        // Tested before the status, because a read stopped at the cap leaves statusCode at zero;
        // with the default 4096 the cap is 4097, so 4097 bytes count as too large.
        if (result.stoppedAtLimit) {
            failure = QStringLiteral("Response larger than %1 bytes").arg(check.maxBodyBytes);
        } else if (result.statusCode != 200) {
            failure = unexpectedStatusText(result.statusCode);
        } else if (check.kind == DoctorCheck::Kind::Health) {
            co_return doctorSuccessLine(check.label, QString(), clock.elapsed());
        } else if (const std::optional<QString> address = parseIpEchoBody(result.body)) {
            co_return doctorSuccessLine(check.label, *address, clock.elapsed());
        } else {
            failure = QStringLiteral("Invalid IP response");
        }
    } catch (...) {
        // Cancellation, timeouts and transport errors all end here as failure text.
        failure = errorDisplayText(std::current_exception());
    }
    co_return doctorFailureLine(check.label, check.noResponse, failure);
}

}  // namespace corvane
