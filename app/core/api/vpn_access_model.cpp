/*
 * Reads a VPN access and its export forms from their object bodies. The connection profile and the
 * plain URI are required. Expiry, region and each export form may be absent or null, and are then
 * left empty.
 */
#include "core/api/vpn_access_model.h"

#include "core/api/model_json.h"

namespace corvane {

VpnAccessModel VpnAccessModel::fromJson(const JsonObject &json) {
    constexpr const char *kRecord = "VpnAccessModel";
    VpnAccessModel access;
    access.accessValue = record::requiredString(json, kRecord, QStringLiteral("access_value"));
    access.expiresAt = record::optionalDateTime(json, kRecord, QStringLiteral("expires_at"));
    access.regionId = record::optionalInt(json, kRecord, QStringLiteral("region_id"));
    // The id and access_type are only checked for their type and not kept.
    record::requiredInt(json, kRecord, QStringLiteral("id"));
    record::requiredString(json, kRecord, QStringLiteral("access_type"));
    return access;
}

VpnExportModel VpnExportModel::fromJson(const JsonObject &json) {
    constexpr const char *kRecord = "VpnExportModel";
    VpnExportModel exported;
    exported.uri = record::requiredString(json, kRecord, QStringLiteral("uri"));
    exported.v2rayn = record::optionalString(json, kRecord, QStringLiteral("v2rayn"));
    if (const JsonObject *clash = record::optionalObject(json, kRecord, QStringLiteral("clash"))) {
        // The clash object is copied into the optional member, so it outlives the response body.
        exported.clash = *clash;
    }
    exported.hiddify = record::optionalString(json, kRecord, QStringLiteral("hiddify"));
    return exported;
}

}  // namespace corvane
