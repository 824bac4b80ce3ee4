#pragma once

#include <QString>

#include "core/json/ordered_json.h"

namespace corvane {

// A tariff plan, from "/plans".
struct PlanModel {
    qint64 id = 0;
    QString name;
    qint64 durationDays = 0;
    double price = 0;  // a JSON number or a numeric text such as "199.00"
    qint64 maxDevices = 1;

    static PlanModel fromJson(const JsonObject &json);
};

}  // namespace corvane
