/*
 * Backs the three support screens: the ticket list, the new-ticket form and one ticket's
 * conversation. Each view model finds its notifier in the ProviderContainer it gets through
 * AppViewModel, subscribes in attached(), and turns every notifier change into a single change
 * signal. Its getters read the notifier's current state anew on each call rather than keeping
 * copies. Actions start QCoro tasks bound to the view model with QCoro::connect, and each task
 * holds a QPointer to itself because the screen may be destroyed while a request is awaited. Until
 * a notifier is available, the getters report loading and empty values.
 */
#include "features/support/screens/support_view_models.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include "core/router/router.h"
#include "features/support/models/support_text.h"
#include "features/support/providers/support_providers.h"
#include "shared/controls/snack_bar_service.h"

namespace corvane {

namespace {

// These are the failure texts posted through failureFor4Seconds; the unreadable one points the
// user to the list because the ticket may already exist.
const QString kCreateFailed = QStringLiteral("Не удалось создать обращение. Попробуй ещё раз.");
const QString kCreateUnreadable =
    QStringLiteral("Ответ сервиса не прочитан. Проверь список: обращение могло быть создано.");
const QString kReplyFailed = QStringLiteral("Не удалось отправить. Попробуй ещё раз.");

// Posts a failure snack bar that stays for 4000 ms; with no container nothing is posted.
void failureFor4Seconds(ProviderContainer *providers, const QString &text) {
    if (providers != nullptr) {
        providers->read(snackBarServiceProvider)
            ->post(SnackBarMessage(text, SnackBarMessage::Kind::Failure, 4000));
    }
}

}  // namespace

// --- list -----------------------------------------------------------------

SupportListViewModel::SupportListViewModel(QObject *parent)
    : AppViewModel(parent), m_clock([] { return QDateTime::currentDateTime(); }) {}

void SupportListViewModel::attached() {
    // The subscription only forwards changes as changed(), so every bound property is read again;
    // the immediate emit makes the screen re-read now that a container is attached.
    m_subscription = container()->listenChanges(ticketListProvider, [this] { emit changed(); });
    emit changed();
}

TicketListNotifier *SupportListViewModel::notifier() const {
    ProviderContainer *providers = container();
    return providers != nullptr ? providers->notifier(ticketListProvider) : nullptr;
}

// With no notifier yet the screen counts as loading, so it never shows the empty or error state
// before a notifier exists.
bool SupportListViewModel::loading() const {
    const TicketListNotifier *list = notifier();
    return list == nullptr || list->state().isLoading();
}

// An error counts only when no load is running; while a reload runs the screen shows loading
// instead.
bool SupportListViewModel::hasError() const {
    const TicketListNotifier *list = notifier();
    return list != nullptr && !list->state().isLoading() && list->state().hasError();
}

QString SupportListViewModel::errorText() const {
    // hasError() being true means notifier() returned a notifier, so the dereference here always
    // has one.
    return hasError() ? notifier()->state().errorText() : QString();
}

// Empty means a finished load whose value holds no tickets; an error or a pending load is never
// empty.
bool SupportListViewModel::isEmpty() const {
    const TicketListNotifier *list = notifier();
    return list != nullptr && !list->state().isLoading() && list->state().hasValue() &&
           list->state().value().isEmpty();
}

// Builds one map per ticket in the notifier's order, with status and priority turned into label
// and tone texts; while loading or without a value the list is empty.
QVariantList SupportListViewModel::tickets() const {
    QVariantList list;
    const TicketListNotifier *holder = notifier();
    if (holder == nullptr || holder->state().isLoading() || !holder->state().hasValue()) {
        return list;
    }
    // A single clock reading serves every row, so all relative dates are computed against the same
    // moment.
    const QDateTime now = m_clock();
    for (const SupportTicket &ticket : holder->state().value()) {
        list.append(QVariantMap{
            {QStringLiteral("id"), ticket.id},
            {QStringLiteral("subject"), ticket.subject},
            {QStringLiteral("body"), ticket.body},
            {QStringLiteral("statusLabel"), supportStatusLabel(ticket.status)},
            {QStringLiteral("statusTone"), supportStatusTone(ticket.status)},
            {QStringLiteral("priorityLabel"), supportPriorityLabel(ticket.priority)},
            {QStringLiteral("priorityTone"), supportPriorityTone(ticket.priority)},
            {QStringLiteral("date"), supportRelativeDate(ticket.date, now)},
        });
    }
    return list;
}

// Starts the notifier's load and ignores its result; the new state reaches the screen through the
// subscription made in attached(). Without a notifier nothing happens.
void SupportListViewModel::reload() {
    if (TicketListNotifier *list = notifier()) {
        QCoro::connect(list->load(), this, [] {});
    }
}

// Pushes the thread route; id 42 gives "/support/42".
void SupportListViewModel::openTicket(qint64 id) {
    push(QStringLiteral("/support/") + QString::number(id));
}

// Without a router there is nowhere to show the form, so nothing starts.
void SupportListViewModel::createTicket() {
    if (router() != nullptr) {
        QCoro::connect(createTicketTask(), this, [] {});
    }
}

// Opens the form and waits until it is closed, whatever its result, then reloads the list so a
// ticket created there shows up. The QPointer check skips the reload if the list view model was
// destroyed meanwhile.
QCoro::Task<void> SupportListViewModel::createTicketTask() {
    QPointer<SupportListViewModel> self(this);
    Router *current = router();
    const QString form = QStringLiteral("/support/new");
    co_await current->pushForResult(form);
    if (self) {
        self->reload();
    }
}

// --- new ticket -----------------------------------------------------------

SupportNewViewModel::SupportNewViewModel(QObject *parent) : AppViewModel(parent) {}

// The callback is empty because this form shows nothing from the list; only holding
// m_listSubscription matters.
void SupportNewViewModel::attached() {
    m_listSubscription = container()->listenChanges(ticketListProvider, [] {});
}

void SupportNewViewModel::setSubject(const QString &subject) {
    if (subject != m_subject) {
        m_subject = subject;
        emit subjectChanged();
    }
}

void SupportNewViewModel::setDescription(const QString &description) {
    if (description != m_description) {
        m_description = description;
        emit descriptionChanged();
    }
}

// Only the four known values are accepted; anything else, such as "critical", leaves the priority
// unchanged and emits nothing.
void SupportNewViewModel::setPriority(const QString &priority) {
    static const QStringList known = {QStringLiteral("low"), QStringLiteral("normal"),
                                      QStringLiteral("high"), QStringLiteral("urgent")};
    if (known.contains(priority) && priority != m_priority) {
        m_priority = priority;
        emit priorityChanged();
    }
}

// Checks trimmed texts and always emits errorsChanged, even when no error changed. Example:
// subject "  abc " trims to 3 characters and gets the 5-character message, and an empty
// description gets the 10-character message. Returns true only when both errors are empty.
bool SupportNewViewModel::validate() {
    const QString subject = m_subject.trimmed();
    if (subject.isEmpty()) {
        m_subjectError = QStringLiteral("Укажи тему обращения");
    } else if (subject.size() < 5) {
        m_subjectError = QStringLiteral("Минимум 5 символов");
    } else {
        m_subjectError.clear();
    }
    m_descriptionError =
        m_description.trimmed().size() < 10 ? QStringLiteral("Минимум 10 символов") : QString();
    emit errorsChanged();
    return m_subjectError.isEmpty() && m_descriptionError.isEmpty();
}

void SupportNewViewModel::send() {
    // m_busy blocks a second send while one is in flight; a failed check returns after the errors
    // have been shown.
    if (m_busy || container() == nullptr || !validate()) {
        return;
    }
    // The trimmed texts are sent, not the raw field contents.
    QCoro::connect(sendTask(m_subject.trimmed(), m_description.trimmed(), m_priority), this, [] {});
}

QCoro::Task<void> SupportNewViewModel::sendTask(QString subject, QString description,
                                                QString priority) {
    // self and list are QPointers because either may be gone when the await resumes; after it,
    // members are reached only through self.
    QPointer<SupportNewViewModel> self(this);
    QPointer<TicketListNotifier> list = container()->notifier(ticketListProvider);
    m_busy = true;
    emit busyChanged();
    TicketListNotifier::CreateResult result;
    // With no notifier the request is skipped and result keeps its default value.
    if (list) {
        result = co_await list->createTicket(subject, description, priority);
    }
    if (!self) {
        co_return;
    }
    self->m_busy = false;
    emit self->busyChanged();
    Router *current = self->router();
    switch (result.outcome) {
        // Pops the form and pushes the new ticket's thread, so the thread takes the form's place.
        case TicketListNotifier::CreateOutcome::Created:
            if (current != nullptr) {
                current->pop();
                current->push(QStringLiteral("/support/") + QString::number(result.ticket->id));
            }
            break;
        case TicketListNotifier::CreateOutcome::Unreadable:
            // Sending again could make a second ticket: show the list, which
            // has just been loaded again, instead.
            failureFor4Seconds(self->container(), kCreateUnreadable);
            if (current != nullptr) {
                // When the form cannot be popped there is nothing to return to, so the list route
                // is opened directly.
                if (current->canPop()) {
                    current->pop();
                } else {
                    current->go(QStringLiteral("/support"));
                }
            }
            break;
        // A refusal keeps the form and its texts so the user can try again.
        case TicketListNotifier::CreateOutcome::Refused:
            failureFor4Seconds(self->container(), kCreateFailed);
            break;
    }
}

// --- thread ---------------------------------------------------------------

SupportThreadViewModel::SupportThreadViewModel(QObject *parent) : AppViewModel(parent) {}

// Follows the ticket only if an id is already set; otherwise setTicketId follows it once the id
// arrives.
void SupportThreadViewModel::attached() {
    follow();
}

// A new id re-follows at once, replacing m_subscription with one for the new ticket.
void SupportThreadViewModel::setTicketId(int id) {
    if (id != m_ticketId) {
        m_ticketId = id;
        emit ticketIdChanged();
        follow();
    }
}

void SupportThreadViewModel::follow() {
    ProviderContainer *providers = container();
    // Ids of 0 or below mean no ticket yet (0 is the initial value), so nothing is followed.
    if (providers == nullptr || m_ticketId <= 0) {
        return;
    }
    // Each change re-emits changed(); scrollToEnd() follows only when the thread has a value and
    // no load is running, so the screen jumps to the end after a load finishes.
    m_subscription = providers->listenChanges(ticketThreadProviderFamily(m_ticketId), [this] {
        emit changed();
        const TicketThreadNotifier *thread = notifier();
        if (thread != nullptr && thread->state().hasValue() && !thread->state().isLoading()) {
            emit scrollToEnd();
        }
    });
    // The returned notifier is discarded; the call is made for its effect on the container, before
    // the immediate changed() lets the screen read the current state.
    providers->notifier(ticketThreadProviderFamily(m_ticketId));
    emit changed();
}

TicketThreadNotifier *SupportThreadViewModel::notifier() const {
    ProviderContainer *providers = container();
    // Returns no notifier without a container or a positive id, which the getters below treat as
    // loading.
    if (providers == nullptr || m_ticketId <= 0) {
        return nullptr;
    }
    return providers->notifier(ticketThreadProviderFamily(m_ticketId));
}

bool SupportThreadViewModel::loading() const {
    const TicketThreadNotifier *thread = notifier();
    return thread == nullptr || thread->state().isLoading();
}

bool SupportThreadViewModel::hasError() const {
    const TicketThreadNotifier *thread = notifier();
    return thread != nullptr && !thread->state().isLoading() && thread->state().hasError();
}

QString SupportThreadViewModel::errorText() const {
    return hasError() ? notifier()->state().errorText() : QString();
}

// hasData() guards the getters below it: it ensures a notifier with a finished value before
// value() is read.
bool SupportThreadViewModel::hasData() const {
    const TicketThreadNotifier *thread = notifier();
    return thread != nullptr && !thread->state().isLoading() && thread->state().hasValue();
}

QString SupportThreadViewModel::subject() const {
    return hasData() ? notifier()->state().value().ticket.subject : QString();
}

QString SupportThreadViewModel::statusLabel() const {
    return hasData() ? supportStatusLabel(notifier()->state().value().ticket.status) : QString();
}

QString SupportThreadViewModel::statusTone() const {
    return hasData() ? supportStatusTone(notifier()->state().value().ticket.status) : QString();
}

bool SupportThreadViewModel::active() const {
    return hasData() && notifier()->state().value().ticket.isActive();
}

// Only the "resolved" status gives the solved note; every other status, active ones included,
// gives the closed note.
QString SupportThreadViewModel::closedNote() const {
    if (!hasData()) {
        return QString();
    }
    return notifier()->state().value().ticket.status == QLatin1String("resolved")
               ? QStringLiteral("Обращение решено")
               : QStringLiteral("Обращение закрыто");
}

// Builds one map per message in the notifier's order, with the time formatted by
// supportMessageTime.
QVariantList SupportThreadViewModel::messages() const {
    QVariantList list;
    if (!hasData()) {
        return list;
    }
    for (const SupportMessage &message : notifier()->state().value().messages) {
        list.append(QVariantMap{{QStringLiteral("body"), message.body},
                                {QStringLiteral("isStaff"), message.isStaff},
                                {QStringLiteral("time"), supportMessageTime(message.createdAt)}});
    }
    return list;
}

void SupportThreadViewModel::setDraft(const QString &draft) {
    if (draft != m_draft) {
        m_draft = draft;
        emit draftChanged();
    }
}

// As in the list's reload, the result is ignored and the new state arrives through the
// subscription.
void SupportThreadViewModel::reload() {
    if (TicketThreadNotifier *thread = notifier()) {
        QCoro::connect(thread->load(), this, [] {});
    }
}

void SupportThreadViewModel::send() {
    const QString text = m_draft.trimmed();
    // Does nothing while a reply is already sending, when the draft holds only spaces, or when
    // there is no ticket.
    if (m_sending || text.isEmpty() || notifier() == nullptr) {
        return;
    }
    QCoro::connect(sendTask(text), this, [] {});
}

QCoro::Task<void> SupportThreadViewModel::sendTask(QString text) {
    QPointer<SupportThreadViewModel> self(this);
    QPointer<TicketThreadNotifier> thread = notifier();
    m_sending = true;
    emit sendingChanged();
    // The field is cleared before the request so the reply visibly leaves it; on failure the
    // trimmed text is put back.
    setDraft(QString());
    const bool sent = co_await thread->sendReply(text);
    // The view model may have been destroyed during the await; in that case this returns without
    // touching any member.
    if (!self) {
        co_return;
    }
    self->m_sending = false;
    emit self->sendingChanged();
    if (sent) {
        // A reply that was sent scrolls the conversation to the end.
        emit self->scrollToEnd();
    } else {
        failureFor4Seconds(self->container(), kReplyFailed);
        self->setDraft(text);
    }
}

}  // namespace corvane
