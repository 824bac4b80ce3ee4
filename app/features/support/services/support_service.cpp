/*
 * Runs the support requests over the shared HttpClient and turns their JSON answers into ticket
 * models. Every call except createTicket sends through wrapped(), which converts an HttpError into
 * a SupportException via supportExceptionFrom. createTicket catches the error itself to tell a
 * success status with a broken body apart from a refusal. supportServiceProvider builds the
 * service from the HTTP client provider.
 */
#include "features/support/services/support_service.h"

#include "core/api/model_json.h"
#include "core/errors/errors.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/http/http_error.h"

namespace corvane {

// A non-empty string "detail" in the body wins over the status, so a 500 carrying detail still
// yields that detail. Otherwise 401 gets the authorization text, no status or anything below 500
// (404, for instance) gets the generic text, and 500 and above gets the server text.
SupportException supportExceptionFrom(const HttpError &error) {
    if (error.body().isObject()) {
        const JsonValue &detail = error.body().toObject().value(QStringLiteral("detail"));
        if (detail.isString() && !detail.toString().isEmpty()) {
            return SupportException(detail.toString());
        }
    }
    const std::optional<int> status = error.statusCode();
    if (status == 401) {
        return SupportException(QStringLiteral("Необходима авторизация."));
    }
    if (!status || *status < 500) {
        return SupportException(QStringLiteral("Не удалось выполнить запрос."));
    }
    return SupportException(QStringLiteral("Ошибка сервера. Попробуй позже."));
}

namespace {

// Sends the request; an HTTP failure comes out as SupportException.
QCoro::Task<HttpResponse> wrapped(std::shared_ptr<HttpClient> client, HttpRequest request) {
    // The conversion happens inside the handler and the throw after it, so the SupportException
    // propagates once the HttpError handler has finished. Exceptions other than HttpError pass
    // through untouched.
    std::optional<SupportException> failure;
    try {
        co_return co_await client->send(std::move(request));
    } catch (const HttpError &error) {
        failure = supportExceptionFrom(error);
    }
    throw *failure;
}

// Builds a request; GET calls leave body empty.
HttpRequest request(const char *method, QString path, std::optional<JsonValue> body = {}) {
    HttpRequest made;
    made.method = QByteArray(method);
    made.path = std::move(path);
    made.body = std::move(body);
    return made;
}

}  // namespace

SupportService::SupportService(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<QList<SupportTicket>> SupportService::getTickets() {
    HttpRequest get = request("GET", QStringLiteral("/support"));
    const HttpResponse response = co_await wrapped(m_client, std::move(get));
    QList<SupportTicket> tickets;
    // Each array element becomes a SupportTicket through fromJson, in the order the service sent
    // them.
    for (const JsonValue &item : record::arrayOfObjects(response.data, "SupportTicket")) {
        tickets.append(SupportTicket::fromJson(item.toObject()));
    }
    co_return tickets;
}

QCoro::Task<SupportTicket> SupportService::createTicket(QString subject, QString body,
                                                        QString priority) {
    const JsonObject payload{{QStringLiteral("subject"), subject},
                             {QStringLiteral("body"), body},
                             {QStringLiteral("priority"), priority}};
    HttpRequest post = request("POST", QStringLiteral("/support"), JsonValue(payload));
    HttpResponse response;
    std::optional<SupportException> failure;
    bool unreadable = false;
    try {
        // Sent directly rather than through wrapped(), since that would lose the status needed
        // below.
        response = co_await m_client->send(std::move(post));
    } catch (const HttpError &error) {
        // A success status whose body is broken: the ticket exists, only its
        // record is lost. That is not the service refusing.
        const std::optional<int> status = error.statusCode();
        // Only statuses 200 through 299 count as unreadable, for example a 201 whose body failed
        // to parse; a missing status does not.
        unreadable = status && *status >= 200 && *status < 300;
        failure = supportExceptionFrom(error);
    }
    // FormatError is thrown instead of SupportException so callers can tell a ticket that may
    // exist from a refused one.
    if (unreadable) {
        throw FormatError(
            QStringLiteral("SupportTicket: the answer to the creation is unreadable"));
    }
    if (failure) {
        throw *failure;
    }
    co_return SupportTicket::fromJson(record::objectBody(response.data, "SupportTicket"));
}

QCoro::Task<TicketDetail> SupportService::getTicket(qint64 id) {
    // Id 42 requests "/support/42".
    HttpRequest get = request("GET", QStringLiteral("/support/") + QString::number(id));
    const HttpResponse response = co_await wrapped(m_client, std::move(get));
    co_return TicketDetail::fromJson(record::objectBody(response.data, "TicketDetail"));
}

QCoro::Task<void> SupportService::sendReply(qint64 id, QString body) {
    const JsonObject payload{{QStringLiteral("body"), body}};
    // Id 42 posts {"body": ...} to "/support/42/reply"; the answer's content is ignored and only a
    // failure matters.
    HttpRequest post = request(
        "POST", QStringLiteral("/support/") + QString::number(id) + QStringLiteral("/reply"),
        JsonValue(payload));
    co_await wrapped(m_client, std::move(post));
}

// The service is built from the client read with ref.watch on httpClientProvider.
const Provider<std::shared_ptr<SupportService>> supportServiceProvider{
    QStringLiteral("supportServiceProvider"),
    [](Ref ref) { return std::make_shared<SupportService>(ref.watch(httpClientProvider)); }};

}  // namespace corvane
