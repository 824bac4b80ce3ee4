#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it against the
# local service fake (tools/service-fake, demo account in its README) with the
# stand-in core (build/dev/bin/sing-box, which the application finds beside
# itself). Works on a desktop and under xvfb-run. Extra arguments go to the
# program.
#
# The demo skips the elevation step (--no-elevate). Without a desktop session
# (xvfb-run on a server) it runs inside its own D-Bus session with a
# throw-away keyring and data folder, so the secure store works and every
# demo starts as a first start (onboarding). The fake's log, with the
# Telegram codes it sends, goes to build/dev/service-fake.log.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

corvane_install_packages
corvane_build dev corvane_vpn app service-fake core_stand_in

fake_log=build/dev/service-fake.log
build/dev/bin/service-fake --port 0 >"$fake_log" 2>&1 &
fake=$!
trap 'kill "$fake" 2>/dev/null || true; wait "$fake" 2>/dev/null || true' EXIT
api=""
for _ in $(seq 100); do
  api=$(sed -n 's/.*(API base URL \(.*\))$/\1/p' "$fake_log" | head -n 1)
  [ -n "$api" ] && break
  if ! kill -0 "$fake" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
if [ -z "$api" ]; then
  echo "The service fake did not start:" >&2
  cat "$fake_log" >&2
  exit 1
fi
echo "service fake at $api (log: $fake_log); demo account demo@corvane.test / corvane-demo"
export CORVANE_API_BASE_URL="$api"
# The connection doctor's internet check asks the fake for this machine's
# address instead of a public echo service.
export CORVANE_IP_ECHO_URL="${api%/api}/ip"

program=(build/dev/bin/corvane_vpn --no-elevate "$@")
status=0
if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  "${program[@]}" || status=$?
else
  # The same throw-away session and keyring the store's tests use: a keyring
  # made with a random password and unlocked, so nothing asks for a password.
  tests/core/storage/with_unlocked_keyring.sh "${program[@]}" || status=$?
fi
exit "$status"
