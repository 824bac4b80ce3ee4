#pragma once

#include <QString>
#include <optional>

namespace corvane::platform {

// The operating system's stable identifier of this machine, as it reports
// it: on Windows the "MachineId" value of SOFTWARE\Microsoft\SQMClient in the
// local-machine hive; elsewhere /etc/machine-id, then /var/lib/dbus/machine-id.
// An empty value or a failure to read gives none.
std::optional<QString> readMachineId();

}  // namespace corvane::platform
