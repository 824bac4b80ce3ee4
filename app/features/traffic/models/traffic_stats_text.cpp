/*
 * Formats megabyte figures for the traffic screen, and condenses the service's statistics object
 * into a TrafficSummary of totals and day rows scaled against the busiest day.
 */
#include "features/traffic/models/traffic_stats_text.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

constexpr int kShownDays = 30;

// Example: fixed(512.5, 0) is floor(513.000000001) = 513, and fixed(1.125, 2) is
// floor(113.000000001) / 100 = 1.13.
QString fixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // The nudge keeps halves that binary fractions store a hair below .5
    // (1.125 is exact, 1.005 is not) on the upper side.
    const double rounded = std::floor(value * scale + 0.5 + 1e-9) / scale;
    return QString::number(rounded, 'f', decimals);
}

QString scaled(double megabytes, int gigabyteDecimals, const QString &gigabytes,
               const QString &megabytesUnit) {
    // The unit is chosen before rounding, so 1023.6 MB stays in megabytes and reads "1024 MB".
    if (megabytes >= 1024) {
        return fixed(megabytes / 1024, gigabyteDecimals) + gigabytes;
    }
    return fixed(megabytes, 0) + megabytesUnit;
}

// A member that is missing or not a number reads as 0.
double number(const JsonObject &object, const QString &key) {
    const JsonValue &value = object.value(key);
    return value.isNumber() ? value.toDouble() : 0.0;
}

}  // namespace

QString formatTrafficCard(double megabytes) {
    return scaled(megabytes, 2, QStringLiteral(" GB"), QStringLiteral(" MB"));
}

QString formatTrafficTotal(double megabytes) {
    return scaled(megabytes, 1, QStringLiteral(" GB"), QStringLiteral(" MB"));
}

QString formatTrafficDay(double megabytes) {
    return scaled(megabytes, 1, QStringLiteral("G"), QStringLiteral("M"));
}

TrafficSummary summariseTraffic(const JsonObject &stats) {
    TrafficSummary summary;
    summary.downloadMb = number(stats, QStringLiteral("total_download_mb"));
    summary.uploadMb = number(stats, QStringLiteral("total_upload_mb"));
    summary.totalMb = number(stats, QStringLiteral("total_mb"));
    const JsonValue &daily = stats.value(QStringLiteral("daily"));
    if (!daily.isArray()) {
        return summary;
    }
    // Starting at 1.0 keeps the divisor positive: all-zero days give fractions of 0, and a busiest
    // day of 0.5 MB gives 0.5 rather than 1. The maximum spans every entry, not only the shown
    // ones.
    double scale = 1.0;
    for (const JsonValue &entry : daily.toArray()) {
        if (entry.isObject()) {
            scale = std::max(scale, number(entry.toObject(), QStringLiteral("total_mb")));
        }
    }
    for (const JsonValue &entry : daily.toArray()) {
        if (summary.days.size() >= kShownDays) {
            break;
        }
        // A non-object entry still yields a row, with an empty label and 0 MB.
        const JsonObject day = entry.isObject() ? entry.toObject() : JsonObject();
        QString date = day.value(QStringLiteral("date")).toString();
        // Labels longer than nine characters drop their first five characters.
        if (date.size() > 9) {
            date = date.mid(5);
        }
        const double total = number(day, QStringLiteral("total_mb"));
        // The clamp keeps a negative total at a fraction of 0.
        summary.days.append(
            TrafficDayRow(date, std::clamp(total / scale, 0.0, 1.0), formatTrafficDay(total)));
    }
    return summary;
}

}  // namespace corvane
