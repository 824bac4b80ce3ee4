/*
 * Notifiers holding the support ticket list and one ticket's conversation as async values. build
 * takes the service from supportServiceProvider, starts load and returns a loading state. load
 * shows loading, awaits the service, and stores the data or the error only if the notifier still
 * exists, is mounted and this is its newest load. createTicket and sendReply call the service,
 * then await a reload so the shown list or thread includes the change. Both providers are
 * auto-disposed.
 */
#include "features/support/providers/support_providers.h"

#include <QPointer>

#include "core/errors/errors.h"
#include "features/support/services/support_service.h"

namespace corvane {

TicketListNotifier::State TicketListNotifier::build() {
    m_service = ref().watch(supportServiceProvider);
    QCoro::connect(load(), this, [] {});
    return State::loading();
}

QCoro::Task<void> TicketListNotifier::load() {
    QPointer<TicketListNotifier> self(this);
    // Each load bumps the generation: if load 1 and then load 2 start and load 1 answers last, its
    // 1 differs from 2 and its answer is dropped.
    const int generation = ++m_generation;
    // The service is copied before the await, so the coroutine reads no member of a notifier that
    // may be destroyed meanwhile.
    const std::shared_ptr<SupportService> service = m_service;
    setState(State::loading());
    std::optional<QList<SupportTicket>> tickets;
    std::exception_ptr failure;
    try {
        tickets = co_await service->getTickets();
    } catch (...) {
        failure = std::current_exception();
    }
    // A newer load (or the notifier's end) makes this answer stale.
    if (!self || !self->mounted() || generation != self->m_generation) {
        co_return;
    }
    // No tickets means the call threw, and failure holds that exception.
    self->setState(tickets ? State::data(*tickets) : State::error(failure));
}

QCoro::Task<TicketListNotifier::CreateResult> TicketListNotifier::createTicket(QString subject,
                                                                               QString body,
                                                                               QString priority) {
    QPointer<TicketListNotifier> self(this);
    const std::shared_ptr<SupportService> service = m_service;
    std::optional<SupportTicket> created;
    bool refused = false;
    try {
        created = co_await service->createTicket(subject, body, priority);
    } catch (const SupportException &) {
        refused = true;
    } catch (...) {
        // The service took the request, but its answer could not be read:
        // the ticket may exist.
    }
    if (refused) {
        co_return CreateResult(CreateOutcome::Refused);
    }
    // The reload also runs after an unreadable answer, since the ticket may exist; it is skipped
    // when the notifier is gone or unmounted.
    if (self && self->mounted()) {
        co_await self->load();
    }
    if (created) {
        co_return CreateResult(CreateOutcome::Created, created);
    }
    // Reached when the call threw something other than SupportException, so the answer could not
    // be read.
    co_return CreateResult(CreateOutcome::Unreadable);
}

TicketThreadNotifier::State TicketThreadNotifier::build() {
    m_service = ref().watch(supportServiceProvider);
    QCoro::connect(load(), this, [] {});
    return State::loading();
}

QCoro::Task<void> TicketThreadNotifier::load() {
    QPointer<TicketThreadNotifier> self(this);
    const int generation = ++m_generation;
    const std::shared_ptr<SupportService> service = m_service;
    // The id is copied with the service so the request does not depend on the notifier after the
    // await.
    const qint64 id = m_id;
    setState(State::loading());
    std::optional<TicketDetail> detail;
    std::exception_ptr failure;
    try {
        detail = co_await service->getTicket(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted() || generation != self->m_generation) {
        co_return;
    }
    self->setState(detail ? State::data(*detail) : State::error(failure));
}

QCoro::Task<bool> TicketThreadNotifier::sendReply(QString text) {
    QPointer<TicketThreadNotifier> self(this);
    const std::shared_ptr<SupportService> service = m_service;
    const qint64 id = m_id;
    try {
        co_await service->sendReply(id, text);
    } catch (...) {
        // Any failure returns false at once, without reloading the conversation.
        co_return false;
    }
    if (self && self->mounted()) {
        co_await self->load();
    }
    co_return true;
}

const NotifierProvider<TicketListNotifier> ticketListProvider{
    QStringLiteral("ticketListProvider"), [] { return std::make_unique<TicketListNotifier>(); },
    Lifetime::autoDispose};

// One notifier per ticket id, each built with its id and dropped on its own when unwatched.
const NotifierProviderFamily<TicketThreadNotifier, qint64> ticketThreadProviderFamily{
    QStringLiteral("ticketThreadProviderFamily"),
    [](qint64 id) { return std::make_unique<TicketThreadNotifier>(id); }, Lifetime::autoDispose};

}  // namespace corvane
