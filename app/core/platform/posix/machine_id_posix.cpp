#include <QFile>

#include "core/platform/machine_id.h"

namespace corvane::platform {

std::optional<QString> readMachineId() {
    for (const char *path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        // The file holds one line; never read more than a sane identifier.
        const QString value = QString::fromUtf8(file.read(256)).trimmed();
        if (!value.isEmpty()) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace corvane::platform
