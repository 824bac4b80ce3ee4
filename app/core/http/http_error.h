#pragma once

#include <QString>
#include <optional>

#include "core/errors/errors.h"
#include "core/json/ordered_json.h"

namespace corvane {

// What went wrong with a request. Callers decide on these kinds (the transient
// retry, the sign-in messages), never on Qt's error codes.
//
// How a finished QNetworkReply becomes a kind (HttpClient does this):
//   - our own connect limit ran out before the request was on the wire
//     (TCP connect, and the TLS handshake for https)      -> ConnectionTimeout
//   - our own send limit ran out while the body was going out -> SendTimeout
//   - our own receive limit ran out: no response byte arrived within the
//     limit after the request was sent, or the body stalled that long
//     between two chunks                                  -> ReceiveTimeout
//   - SslHandshakeFailedError after the peer's certificate was rejected
//     (sslErrors reported)                                 -> BadCertificate
//   - any HTTP status outside 200..299 (whatever NetworkError Qt picked
//     for it: ContentNotFoundError, AuthenticationRequiredError,
//     InternalServerError, ... or none at all)             -> BadResponse
//   - OperationCanceledError caused by the caller's cancel, or by the
//     client being torn down                               -> Cancel
//   - ConnectionRefusedError, RemoteHostClosedError, HostNotFoundError,
//     TemporaryNetworkFailureError, NetworkSessionFailedError,
//     UnknownNetworkError, SslHandshakeFailedError without a certificate
//     complaint, Proxy*Error (except ProxyTimeoutError)    -> ConnectionError
//   - Qt's own TimeoutError / ProxyTimeoutError (we do not arm Qt's transfer
//     timeout, but a proxy can time out)                    -> ReceiveTimeout
//   - everything else (ProtocolFailure, ProtocolUnknownError,
//     TooManyRedirectsError, InsecureRedirectError, a 2xx body that claims to
//     be JSON and is not, ...)                             -> Unknown
enum class HttpErrorKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    BadResponse,
    Cancel,
    ConnectionError,
    Unknown,
};

// A failed request. statusCode() is set whenever the server answered (always
// for BadResponse); body() holds the decoded answer (JSON value, the text when
// it is not JSON, null when empty). The display text names the kind and, when
// there was an answer, its status code in decimal:
//   "HttpError [bad response]: The server answered with status code 404."
class HttpError : public AppError {
public:
    HttpError(HttpErrorKind kind, QString message, std::optional<int> statusCode = std::nullopt,
              JsonValue body = {});

    HttpErrorKind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    std::optional<int> statusCode() const { return m_statusCode; }
    // True when a response (a status line) came back.
    bool hasResponse() const { return m_statusCode.has_value(); }
    const JsonValue &body() const { return m_body; }

    QString displayText() const override;

    // "connection timeout", "bad response", ... as used in the display text.
    static QString kindName(HttpErrorKind kind);

private:
    HttpErrorKind m_kind;
    QString m_message;
    std::optional<int> m_statusCode;
    JsonValue m_body;
};

}  // namespace corvane
