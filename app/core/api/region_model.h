#pragma once

#include <QString>

#include "core/json/ordered_json.h"

namespace corvane {

// A VPN region, from "/regions".
struct RegionModel {
    qint64 id = 0;
    QString code;
    QString title;
    QString country;
    bool isActive = false;
    qint64 sortOrder = 0;

    static RegionModel fromJson(const JsonObject &json);
};

}  // namespace corvane
