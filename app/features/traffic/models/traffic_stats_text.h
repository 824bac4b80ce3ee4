#pragma once

#include <QList>
#include <QString>

#include "core/json/ordered_json.h"

namespace corvane {

// Texts of the traffic statistics screen; x is in megabytes and every
// rounding takes halves upwards (512.5 → 513 MB, 1.125 GB → 1.13 GB).
// "1.50 GB" from 1024 on, else "512 MB" (the download and upload cards).
QString formatTrafficCard(double megabytes);
// "1.5 GB" from 1024 on, else "512 MB" (the period total).
QString formatTrafficTotal(double megabytes);
// "2.0G" from 1024 on, else "100M" (a day row).
QString formatTrafficDay(double megabytes);

// One bar of the "By day" list.
struct TrafficDayRow {
    TrafficDayRow(QString rowLabel, double rowFraction, QString rowValue)
        : label(std::move(rowLabel)), fraction(rowFraction), value(std::move(rowValue)) {}

    QString label;    // the date; "2025-03-01" shortened to "03-01"
    double fraction;  // of the largest day (at least 1 MB), 0..1
    QString value;    // formatTrafficDay
};

// The service's statistics read leniently: a missing or null member, or one
// of another type, counts as zero or empty.
struct TrafficSummary {
    TrafficSummary() = default;

    double downloadMb = 0;
    double uploadMb = 0;
    double totalMb = 0;
    // The first 30 days, scaled to the largest of all days.
    QList<TrafficDayRow> days;
};

TrafficSummary summariseTraffic(const JsonObject &stats);

}  // namespace corvane
