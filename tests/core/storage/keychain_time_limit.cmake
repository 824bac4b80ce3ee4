# The time-limit test plays a Secret Service that never answers: it needs a
# private D-Bus session of its own (package dbus, see scripts/common.sh) and
# Qt D-Bus to take the service's name.
find_package(Qt6 REQUIRED COMPONENTS DBus)
target_link_libraries(tst_keychain_time_limit PRIVATE Qt6::DBus)
set_target_properties(tst_keychain_time_limit PROPERTIES
  CROSSCOMPILING_EMULATOR "dbus-run-session;--")
