#pragma once

#include <QString>
#include <string>

namespace corvane {

// Appends text as a JSON string, quoted and escaped as toCompactJson
// (ordered_json.h) writes it; for writers that build a large document
// directly instead of through a JsonObject.
void appendJsonString(std::string &out, const QString &text);

}  // namespace corvane
