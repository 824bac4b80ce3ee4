#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it. Works on a
# desktop and under xvfb-run. Extra arguments go to the program.
#
# The demo skips the elevation step (--no-elevate). Without a desktop session
# (xvfb-run on a server) it runs inside its own D-Bus session with a
# throw-away keyring and data folder, so the secure store works and every
# demo starts as a first start (onboarding).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

corvane_install_packages
corvane_build dev corvane_vpn app

program=(build/dev/bin/corvane_vpn --no-elevate "$@")
if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec "${program[@]}"
fi

# The same throw-away session and keyring the store's tests use: a keyring
# made with a random password and unlocked, so nothing asks for a password.
exec tests/core/storage/with_unlocked_keyring.sh "${program[@]}"
