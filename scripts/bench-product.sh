#!/usr/bin/env bash
# The product's figures in one run, next to a minimal Qt Quick window
# (startup_probe) measured in the same run, printed as the README's
# performance table (Markdown). Raw outputs are kept in
# build/<preset>/bench-product/.
#
#   first frame, first start          scripts/bench-startup.sh (medians)
#   returning user until home shows   corvane_vpn with CORVANE_TRACE_SHOWN (medians),
#     the subscription line           the service fake on loopback, a throw-away
#                                     keyring, and the minimal window in turns
#   memory after every screen once,   corvane_product_bench rounds
#     slope over further rounds
#   CPU connected, home shown         scripts/bench-cpu-connected.sh
#   10,000 keys                       corvane_bench, the *10k benchmarks (medians of 5)
#
# Usage: scripts/bench-product.sh [--starts N] [--rounds N] [--cpu-seconds N]
#        (defaults 20, 100, 60; QT_QPA_PLATFORM defaults to offscreen)
# Exits 0 when every figure was measured, whether or not its goal is met;
# the table says which goals are met.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

starts=20 rounds=100 cpu_seconds=60
while [ "$#" -gt 0 ]; do
  case "$1" in
    --starts) starts=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --cpu-seconds) cpu_seconds=$2; shift 2 ;;
    *) echo "usage: $0 [--starts N] [--rounds N] [--cpu-seconds N]" >&2; exit 64 ;;
  esac
done

preset=${CORVANE_PRESET:-dev}
export CORVANE_PRESET=$preset
corvane_build "$preset" corvane_vpn app startup_probe startup_seed core_stand_in service-fake \
  corvane corvane_product_bench corvane_home_bench corvane_bench >/dev/null
bin="build/$preset/bin"
out="build/$preset/bench-product"
rm -rf "$out"
mkdir -p "$out"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
calc() { awk "BEGIN { $1 }"; }
yes_no() { calc "print ($1) ? \"met\" : \"not met\""; }

# 1. First frame of a first start and the memory after it, against the
# minimal window (the two take turns).
echo "start-up: $starts starts of each ..." >&2
scripts/bench-startup.sh "$starts" >"$out/startup.txt" 2>&1 || true
app_ms=$(sed -n 's/^median start-up: corvane_vpn \([0-9.]*\) ms.*/\1/p' "$out/startup.txt")
bare_ms=$(sed -n 's/^median start-up: .*minimal window \([0-9.]*\) ms.*/\1/p' "$out/startup.txt")
bare_kb=$(sed -n 's/^minimal rss KiB: *//p' "$out/startup.txt" | tr ' ' '\n' | grep . | median)
if [ -z "$app_ms" ] || [ -z "$bare_ms" ] || [ -z "$bare_kb" ]; then
  echo "bench-startup.sh gave no medians:" >&2
  cat "$out/startup.txt" >&2
  exit 1
fi

# 2. A returning user until home shows the subscription line: the program
# itself, signed in to the service fake (its own process on loopback, as the
# service is) with the command line, in a throw-away keyring and data folder.
# Each start is timed from its launch to the first drawn frame that shows
# the line's text; the minimal window takes turns with it. One start of each
# goes first: it registers the computer, as a returning user's has been, and
# warms the disk cache.
echo "returning user: $starts starts of each ..." >&2
tests/core/storage/with_unlocked_keyring.sh bash -c '
  set -euo pipefail
  source scripts/common.sh
  bin=$1 starts=$2
  work=$(mktemp -d)
  cleanup() {
    corvane_stop_service_fake
    rm -rf "$work"
  }
  trap cleanup EXIT
  export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
  corvane_start_service_fake "$bin" "$work/fake.log"
  api=$corvane_fake_api
  export CORVANE_API_BASE_URL="$api"
  printf "corvane-demo\n" | "$bin/corvane" login --email demo@corvane.test >"$work/login" 2>&1 ||
    { echo "corvane login failed" >&2; cat "$work/login" >&2; exit 1; }
  "$bin/startup_seed" onboarding_done=true >/dev/null
  # ms from the launch to the line, or to the minimal window first frame.
  shown() {
    local start output at
    start=$(date +%s%3N)
    output=$(CORVANE_STARTUP_TRACE=1 CORVANE_TRACE_SHOWN=subscriptionText \
      CORVANE_QUIT_AFTER_MS=1500 "$bin/corvane_vpn" --no-elevate 2>/dev/null)
    at=$(sed -n "s/^shown-epoch-ms=\([0-9]*\) subscriptionText$/\1/p" <<<"$output")
    [ -n "$at" ] || { echo "home did not show the subscription line" >&2; return 1; }
    echo $((at - start))
  }
  bare() {
    local start output at
    start=$(date +%s%3N)
    output=$(CORVANE_STARTUP_TRACE=1 CORVANE_QUIT_AFTER_MS=300 "$bin/startup_probe" 2>/dev/null)
    at=$(sed -n "s/^first-frame-epoch-ms=//p" <<<"$output")
    [ -n "$at" ] || { echo "no trace from the minimal window" >&2; return 1; }
    echo $((at - start))
  }
  shown >/dev/null
  bare >/dev/null
  for ((i = 1; i <= starts; i++)); do
    app=$(shown)
    probe=$(bare)
    echo "returning $app $probe"
  done
' bash "$bin" "$starts" >"$out/returning.txt" 2>"$out/returning-errors.txt" || {
  echo "the returning-user starts failed:" >&2
  cat "$out/returning-errors.txt" >&2
  exit 1
}
returning_ms=$(awk '/^returning/ { print $2 }' "$out/returning.txt" | median)
returning_bare_ms=$(awk '/^returning/ { print $3 }' "$out/returning.txt" | median)
if [ -z "$returning_ms" ] || [ -z "$returning_bare_ms" ]; then
  echo "the returning-user starts gave no times:" >&2
  cat "$out/returning.txt" "$out/returning-errors.txt" >&2
  exit 1
fi

# 3. Memory after every screen once, and its slope over further rounds.
echo "memory: every screen once, then $rounds rounds ..." >&2
tests/core/storage/with_unlocked_keyring.sh "$bin/corvane_product_bench" rounds "$rounds" \
  >"$out/rounds.txt" 2>"$out/rounds-progress.txt" || {
  echo "the memory rounds failed:" >&2
  cat "$out/rounds.txt" "$out/rounds-progress.txt" >&2
  exit 1
}
first_kb=$(sed -n 's/^rss-after-first-round-kb=//p' "$out/rounds.txt")
slope=$(sed -n 's/^rss-slope-kb-per-round=//p' "$out/rounds.txt")
routes=$(sed -n 's/^routes visited each round: \([0-9]*\).*/\1/p' "$out/rounds.txt")

# 4. CPU while connected with home shown.
echo "CPU: $cpu_seconds s connected ..." >&2
scripts/bench-cpu-connected.sh "$cpu_seconds" >"$out/cpu.txt" 2>&1 || {
  cat "$out/cpu.txt" >&2
  exit 1
}
cpu=$(sed -n 's/.* = \([0-9.]*\) % of one core.*/\1/p' "$out/cpu.txt")

# 5. 10,000 keys: medians of five repetitions of each *10k benchmark.
echo "keys: the 10,000-key benchmarks ..." >&2
"$bin/corvane_bench" --benchmark_filter='10k' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/keys.json" \
  2>"$out/keys-errors.txt"
keys_rows=$(python3 - "$out/keys.json" <<'EOF'
import json, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("aggregate_name") != "median":
        continue
    name = run["run_name"]
    ms = run["real_time"] * scale[run["time_unit"]]
    label = name.replace("BM_", "")
    # Loading the list has 200 ms and each change 50 ms until the list shows
    # it. The codec and store steps are parts of those, and the durable
    # saves run in the background after the change shows: no goal of their own.
    if "Load" in name or "Frame" in name:
        goal = 200
    elif any(step in name for step in ("Encode", "Decode", "StoreWrite", "Durable")):
        print(f"| 10,000 keys: {label} (median of 5) | {ms:.1f} ms | | (a part, or the background save) | |")
        continue
    else:
        goal = 50
    met = "met" if ms <= goal else "not met"
    print(f"| 10,000 keys: {label} (median of 5) | {ms:.1f} ms | | <= {goal} ms | {met} |")
EOF
)

ratio=$(calc "printf \"%.2f\", $app_ms / $bare_ms")
returning_ratio=$(calc "printf \"%.2f\", $returning_ms / $returning_bare_ms")
first_mb=$(calc "printf \"%.1f\", $first_kb / 1024")
bare_mb=$(calc "printf \"%.1f\", $bare_kb / 1024")
extra_mb=$(calc "printf \"%.1f\", ($first_kb - $bare_kb) / 1024")
# "No growth": under 10 KB a round, i.e. less than a megabyte over 100
# rounds, which is within what page-sized RSS readings wander.
growth_met=$(yes_no "$slope <= 10")

{
  echo "| Figure | Corvane | Bare Qt Quick window | Goal | |"
  echo "| --- | --- | --- | --- | --- |"
  echo "| First frame, first start (median of $starts) | $app_ms ms | $bare_ms ms | <= 1.5 x bare (here $ratio x) | $(yes_no "$ratio <= 1.5") |"
  echo "| Returning signed-in user, start until home shows the subscription line (median of $starts) | $returning_ms ms | $returning_bare_ms ms (first frame) | <= 2 x bare (here $returning_ratio x) | $(yes_no "$returning_ratio <= 2") |"
  echo "| Resident memory after visiting every screen once ($routes routes + home) | $first_mb MB | $bare_mb MB | <= bare + 60 MB (here +$extra_mb MB) | $(yes_no "$extra_mb <= 60") |"
  echo "| Resident memory over $rounds further rounds of every screen | $slope KB a round | | no growth (<= 10 KB a round) | $growth_met |"
  echo "| CPU connected, home shown ($cpu_seconds s) | $cpu % of one core | | <= 1 % | $(yes_no "$cpu <= 1") |"
  echo "$keys_rows"
} | tee "$out/table.md"
