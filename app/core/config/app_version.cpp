/*
 * Returns the version text that the build compiles in as CORVANE_VERSION_STRING.
 */
#include "core/config/app_version.h"

#include "corvane_product.h"

namespace corvane {

QString appVersion() {
    return QStringLiteral(CORVANE_VERSION_STRING);
}

}  // namespace corvane
