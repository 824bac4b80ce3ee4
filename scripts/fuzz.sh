#!/usr/bin/env bash
# Fuzzes the parsers of outside text with libFuzzer (clang), AddressSanitizer
# and UndefinedBehaviorSanitizer: the share-link parser, the VLESS outbound
# builder, the stored key list, the URI reader and the redaction of
# diagnostic text. Builds with the fuzz preset (tests/fuzz/CMakeLists.txt).
# Not part of the normal build or CI.
#
# Usage: scripts/fuzz.sh SECONDS [TARGET...]
#   SECONDS  total time, shared evenly by the targets
#   TARGET   key_parser, vless_outbound, key_list, uri_reader, redact
#            (default: all)
# Crashing and slow inputs are written to build/fuzz/artifacts/; new corpus
# entries to build/fuzz/corpus/TARGET (seeded from tests/fuzz/corpus/TARGET).
# Exit status: 0 when every target ran clean, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

if [ "$#" -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 64
fi
seconds=$1
shift
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  targets=(key_parser vless_outbound key_list uri_reader redact)
fi

CORVANE_PACKAGES+=(clang libclang-rt-14-dev)
corvane_install_packages
corvane_build fuzz "${targets[@]/#/fuzz_}" >/dev/null

out=build/fuzz
mkdir -p "$out/artifacts"

# Per-target settings: the dictionary, the longest input and libFuzzer's
# per-input time limit in seconds. Redaction reads whole logs, so it gets
# long inputs; its patterns must stay fast on them, so a single input that
# takes over a second counts as a finding.
options_of() {
  case "$1" in
    redact) echo "-dict=tests/fuzz/redact.dict -max_len=16384 -timeout=1" ;;
    *) echo "-dict=tests/fuzz/keys.dict -max_len=4096 -timeout=5" ;;
  esac
}

status=0
per_target=$((seconds / ${#targets[@]}))
[ "$per_target" -ge 1 ] || per_target=1
for target in "${targets[@]}"; do
  binary="$out/bin/fuzz_$target"
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  seeds=()
  if [ -d "tests/fuzz/corpus/$target" ]; then
    seeds=("tests/fuzz/corpus/$target")
  fi
  # shellcheck disable=SC2207
  options=($(options_of "$target"))
  echo "fuzzing $target for ${per_target}s"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$binary" -max_total_time="$per_target" -rss_limit_mb=2048 "${options[@]}" \
      -artifact_prefix="$out/artifacts/${target}-" \
      -print_final_stats=1 "$corpus" "${seeds[@]}" 2>"$out/$target.log"; then
    echo "FAILED: $target (see $out/$target.log and $out/artifacts/)" >&2
    tail -n 40 "$out/$target.log" >&2
    status=1
  else
    grep -E '^(stat::number_of_executed_units|stat::new_units_added|#[0-9]+ *DONE)' "$out/$target.log" || true
    echo "clean: $target"
  fi
done
exit "$status"
