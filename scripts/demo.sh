#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it against the
# local service fake (tools/service-fake, demo account in its README) with the
# stand-in core (build/dev/bin/sing-box, which the application finds beside
# itself). Works on a desktop and under xvfb-run. Extra arguments go to the
# program.
#
# Nothing leaves the machine: the fake also serves the pages the tunnel
# engine has the core fetch to prove a connection (a 204 and a trace page)
# and the connection doctor's address echo, so "connected" is reached
# without internet access. The stand-in core creates no tunnel; it makes up
# a steady stream of traffic so that the live figures move.
#
# The demo skips the elevation step (--no-elevate). Without a desktop session
# (xvfb-run on a server) it runs inside its own D-Bus session with a
# throw-away keyring and data folder, so the secure store works and every
# demo starts as a first start (onboarding). The fake's log, with the
# Telegram codes it sends, goes to build/dev/service-fake.log.
#
# scripts/demo.sh --check runs the same set-up without a person: inside a
# throw-away keyring it signs the demo account in with the `corvane`
# companion, connects with `corvane up` until "connected" with moving
# figures, disconnects, then starts the window as that returning user until
# it shows home, and exits 0 when all of that worked (1 otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

check=no
if [ "${1:-}" = --check ]; then
  check=yes
  shift
fi

corvane_install_packages
corvane_build dev corvane_vpn app service-fake core_stand_in corvane
[ "$check" = no ] || corvane_build dev startup_seed >/dev/null

fake_log=build/dev/service-fake.log
trap corvane_stop_service_fake EXIT
corvane_start_service_fake build/dev/bin "$fake_log" || exit 1
api=$corvane_fake_api
site=${api%/api}
echo "service fake at $api (log: $fake_log); demo account demo@corvane.test / corvane-demo"
export CORVANE_API_BASE_URL="$api"
# The connection doctor's internet check asks the fake for this machine's
# address instead of a public echo service.
export CORVANE_IP_ECHO_URL="$site/ip"
# The engine proves a connection by having the core fetch these pages; the
# stand-in core fetches them directly, here from the fake.
export CORVANE_PROBE_204_URL="$site/generate_204"
export CORVANE_PROBE_TRACE_URL="$site/cdn-cgi/trace"
# Bytes a second the stand-in reports as downloaded (a quarter as uploaded).
export STANDIN_TRAFFIC_RATE=${STANDIN_TRAFFIC_RATE:-180000}

if [ "$check" = yes ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
  fi
  # Always a throw-away keyring and data folder: a check never touches the
  # user's own session.
  status=0
  tests/core/storage/with_unlocked_keyring.sh bash -c '
    set -euo pipefail
    bin=build/dev/bin
    work=$(mktemp -d)
    up=""
    cleanup() {
      if [ -n "$up" ]; then kill "$up" 2>/dev/null || true; wait "$up" 2>/dev/null || true; fi
      rm -rf "$work"
    }
    trap cleanup EXIT
    fail() { echo "demo check failed: $1" >&2; [ -f "$work/$2" ] && cat "$work/$2" >&2; exit 1; }

    printf "corvane-demo\n" | "$bin/corvane" login --email demo@corvane.test >"$work/login" 2>&1 ||
      fail "corvane login" login
    "$bin/corvane" whoami >"$work/whoami" 2>&1 || fail "corvane whoami" whoami
    echo "signed in: $(head -n 2 "$work/whoami" | tr "\n" " ")"

    "$bin/corvane" up >"$work/up" 2>&1 &
    up=$!
    connected=no moving=no
    for _ in $(seq 600); do
      grep -qx connected "$work/up" && connected=yes
      downloaded=$(sed -n "s/.*download_bytes=\([0-9]*\).*/\1/p" "$work/up")
      if [ "$connected" = yes ] && [ -n "$downloaded" ] &&
        [ "$(tail -n 1 <<<"$downloaded")" -gt "$(head -n 1 <<<"$downloaded")" ]; then
        moving=yes
        break
      fi
      kill -0 "$up" 2>/dev/null || break
      sleep 0.1
    done
    [ "$connected" = yes ] || fail "corvane up did not reach connected" up
    [ "$moving" = yes ] || fail "the figures did not move while connected" up
    echo "corvane up: connected; $(grep download_bytes= "$work/up" | tail -n 1)"
    kill -INT "$up"
    status=0
    wait "$up" || status=$?
    up=""
    [ "$status" -eq 0 ] || fail "corvane up did not disconnect cleanly (exit $status)" up
    grep -qx disconnected "$work/up" || fail "corvane up did not report disconnected" up
    if pgrep -f "^$PWD/$bin/sing-box " >/dev/null; then
      fail "the tunnel core still runs after disconnecting" up
    fi

    # The companion signs in but does not go through onboarding; a returning
    # user of the window has.
    "$bin/startup_seed" onboarding_done=true >"$work/seed" 2>&1 || fail "startup_seed" seed

    CORVANE_STARTUP_TRACE=1 CORVANE_QUIT_AFTER_MS=4000 \
      "$bin/corvane_vpn" --no-elevate >"$work/window" 2>&1 || fail "the window did not start" window
    grep -q "^route-epoch-ms=[0-9]* /home$" "$work/window" ||
      fail "the window did not show home for the signed-in user" window
    echo "window: a returning user comes to /home"
    echo "demo check passed"
  ' || status=$?
  exit "$status"
fi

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
