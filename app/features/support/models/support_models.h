#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/errors/errors.h"
#include "core/json/ordered_json.h"

namespace corvane {

// A support request as the service lists it. Strict: an "id" that is
// missing or not an integer, or any member of the wrong type, fails the
// parse with FormatError.
struct SupportTicket {
    SupportTicket() = default;

    qint64 id = 0;
    QString subject;
    // "body", or the first message's body when that is missing or empty.
    QString body;
    // "open", "in_progress", "resolved", "closed" (others are shown as open).
    QString status = QStringLiteral("open");
    // "low", "normal", "high", "urgent".
    QString priority = QStringLiteral("normal");
    // "updated_at", else "created_at", else `now` at parse time. A time with
    // a zone is held in UTC, one without in local time.
    QDateTime date;

    // Only open and in-progress tickets take answers.
    bool isActive() const;

    static SupportTicket fromJson(const JsonObject &json,
                                  const QDateTime &now = QDateTime::currentDateTime());
};

struct SupportMessage {
    SupportMessage() = default;

    QString body;
    // "is_staff"; when absent, "is_admin".
    bool isStaff = false;
    // "created_at", else `now` at parse time.
    QDateTime createdAt;

    static SupportMessage fromJson(const JsonObject &json,
                                   const QDateTime &now = QDateTime::currentDateTime());
};

// A ticket with its conversation in the order received.
struct TicketDetail {
    TicketDetail() = default;

    SupportTicket ticket;
    QList<SupportMessage> messages;

    static TicketDetail fromJson(const JsonObject &json,
                                 const QDateTime &now = QDateTime::currentDateTime());
};

// The failure of every support request; its text is shown as it stands.
class SupportException : public AppError {
public:
    explicit SupportException(QString detail) : m_detail(std::move(detail)) {}
    const QString &detail() const { return m_detail; }
    QString displayText() const override { return m_detail; }

private:
    QString m_detail;
};

}  // namespace corvane
