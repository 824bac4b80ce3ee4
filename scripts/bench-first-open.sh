#!/usr/bin/env bash
# First open of a screen: a returning user (onboarded; signed in, or signed
# out for the sign-in routes "/auth/...") in a throw-away keyring starts
# corvane_vpn, and a while after the first frame
# the app goes to LOCATION; the time from that request to the next drawn
# frame is the screen's first open (its QML types and the modules they
# import are loaded then, not at start). Prints each run and the median.
#
# Usage: scripts/bench-first-open.sh LOCATION [runs]
#   e.g. scripts/bench-first-open.sh /auth/login 10
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

location=${1:?usage: scripts/bench-first-open.sh LOCATION [runs]}
runs=${2:-10}
preset=${CORVANE_PRESET:-dev}
corvane_build "$preset" corvane_vpn app startup_seed >/dev/null
bin="build/$preset/bin"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

open_once() {
  tests/core/storage/with_unlocked_keyring.sh sh -c '
    set -eu
    case "$2" in
      /auth/*) "$1/startup_seed" onboarding_done=true ;;
      *) "$1/startup_seed" access_token=bench-token onboarding_done=true ;;
    esac
    # A signed-out start lands on "/auth/login" by itself: its open is
    # measured there, from the route to the frame that shows it.
    open="$2"
    [ "$2" = /auth/login ] && open=
    output=$(CORVANE_API_BASE_URL=http://127.0.0.1:9/api CORVANE_STARTUP_TRACE=1 \
      CORVANE_TRACE_OPEN="$open" CORVANE_QUIT_AFTER_MS=2000 "$1/corvane_vpn" --no-elevate 2>/dev/null)
    if [ -z "$open" ]; then
      start=$(printf "%s\n" "$output" | sed -n "s|^route-epoch-ms=\([0-9]*\) $2\$|\1|p" | head -n 1)
      frame=$(printf "%s\n" "$output" | sed -n "s|^route-frame-epoch-ms=\([0-9]*\) $2\$|\1|p" | head -n 1)
    else
      start=$(printf "%s\n" "$output" | sed -n "s/^open-start-epoch-ms=//p")
      frame=$(printf "%s\n" "$output" | sed -n "s/^open-frame-epoch-ms=//p")
    fi
    [ -n "$start" ] && [ -n "$frame" ] || { echo "no open trace" >&2; exit 1; }
    echo "$((frame - start))"
  ' sh "$bin" "$location" 2> >(grep -v 'Failed to set fd limit' >&2)
}

times=()
for ((i = 1; i <= runs; i++)); do
  times+=("$(open_once)")
done
median=$(printf '%s\n' "${times[@]}" | sort -n |
  awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "first open of $location ms: ${times[*]}" >&2
echo "first open of $location: median ${median} ms over $runs runs"
