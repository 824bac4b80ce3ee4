#!/usr/bin/env bash
# Runs the test suite (or the part of it that -R picks) RUNS times while two
# CPU hogs keep both cores busy, the way a loaded CI machine does. A test that
# fails only here has found a fault, in the test or in the product.
# Prints the failing test names of every red run and, last, "N of M runs green";
# exits 1 when any run failed.
# Usage: scripts/stress-tests.sh [RUNS] [-R REGEX]     (default: 10 runs, every test)
# CORVANE_PRESET picks the preset (default dev); the tree is built first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

runs=10
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
  runs=$1
  shift
fi
ctest_filter=()
while [ $# -gt 0 ]; do
  case $1 in
    -R)
      [ $# -ge 2 ] || { echo "usage: $0 [RUNS] [-R REGEX]" >&2; exit 2; }
      ctest_filter=(-R "$2")
      shift 2
      ;;
    *)
      echo "usage: $0 [RUNS] [-R REGEX]" >&2
      exit 2
      ;;
  esac
done

preset=${CORVANE_PRESET:-dev}
corvane_install_packages
corvane_build "$preset"

hogs=()
stop_hogs() {
  local pid
  for pid in "${hogs[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${hogs[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_hogs EXIT INT TERM
for _ in 1 2; do
  # Plain busy loops at the tests' own priority: the scheduler shares each
  # core between a hog and the tests.
  sh -c 'while :; do :; done' &
  hogs+=("$!")
done

export QT_QPA_PLATFORM=offscreen
logs="build/$preset/stress"
rm -rf "$logs"
mkdir -p "$logs"
green=0
for run in $(seq "$runs"); do
  log="$logs/run-$run.log"
  start=$SECONDS
  if corvane_run_tests "$preset" "${ctest_filter[@]}" >"$log" 2>&1; then
    green=$((green + 1))
    echo "run $run of $runs: green ($((SECONDS - start)) s)"
  else
    echo "run $run of $runs: RED ($((SECONDS - start)) s), log $log"
    # ctest's list of failed tests, and the Qt Test lines that say why.
    sed -n '/tests failed out of/,$p' "$log" | grep -E '^\s+[0-9]+ - ' || true
    grep -E '^(FAIL!|   Loc:)' "$log" | head -n 20 || true
  fi
done
echo "$green of $runs runs green"
[ "$green" -eq "$runs" ]
