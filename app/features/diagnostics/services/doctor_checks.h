#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <memory>

namespace corvane {

class HttpCancelToken;

// One reachability check of the connection doctor.
struct DoctorCheck {
    enum class Kind { Health, IpEcho };

    DoctorCheck(Kind checkKind, QString checkLabel, QString noResponseText, QString checkUrl)
        : kind(checkKind),
          label(std::move(checkLabel)),
          noResponse(std::move(noResponseText)),
          url(std::move(checkUrl)) {}

    Kind kind;
    QString label;
    // "no response" in the interface language.
    QString noResponse;
    QString url;
    // Each check is over after this long, whatever the network does.
    std::chrono::milliseconds limit{8'000};
    // An echo or health answer is tiny; more than this is not one.
    qint64 maxBodyBytes = 4 * 1024;
    std::shared_ptr<HttpCancelToken> cancel;
};

// Runs the check and returns its result line (see doctorSuccessLine and
// doctorFailureLine). Never throws: every failure is a line.
QCoro::Task<QString> runDoctorCheck(DoctorCheck check);

// The service's health address for an API base URL: one trailing "/"
// removed, then "/health".
QString healthCheckUrl(QString apiBaseUrl);

}  // namespace corvane
