/*
 * Builds HttpError values and turns them into text: kindName gives each HttpErrorKind its fixed
 * lower-case label, and displayText joins that label, the message and, when needed, the status
 * code into one line.
 */
#include "core/http/http_error.h"

namespace corvane {

HttpError::HttpError(HttpErrorKind kind, QString message, std::optional<int> statusCode,
                     JsonValue body)
    : m_kind(kind),
      m_message(std::move(message)),
      m_statusCode(statusCode),
      m_body(std::move(body)) {}

// Unknown breaks out of the switch to the shared return, so it and any value outside the enum both
// give "unknown".
QString HttpError::kindName(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::ConnectionTimeout:
            return QStringLiteral("connection timeout");
        case HttpErrorKind::SendTimeout:
            return QStringLiteral("send timeout");
        case HttpErrorKind::ReceiveTimeout:
            return QStringLiteral("receive timeout");
        case HttpErrorKind::BadCertificate:
            return QStringLiteral("bad certificate");
        case HttpErrorKind::BadResponse:
            return QStringLiteral("bad response");
        case HttpErrorKind::Cancel:
            return QStringLiteral("cancel");
        case HttpErrorKind::ConnectionError:
            return QStringLiteral("connection error");
        case HttpErrorKind::Unknown:
            break;
    }
    return QStringLiteral("unknown");
}

QString HttpError::displayText() const {
    QString text = QStringLiteral("HttpError [%1]: %2").arg(kindName(m_kind), m_message);
    // A bad response always names its status; the message of other kinds may
    // not, and screens and the error summary look for the number.
    if (m_statusCode && !m_message.contains(QString::number(*m_statusCode))) {
        // With status 502 and message "closed" this yields "HttpError [connection error]: closed
        // (status code 502)"; a message already holding "404" gets no suffix.
        text += QStringLiteral(" (status code %1)").arg(*m_statusCode);
    }
    return text;
}

}  // namespace corvane
