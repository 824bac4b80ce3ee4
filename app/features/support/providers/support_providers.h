#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>
#include <optional>

#include "core/container/async_value.h"
#include "core/container/provider_container.h"
#include "features/support/models/support_models.h"

namespace corvane {

class SupportService;

// The ticket list; loads when it is created.
class TicketListNotifier : public Notifier<AsyncValue<QList<SupportTicket>>> {
    Q_OBJECT

public:
    // How a creation ended.
    enum class CreateOutcome {
        Created,     // the ticket exists and the list shows it
        Refused,     // the service said no (SupportException)
        Unreadable,  // sent, but the answer could not be read: the ticket may
                     // exist, so the list was loaded again instead
    };
    struct CreateResult {
        CreateResult(CreateOutcome how = CreateOutcome::Refused,
                     std::optional<SupportTicket> created = std::nullopt)
            : outcome(how), ticket(std::move(created)) {}
        CreateOutcome outcome;
        std::optional<SupportTicket> ticket;
    };

    // Loading (the earlier list is not kept), then the list or the failure.
    QCoro::Task<void> load();
    // Creates the ticket and, when it may exist, reloads the list before
    // returning. Never throws.
    QCoro::Task<CreateResult> createTicket(QString subject, QString body, QString priority);

protected:
    State build() override;

private:
    std::shared_ptr<SupportService> m_service;
    int m_generation = 0;
};

// The conversation of one ticket; loads when it is created.
class TicketThreadNotifier : public Notifier<AsyncValue<TicketDetail>> {
    Q_OBJECT

public:
    explicit TicketThreadNotifier(qint64 id) : m_id(id) {}

    qint64 id() const { return m_id; }
    QCoro::Task<void> load();
    // Sends, then loads the conversation again; false when the service
    // refused or the request failed. A notifier dropped meanwhile (its screen
    // closed) does not load again.
    QCoro::Task<bool> sendReply(QString text);

protected:
    State build() override;

private:
    qint64 m_id;
    std::shared_ptr<SupportService> m_service;
    int m_generation = 0;
};

// Dropped when no screen watches them; coming back loads again.
extern const NotifierProvider<TicketListNotifier> ticketListProvider;
extern const NotifierProviderFamily<TicketThreadNotifier, qint64> ticketThreadProviderFamily;

}  // namespace corvane
