#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <exception>
#include <memory>

#include "core/container/provider_container.h"
#include "features/support/models/support_models.h"

namespace corvane {

class HttpClient;
class HttpError;

// The failure wrapper of every support request: an HTTP failure becomes
// SupportException with the answer's "detail" text when it has one, else
//   401              "Необходима авторизация."
//   no answer, < 500 "Не удалось выполнить запрос."
//   500 and above    "Ошибка сервера. Попробуй позже."
SupportException supportExceptionFrom(const HttpError &error);

// The support requests over the service client (token, JSON). HTTP failures
// come out as SupportException; others (an answer that cannot be read:
// FormatError) pass through unchanged. A creation answered with a success
// status but an unreadable body is FormatError too: the ticket exists.
class SupportService {
public:
    explicit SupportService(std::shared_ptr<HttpClient> client);

    QCoro::Task<QList<SupportTicket>> getTickets();
    QCoro::Task<SupportTicket> createTicket(QString subject, QString body, QString priority);
    QCoro::Task<TicketDetail> getTicket(qint64 id);
    QCoro::Task<void> sendReply(qint64 id, QString body);

private:
    std::shared_ptr<HttpClient> m_client;
};

extern const Provider<std::shared_ptr<SupportService>> supportServiceProvider;

}  // namespace corvane
