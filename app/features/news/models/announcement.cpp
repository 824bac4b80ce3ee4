/*
 * Turns an announcement JSON object into the texts QML shows. Each field goes through
 * announcementText, which gives an empty text for a missing, null, array or object value. The
 * "created_at" text is then passed to newsDateText to become a day-month-year line.
 * announcementImpressionId reads "id" on its own and yields a value only when it is an integer.
 */
#include "features/news/models/announcement.h"

#include <QTimeZone>

namespace corvane {

QString announcementText(const JsonObject &announcement, const QString &key) {
    const JsonValue *value = announcement.find(key);
    if (value == nullptr) {
        return {};
    }
    switch (value->type()) {
        case JsonValue::Type::String:
            return value->toString();
        case JsonValue::Type::Integer:
            return QString::number(value->toInteger());
        case JsonValue::Type::Double:
            // With 17 significant digits a double keeps all its precision, so 0.1 prints as
            // 0.10000000000000001 rather than as 0.1.
            return QString::number(value->toDouble(), 'g', 17);
        case JsonValue::Type::Bool:
            return value->toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case JsonValue::Type::Null:
        case JsonValue::Type::Array:
        case JsonValue::Type::Object:
            break;
    }
    return {};
}

std::optional<qint64> announcementImpressionId(const JsonObject &announcement) {
    const JsonValue &id = announcement.value(QStringLiteral("id"));
    if (!id.isInteger()) {
        return std::nullopt;
    }
    return id.toInteger();
}

QString newsDateText(const QString &isoText, const QTimeZone &zone) {
    const QString text = isoText.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A text the millisecond form rejects gets a second try with Qt::ISODate; only when both fail
    // is the date empty.
    if (!time.isValid()) {
        time = QDateTime::fromString(text, Qt::ISODate);
    }
    if (!time.isValid()) {
        return {};
    }
    // The instant is moved into the zone before formatting, so its calendar day can change: 22:30
    // UTC shown in a UTC+3 zone falls on the next day.
    return time.toTimeZone(zone).toString(QStringLiteral("dd.MM.yyyy"));
}

QVariantMap announcementForDisplay(const JsonObject &announcement) {
    // Every key is always present in the map, with an empty text where the announcement lacks the
    // field, so QML never sees an undefined one.
    return {
        {QStringLiteral("title"), announcementText(announcement, QStringLiteral("title"))},
        {QStringLiteral("body"), announcementText(announcement, QStringLiteral("body"))},
        {QStringLiteral("imageUrl"), announcementText(announcement, QStringLiteral("image_url"))},
        {QStringLiteral("ctaText"), announcementText(announcement, QStringLiteral("cta_text"))},
        {QStringLiteral("ctaUrl"), announcementText(announcement, QStringLiteral("cta_url"))},
        {QStringLiteral("date"),
         newsDateText(announcementText(announcement, QStringLiteral("created_at")))},
    };
}

}  // namespace corvane
