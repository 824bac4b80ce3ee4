#!/bin/sh
# Runs a command inside a private D-Bus session bus of its own, with no
# keyring on it: the test plays the Secret Service itself.
# Usage: with_private_bus.sh COMMAND [ARGUMENTS...]
exec dbus-run-session -- "$@"
