/*
 * Pure rules behind the region screens. rankRegions orders the service's regions once, and
 * firstActiveRegion, listedRegions and targetRegion all read that ranked list, so the rows and the
 * region "Auto" resolves to agree on order. The card lines look a region up by id in the plain
 * loaded list and fall back to translated placeholders. Failure texts turn two known service
 * messages into advice and clip anything else; the connect and disconnect wrappers put that result
 * into their own translated sentence. Source texts are marked with QT_TRANSLATE_NOOP and
 * translated on each call, so a language switch shows on the next call.
 */
#include "features/regions/models/region_rules.h"

#include <QCoreApplication>
#include <algorithm>

namespace corvane {
namespace {

// A missing latency ranks after every measured one.
constexpr int kUnmeasuredPing = 999999;
// Counted in QString code units. A longer text keeps this many and gains one ellipsis character,
// 121 in all.
constexpr qsizetype kLongestFailureText = 120;

// Each context must equal the first argument of the QT_TRANSLATE_NOOP marks that follow it, or the
// lookup at translate time finds no translation and the English source is shown.
const char *const kRegionContext = "RegionCard";
const char *const kAuto = QT_TRANSLATE_NOOP("RegionCard", "Auto — best speed");
// %1 takes the region id when the selected region is not in the loaded list.
const char *const kRegionNumber = QT_TRANSLATE_NOOP("RegionCard", "Region #%1");

const char *const kFailureContext = "RegionsScreen";
const char *const kNoSubscription =
    QT_TRANSLATE_NOOP("RegionsScreen", "No active subscription. Open Plans to subscribe.");
const char *const kNoServers =
    QT_TRANSLATE_NOOP("RegionsScreen", "This region has no available servers right now.");
const char *const kConnectFailed = QT_TRANSLATE_NOOP("RegionsScreen", "Failed to get key: %1");
const char *const kDisconnectFailed =
    QT_TRANSLATE_NOOP("RegionsScreen", "Failed to disconnect: %1");

// Linear search by id. The pointer points into regions and is valid only while that list lives
// unchanged. No id (Auto) and an id not in the list both give nullptr; with duplicate ids the
// first match wins.
const RegionModel *findRegion(std::optional<qint64> id, const QList<RegionModel> &regions) {
    if (!id) {
        return nullptr;
    }
    const auto found = std::find_if(regions.cbegin(), regions.cend(),
                                    [&](const RegionModel &region) { return region.id == *id; });
    return found == regions.cend() ? nullptr : &*found;
}

}  // namespace

// Wraps each region with its default empty latency, then sorts. Example: entries (no ping, order
// 1) and (40 ms, order 3) rank the 40 ms one first, because 40 < 999999.
QList<RegionWithPing> rankRegions(const QList<RegionModel> &regions) {
    QList<RegionWithPing> ranked;
    ranked.reserve(regions.size());
    for (const RegionModel &region : regions) {
        ranked.append(RegionWithPing(region));
    }
    // stable_sort keeps entries with equal ping and equal sortOrder in input order. Both keys
    // compare with <, which keeps the comparator a strict weak ordering.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const RegionWithPing &a, const RegionWithPing &b) {
                         const int pingA = a.pingMs.value_or(kUnmeasuredPing);
                         const int pingB = b.pingMs.value_or(kUnmeasuredPing);
                         if (pingA != pingB) {
                             return pingA < pingB;
                         }
                         return a.region.sortOrder < b.region.sortOrder;
                     });
    return ranked;
}

// Returns a copy of the first active entry and skips inactive ones ranked ahead of it. An empty or
// all-inactive list gives nullopt.
std::optional<RegionWithPing> firstActiveRegion(const QList<RegionWithPing> &ranked) {
    for (const RegionWithPing &entry : ranked) {
        if (entry.region.isActive) {
            return entry;
        }
    }
    return std::nullopt;
}

// The query is compared as given, so callers must lower-case it first; only the region side is
// lowered here.
QList<RegionModel> listedRegions(const QList<RegionWithPing> &ranked, const QString &query) {
    QList<RegionModel> rows;
    for (const RegionWithPing &entry : ranked) {
        const RegionModel &region = entry.region;
        if (!region.isActive) {
            continue;
        }
        if (query.isEmpty() || region.title.toLower().contains(query) ||
            region.country.toLower().contains(query)) {
            rows.append(region);
        }
    }
    return rows;
}

// An explicit pick wins even when it is missing from the list or inactive. Only with no pick does
// the best region's id stand in. nullopt means there is nothing to connect to.
std::optional<qint64> targetRegion(std::optional<qint64> picked,
                                   const std::optional<RegionWithPing> &best) {
    if (picked) {
        return picked;
    }
    if (best) {
        return best->region.id;
    }
    return std::nullopt;
}

// The lookup runs before the id check, so a found id shows its title. Example: id 7 not yet loaded
// gives "Region #7"; no id gives the Auto text.
QString selectedRegionLine(std::optional<qint64> selectedId, const QList<RegionModel> &regions) {
    if (const RegionModel *region = findRegion(selectedId, regions)) {
        return region->title;
    }
    if (!selectedId) {
        return QCoreApplication::translate(kRegionContext, kAuto);
    }
    return QCoreApplication::translate(kRegionContext, kRegionNumber).arg(*selectedId);
}

QString selectedRegionCountry(std::optional<qint64> selectedId, const QList<RegionModel> &regions) {
    const RegionModel *region = findRegion(selectedId, regions);
    // Example: title "Germany" with country "germany" gives empty, so the card does not repeat the
    // same word.
    if (region == nullptr || region->country.isEmpty() ||
        region->country.toLower() == region->title.toLower()) {
        return {};
    }
    return region->country;
}

QString regionFailureText(const QString &errorText) {
    // Both checks are case-sensitive on purpose: they match the service's
    // own English messages, not words a user typed.
    if (errorText.contains(QLatin1String("subscription"))) {
        return QCoreApplication::translate(kFailureContext, kNoSubscription);
    }
    if (errorText.contains(QLatin1String("No active VPN nodes"))) {
        return QCoreApplication::translate(kFailureContext, kNoServers);
    }
    // Example: a 200-character message becomes its first 120 characters plus "…".
    if (errorText.size() <= kLongestFailureText) {
        return errorText;
    }
    return errorText.left(kLongestFailureText) + QChar(0x2026);
}

// The error is reduced by regionFailureText first and then fills the %1 of the translated
// sentence.
QString regionConnectFailedText(const QString &errorText) {
    return QCoreApplication::translate(kFailureContext, kConnectFailed)
        .arg(regionFailureText(errorText));
}

QString regionDisconnectFailedText(const QString &errorText) {
    return QCoreApplication::translate(kFailureContext, kDisconnectFailed)
        .arg(regionFailureText(errorText));
}

}  // namespace corvane
