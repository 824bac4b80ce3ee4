/*
 * Parses support records from JSON objects into SupportTicket, SupportMessage and TicketDetail.
 * Field reads go through the record:: helpers, which report a member of the wrong type; absent
 * optional members fall back to the struct defaults or empty text. Dates come from firstDate,
 * which takes the first listed key whose text parses as an ISO time, else the caller's now.
 * TicketDetail parses the ticket from the same object, then each element of "messages" as a
 * SupportMessage, in list order.
 */
#include "features/support/models/support_models.h"

#include "core/api/model_json.h"
#include "core/utils/date_time_text.h"

namespace corvane {

namespace {

// The first of the keys whose text reads as a date; a key holding another
// type than text fails the record.
QDateTime firstDate(const JsonObject &json, const char *record,
                    std::initializer_list<const char *> keys, const QDateTime &fallback) {
    for (const char *key : keys) {
        const std::optional<QString> text =
            record::optionalString(json, record, QString::fromLatin1(key));
        // A key with no text moves on to the next key.
        if (!text) {
            continue;
        }
        // Text that does not parse also moves on: an unreadable "updated_at" with a valid
        // "created_at" gives the creation time.
        if (const std::optional<QDateTime> date = parseIsoDateTime(*text)) {
            return *date;
        }
    }
    return fallback;
}

const JsonArray *messageList(const JsonObject &json, const char *record) {
    const JsonValue &messages = json.value(QStringLiteral("messages"));
    // A null "messages" value gives nullptr, which callers treat as no messages.
    if (messages.isNull()) {
        return nullptr;
    }
    if (!messages.isArray()) {
        record::typeError(record, QStringLiteral("messages"), "a list", messages);
    }
    return &messages.toArray();
}

}  // namespace

bool SupportTicket::isActive() const {
    return status == QLatin1String("open") || status == QLatin1String("in_progress");
}

SupportTicket SupportTicket::fromJson(const JsonObject &json, const QDateTime &now) {
    constexpr const char *kRecord = "SupportTicket";
    SupportTicket ticket;
    // "id" is required; an absent or non-integer id fails the parse, while every other member may
    // be missing.
    ticket.id = record::requiredInt(json, kRecord, QStringLiteral("id"));
    ticket.subject =
        record::optionalString(json, kRecord, QStringLiteral("subject")).value_or(QString());
    ticket.body = record::optionalString(json, kRecord, QStringLiteral("body")).value_or(QString());
    const JsonArray *messages = messageList(json, kRecord);
    // The first message's body is used only when "body" is missing or empty and the list has at
    // least one element; only that first element is type-checked here.
    if (ticket.body.isEmpty() && messages != nullptr && !messages->empty()) {
        const JsonValue &first = messages->front();
        if (!first.isObject()) {
            record::typeError(kRecord, QStringLiteral("messages"), "a list of objects", first);
        }
        ticket.body = record::optionalString(first.toObject(), kRecord, QStringLiteral("body"))
                          .value_or(QString());
    }
    // value_or keeps the member's default, so an absent status reads "open" and an absent priority
    // "normal".
    ticket.status =
        record::optionalString(json, kRecord, QStringLiteral("status")).value_or(ticket.status);
    ticket.priority =
        record::optionalString(json, kRecord, QStringLiteral("priority")).value_or(ticket.priority);
    ticket.date = firstDate(json, kRecord, {"updated_at", "created_at"}, now);
    return ticket;
}

SupportMessage SupportMessage::fromJson(const JsonObject &json, const QDateTime &now) {
    constexpr const char *kRecord = "SupportMessage";
    // The id is checked but not stored: a message without an integer "id" fails the parse.
    record::requiredInt(json, kRecord, QStringLiteral("id"));
    SupportMessage message;
    message.body =
        record::optionalString(json, kRecord, QStringLiteral("body")).value_or(QString());
    const std::optional<bool> staff =
        record::optionalBool(json, kRecord, QStringLiteral("is_staff"));
    const std::optional<bool> admin =
        record::optionalBool(json, kRecord, QStringLiteral("is_admin"));
    // "is_staff" wins whenever present, even when false: is_staff false with is_admin true gives a
    // non-staff message.
    message.isStaff = staff ? *staff : admin.value_or(false);
    message.createdAt = firstDate(json, kRecord, {"created_at"}, now);
    return message;
}

TicketDetail TicketDetail::fromJson(const JsonObject &json, const QDateTime &now) {
    TicketDetail detail;
    detail.ticket = SupportTicket::fromJson(json, now);
    if (const JsonArray *messages = messageList(json, "TicketDetail")) {
        for (const JsonValue &item : *messages) {
            // A single non-object element fails the whole detail, not just that message.
            if (!item.isObject()) {
                record::typeError("TicketDetail", QStringLiteral("messages"), "a list of objects",
                                  item);
            }
            detail.messages.append(SupportMessage::fromJson(item.toObject(), now));
        }
    }
    return detail;
}

}  // namespace corvane
