#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/api/region_model.h"

namespace corvane {

// One row of the region list: the service's region and a latency. Nothing
// in this client measures latency, so it stays empty; the field is kept so
// that the ranking reads as it would with one.
struct RegionWithPing {
    RegionModel region;
    std::optional<int> pingMs;

    explicit RegionWithPing(RegionModel model, std::optional<int> ping = std::nullopt)
        : region(std::move(model)), pingMs(ping) {}
};

// Every region (active or not), ranked: latency ascending with no latency
// counted as 999999 ms, then the service's sort order. Regions that tie keep
// the order the service sent them in, so the list does not reshuffle
// between loads.
QList<RegionWithPing> rankRegions(const QList<RegionModel> &regions);

// The first active region of a ranked list: what "Auto" stands for.
std::optional<RegionWithPing> firstActiveRegion(const QList<RegionWithPing> &ranked);

// The rows of the regions screen: active regions whose lower-cased title or
// country contains the query (already lower-cased), in ranked order. An
// empty query matches every active region.
QList<RegionModel> listedRegions(const QList<RegionWithPing> &ranked, const QString &query);

// The region the connect button of the regions screen aims at: the pick,
// or the best region when "Auto" is picked.
std::optional<qint64> targetRegion(std::optional<qint64> picked,
                                   const std::optional<RegionWithPing> &best);

// The region line of the home screen's region card: the selected region's
// title when the loaded list has it, "Auto — best speed" with no selection,
// else "Region #" and the id.
QString selectedRegionLine(std::optional<qint64> selectedId, const QList<RegionModel> &regions);

// The country line under it: the found region's country, only when it is
// not empty and not just its title in another letter case; else empty.
QString selectedRegionCountry(std::optional<qint64> selectedId, const QList<RegionModel> &regions);

// A connection or lookup failure as the regions screen's snack bar says it:
// subscription and empty-region advice, else the text cut to 120 characters
// with an ellipsis.
QString regionFailureText(const QString &errorText);

// The snack bars of the regions screen: a failed connect or switch
// ("Failed to get key: …") and a failed disconnect, which has its own words
// rather than the key wording. Both carry regionFailureText of the error.
QString regionConnectFailedText(const QString &errorText);
QString regionDisconnectFailedText(const QString &errorText);

}  // namespace corvane
