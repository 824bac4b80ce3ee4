/*
 * Builds a RegionModel from one "/regions" element. Every key but sort_order is required, and an
 * absent or null sort_order becomes 0. Any wrong type fails with a FormatError naming RegionModel.
 */
#include "core/api/region_model.h"

#include "core/api/model_json.h"

namespace corvane {

RegionModel RegionModel::fromJson(const JsonObject &json) {
    constexpr const char *kRecord = "RegionModel";
    RegionModel region;
    region.id = record::requiredInt(json, kRecord, QStringLiteral("id"));
    region.code = record::requiredString(json, kRecord, QStringLiteral("code"));
    region.title = record::requiredString(json, kRecord, QStringLiteral("title"));
    region.country = record::requiredString(json, kRecord, QStringLiteral("country"));
    region.isActive = record::requiredBool(json, kRecord, QStringLiteral("is_active"));
    region.sortOrder = record::optionalInt(json, kRecord, QStringLiteral("sort_order")).value_or(0);
    return region;
}

}  // namespace corvane
