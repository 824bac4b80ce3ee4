#!/usr/bin/env bash
# Start-up measurement: 10 starts of `corvane_vpn --no-elevate` to its first
# drawn frame next to 10 starts of a minimal Qt Quick window (startup_probe)
# built in the same tree, and the resident memory of each one second after
# its first frame. Goals: start-up ratio <= 1.5; memory at most the minimal
# window's plus 40 MB.
#
# Then, for a returning user (onboarded, signed in) in a throw-away keyring,
# the time from the start to the "/home" route: until the store answers the
# window shows the neutral start page. The computer counts as registered (as
# after an earlier run), and the service address points at a closed loopback
# port, so the screen's reads fail at once.
#
# Usage: scripts/bench-startup.sh [runs]     (QT_QPA_PLATFORM defaults to offscreen)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

runs=${1:-10}
preset=${CORVANE_PRESET:-dev}
corvane_build "$preset" corvane_vpn app startup_probe startup_seed >/dev/null
bin="build/$preset/bin"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# run_once PROGRAM [ARGS...] -> prints "startup_ms rss_kb"
run_once() {
  local sandbox
  sandbox=$(mktemp -d)
  mkdir -p "$sandbox/home" "$sandbox/tmp"
  local start output first rss
  start=$(date +%s%3N)
  output=$(env -u DBUS_SESSION_BUS_ADDRESS HOME="$sandbox/home" TMPDIR="$sandbox/tmp" \
    XDG_DATA_HOME="$sandbox/home/.local/share" XDG_CONFIG_HOME="$sandbox/home/.config" \
    CORVANE_STARTUP_TRACE=1 CORVANE_QUIT_AFTER_MS=1000 "$@" 2>/dev/null)
  rm -rf "$sandbox"
  first=$(sed -n 's/^first-frame-epoch-ms=//p' <<<"$output")
  rss=$(sed -n 's/^rss-kb=//p' <<<"$output")
  if [ -z "$first" ] || [ -z "$rss" ]; then
    echo "no trace from $1" >&2
    return 1
  fi
  echo "$((first - start)) $rss"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One start of each first, so that neither pays for a cold disk cache.
run_once "$bin/startup_probe" >/dev/null
run_once "$bin/corvane_vpn" --no-elevate >/dev/null

# The two programs take turns, so that a busy moment of the machine falls on
# both alike.
app_times=() app_memories=() probe_times=() probe_memories=()
for ((i = 1; i <= runs; i++)); do
  result=$(run_once "$bin/corvane_vpn" --no-elevate)
  app_times+=("${result% *}")
  app_memories+=("${result#* }")
  result=$(run_once "$bin/startup_probe")
  probe_times+=("${result% *}")
  probe_memories+=("${result#* }")
done
echo "corvane_vpn start-up ms: ${app_times[*]}" >&2
echo "corvane_vpn rss KiB:     ${app_memories[*]}" >&2
echo "minimal start-up ms:     ${probe_times[*]}" >&2
echo "minimal rss KiB:         ${probe_memories[*]}" >&2
app="$(printf '%s\n' "${app_times[@]}" | median) $(printf '%s\n' "${app_memories[@]}" | median)"
probe="$(printf '%s\n' "${probe_times[@]}" | median) $(printf '%s\n' "${probe_memories[@]}" | median)"
read -r app_ms app_kb <<<"$app"
read -r probe_ms probe_kb <<<"$probe"

ratio=$(awk -v a="$app_ms" -v b="$probe_ms" 'BEGIN { printf "%.2f", a / b }')
extra_mb=$(awk -v a="$app_kb" -v b="$probe_kb" 'BEGIN { printf "%.1f", (a - b) / 1024 }')
echo "median start-up: corvane_vpn ${app_ms} ms, minimal window ${probe_ms} ms, ratio ${ratio} (goal <= 1.5)"
echo "median memory:   corvane_vpn $((app_kb / 1024)) MB, minimal window $((probe_kb / 1024)) MB, extra ${extra_mb} MB (goal <= 40)"
ok=$(awk -v r="$ratio" -v m="$extra_mb" 'BEGIN { print (r <= 1.5 && m <= 40) ? "yes" : "no" }')
echo "goals met: $ok"

# returning_user_once -> prints "first_frame_ms home_ms" (both from the start)
returning_user_once() {
  tests/core/storage/with_unlocked_keyring.sh sh -c '
    set -eu
    "$1/startup_seed" access_token=bench-token onboarding_done=true device_registered_v1=true
    start=$(date +%s%3N)
    output=$(CORVANE_API_BASE_URL=http://127.0.0.1:9/api CORVANE_STARTUP_TRACE=1 \
      CORVANE_QUIT_AFTER_MS=1500 "$1/corvane_vpn" --no-elevate 2>/dev/null)
    first=$(printf "%s\n" "$output" | sed -n "s/^first-frame-epoch-ms=//p")
    home=$(printf "%s\n" "$output" | sed -n "s|^route-epoch-ms=\([0-9]*\) /home$|\1|p" | head -n 1)
    [ -n "$first" ] && [ -n "$home" ] || { echo "no /home route in the trace" >&2; exit 1; }
    echo "$((first - start)) $((home - start))"
  ' sh "$bin" 2> >(grep -v 'Failed to set fd limit' >&2)
}
home_times=() home_frames=()
for ((i = 1; i <= runs; i++)); do
  result=$(returning_user_once)
  home_frames+=("${result% *}")
  home_times+=("${result#* }")
done
echo "returning user first frame ms: ${home_frames[*]}" >&2
echo "returning user /home ms:       ${home_times[*]}" >&2
echo "returning user: first frame $(printf '%s\n' "${home_frames[@]}" | median) ms, \"/home\" current after $(printf '%s\n' "${home_times[@]}" | median) ms (median)"
[ "$ok" = yes ]
