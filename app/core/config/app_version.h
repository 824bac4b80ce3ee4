#pragma once

#include <QString>

namespace corvane {

// The application's own version ("1.3.4+43"), the same text as the
// executable's version block; both come from the CMake variable
// CORVANE_VERSION.
QString appVersion();

}  // namespace corvane
