#!/usr/bin/env bash
# Measures the tunnel engine with the stand-in core:
#  1. over 20 connects, the median time from connect() to "connected" next to
#     the stand-in's own median time from its start to its first /version
#     answer (the difference is the engine's overhead; goal <= 300 ms);
#  2. the CPU time the process spends over 60 s connected, statistics poll
#     running (goal <= 0.5 % of one core).
# Usage: scripts/bench-connect.sh      (takes about two minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

preset=${CORVANE_PRESET:-dev}
corvane_build "$preset" core_stand_in corvane_bench >/dev/null
bench="build/$preset/bin/corvane_bench"

connect_out=$("$bench" --benchmark_filter='BM_ConnectToConnected' --benchmark_format=csv 2>/dev/null)
median_line=$(printf '%s\n' "$connect_out" | grep '_median"' )
# csv: name,iterations,real_time,cpu_time,time_unit,...,standin_ms
header=$(printf '%s\n' "$connect_out" | grep '^name,')
col() { printf '%s\n' "$header" | tr ',' '\n' | grep -n -x "$1" | cut -d: -f1; }
real_col=$(col real_time)
standin_col=$(col '"standin_ms"' || col standin_ms)
listen_col=$(col '"standin_listen_ms"' || col standin_listen_ms)
connect_ms=$(printf '%s\n' "$median_line" | cut -d, -f"$real_col")
standin_ms=$(printf '%s\n' "$median_line" | cut -d, -f"$standin_col")
listen_ms=$(printf '%s\n' "$median_line" | cut -d, -f"$listen_col")

cpu_out=$("$bench" --benchmark_filter='BM_ConnectedCpu' --benchmark_format=csv 2>/dev/null)
cpu_header=$(printf '%s\n' "$cpu_out" | grep '^name,')
cpu_line=$(printf '%s\n' "$cpu_out" | grep '^"BM_ConnectedCpu')
cpu_col=$(printf '%s\n' "$cpu_header" | tr ',' '\n' | grep -n 'cpu_percent_of_one_core' | cut -d: -f1)
cpu_percent=$(printf '%s\n' "$cpu_line" | cut -d, -f"$cpu_col")

awk -v c="$connect_ms" -v s="$standin_ms" -v l="$listen_ms" -v p="$cpu_percent" 'BEGIN {
  printf "connect -> \"connected\", median of 20:        %8.1f ms\n", c
  printf "stand-in start -> first /version, median:  %8.1f ms\n", s
  printf "engine overhead (difference):              %8.1f ms  (goal <= 300 ms)\n", c - s
  printf "stand-in start -> control API listening:   %8.1f ms\n", l
  printf "connect -> \"connected\" minus that:         %8.1f ms  (includes the 250 ms readiness pause)\n", c - l
  printf "CPU while connected (statistics polling):  %8.3f %% of one core  (goal <= 0.5 %%)\n", p
}'
