#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QVariantList>
#include <functional>

#include "core/container/provider_container.h"
#include "shared/view_models/app_view_model.h"

namespace corvane {

class TicketListNotifier;
class TicketThreadNotifier;

// The ticket list ("/support").
//
// For the screen:
//   app; loading; hasError; errorText; isEmpty
//   tickets ([{id, subject, body, statusLabel, statusTone, priorityLabel,
//              priorityTone, date}])
//   reload(), openTicket(id), createTicket() (the form; the list loads
//   again when it returns)
class SupportListViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(QVariantList tickets READ tickets NOTIFY changed)

public:
    explicit SupportListViewModel(QObject *parent = nullptr);

    bool loading() const;
    bool hasError() const;
    QString errorText() const;
    bool isEmpty() const;
    QVariantList tickets() const;

    Q_INVOKABLE void reload();
    Q_INVOKABLE void openTicket(qint64 id);
    Q_INVOKABLE void createTicket();

    // Tests fix the clock of the relative dates.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

signals:
    void changed();

protected:
    void attached() override;

private:
    TicketListNotifier *notifier() const;
    QCoro::Task<void> createTicketTask();

    Subscription m_subscription;
    std::function<QDateTime()> m_clock;
};

// The new-ticket form ("/support/new"), checked only when it is sent.
//
// For the screen:
//   app; subject, description, priority ("low", "normal", "high", "urgent")
//   subjectError, descriptionError; busy
//   send()
class SupportNewViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY subjectChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString priority READ priority WRITE setPriority NOTIFY priorityChanged)
    Q_PROPERTY(QString subjectError READ subjectError NOTIFY errorsChanged)
    Q_PROPERTY(QString descriptionError READ descriptionError NOTIFY errorsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit SupportNewViewModel(QObject *parent = nullptr);

    QString subject() const { return m_subject; }
    void setSubject(const QString &subject);
    QString description() const { return m_description; }
    void setDescription(const QString &description);
    QString priority() const { return m_priority; }
    void setPriority(const QString &priority);
    QString subjectError() const { return m_subjectError; }
    QString descriptionError() const { return m_descriptionError; }
    bool busy() const { return m_busy; }

    Q_INVOKABLE void send();

signals:
    void subjectChanged();
    void descriptionChanged();
    void priorityChanged();
    void errorsChanged();
    void busyChanged();

protected:
    void attached() override;

private:
    bool validate();
    QCoro::Task<void> sendTask(QString subject, QString description, QString priority);

    QString m_subject;
    QString m_description;
    QString m_priority = QStringLiteral("normal");
    QString m_subjectError;
    QString m_descriptionError;
    bool m_busy = false;
    // Keeps the list alive while the form is open: the new ticket lands in it.
    Subscription m_listSubscription;
};

// The conversation of one ticket ("/support/:id").
//
// For the screen:
//   app; ticketId (from the route)
//   loading; hasError; errorText; hasData
//   subject, statusLabel, statusTone, active, closedNote
//   messages ([{body, isStaff, time}])
//   draft (the reply field's text); sending
//   send(), reload(); scrollToEnd() is emitted after every load and sent reply
class SupportThreadViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int ticketId READ ticketId WRITE setTicketId NOTIFY ticketIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
    Q_PROPERTY(QString subject READ subject NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(QString statusTone READ statusTone NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(QString closedNote READ closedNote NOTIFY changed)
    Q_PROPERTY(QVariantList messages READ messages NOTIFY changed)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

public:
    explicit SupportThreadViewModel(QObject *parent = nullptr);

    int ticketId() const { return int(m_ticketId); }
    void setTicketId(int id);
    bool loading() const;
    bool hasError() const;
    QString errorText() const;
    bool hasData() const;
    QString subject() const;
    QString statusLabel() const;
    QString statusTone() const;
    bool active() const;
    QString closedNote() const;
    QVariantList messages() const;
    QString draft() const { return m_draft; }
    void setDraft(const QString &draft);
    bool sending() const { return m_sending; }

    Q_INVOKABLE void send();
    Q_INVOKABLE void reload();

signals:
    void ticketIdChanged();
    void changed();
    void draftChanged();
    void sendingChanged();
    void scrollToEnd();

protected:
    void attached() override;

private:
    void follow();
    TicketThreadNotifier *notifier() const;
    QCoro::Task<void> sendTask(QString text);

    qint64 m_ticketId = 0;
    QString m_draft;
    bool m_sending = false;
    Subscription m_subscription;
};

}  // namespace corvane
