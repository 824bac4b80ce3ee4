#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/json/ordered_json.h"

namespace corvane {

// The user's VPN access for one region, from "/vpn/access/current" and
// "/vpn/access/create". accessValue is the connection profile (a secret:
// never log or show it unredacted).
struct VpnAccessModel {
    QString accessValue;
    std::optional<QDateTime> expiresAt;
    std::optional<qint64> regionId;

    static VpnAccessModel fromJson(const JsonObject &json);
};

// The access in the forms other client programs import, from
// "/vpn/access/export".
struct VpnExportModel {
    QString uri;
    std::optional<QString> v2rayn;
    std::optional<JsonObject> clash;
    std::optional<QString> hiddify;

    static VpnExportModel fromJson(const JsonObject &json);
};

}  // namespace corvane
