#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>
#include <optional>

#include "core/json/ordered_json.h"

namespace corvane {

// How the news cards and the promo banner read an announcement of the
// service ("title", "body", "image_url", "cta_text", "cta_url",
// "created_at", "id").

// A field in its display form: a text as it is, a number as its decimal
// text, a boolean as "true"/"false"; missing or null is empty.
QString announcementText(const JsonObject &announcement, const QString &key);

// The id an impression is recorded under: only an integer "id" counts (a
// text or a fraction sends nothing).
std::optional<qint64> announcementImpressionId(const JsonObject &announcement);

// The date line of a news card: an ISO 8601 date-time shown on the local
// calendar as "05.03.2025"; empty for anything that does not parse.
QString newsDateText(const QString &isoText, const QTimeZone &zone = QTimeZone::systemTimeZone());

// The fields QML shows, each as text: title, body, imageUrl, ctaText,
// ctaUrl, date (news only).
QVariantMap announcementForDisplay(const JsonObject &announcement);

}  // namespace corvane
