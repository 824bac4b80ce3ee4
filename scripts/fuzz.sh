#!/usr/bin/env bash
# Fuzzes the share-link parser, the VLESS outbound builder and the stored key
# list with libFuzzer (clang), AddressSanitizer and UndefinedBehaviorSanitizer.
# Not part of the normal build or CI.
#
# Usage: scripts/fuzz.sh SECONDS [TARGET...]
#   SECONDS  total time, shared evenly by the targets
#   TARGET   key_parser, vless_outbound, key_list (default: all three)
# Crashing inputs are written to build/fuzz/artifacts/; new corpus entries
# to build/fuzz/corpus/TARGET (seeded from tests/fuzz/corpus/TARGET).
# Exit status: 0 when every target ran clean, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$#" -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 64
fi
seconds=$1
shift
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  targets=(key_parser vless_outbound key_list)
fi

CXX=${CXX_FUZZ:-clang++}
if ! command -v "$CXX" >/dev/null || ! pkg-config --exists Qt6Core Qt6Network; then
  echo "needs clang and Qt 6 headers: apt-get install clang libclang-rt-14-dev qt6-base-dev" >&2
  exit 1
fi
out=build/fuzz
mkdir -p "$out/generated/core/config" "$out/artifacts"

# The build settings header with harmless values; the fuzzed code only reads
# the resolver host names from it.
sed -e 's/@CORVANE_VERSION@/0.0.0+fuzz/' -e 's/@CORVANE_[A-Z0-9_]*@/fuzz.invalid/' \
  app/core/config/build_defaults.h.in >"$out/generated/core/config/build_defaults.h.new"
if ! cmp -s "$out/generated/core/config/build_defaults.h.new" "$out/generated/core/config/build_defaults.h"; then
  mv "$out/generated/core/config/build_defaults.h.new" "$out/generated/core/config/build_defaults.h"
else
  rm "$out/generated/core/config/build_defaults.h.new"
fi

sources=(
  app/core/errors/errors.cpp
  app/core/json/ordered_json.cpp
  app/core/utils/uri_reader.cpp
  app/core/utils/local_date_time.cpp
  app/core/config/build_settings.cpp
  app/features/vpn/services/vless_outbound.cpp
  app/features/vpn/services/windows_config.cpp
  app/features/keys/models/vpn_key_protocol.cpp
  app/features/keys/models/external_vpn_key.cpp
  app/features/keys/services/vpn_key_parser.cpp
  app/features/keys/services/key_list_codec.cpp
  app/features/keys/services/sing_box_builder.cpp
)
# shellcheck disable=SC2207
qt_flags=($(pkg-config --cflags Qt6Core Qt6Network))
# shellcheck disable=SC2207
qt_libs=($(pkg-config --libs Qt6Core Qt6Network))
flags=(-std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
  -Iapp -I"$out/generated" "${qt_flags[@]}")

# Objects of the app sources are shared by the targets and rebuilt only
# when a source is newer.
objects=()
for source in "${sources[@]}"; do
  object="$out/obj/${source%.cpp}.o"
  mkdir -p "$(dirname "$object")"
  if [ ! -f "$object" ] || [ "$source" -nt "$object" ] || [ -n "$(find app -name '*.h' -newer "$object" -print -quit)" ]; then
    echo "compiling $source"
    "$CXX" "${flags[@]}" -c "$source" -o "$object"
  fi
  objects+=("$object")
done

status=0
per_target=$(( seconds / ${#targets[@]} ))
[ "$per_target" -ge 1 ] || per_target=1
for target in "${targets[@]}"; do
  binary="$out/fuzz_$target"
  echo "building $binary"
  "$CXX" "${flags[@]}" "tests/fuzz/fuzz_$target.cpp" "${objects[@]}" "${qt_libs[@]}" -o "$binary"
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  seeds=()
  if [ -d "tests/fuzz/corpus/$target" ]; then
    seeds=("tests/fuzz/corpus/$target")
  fi
  echo "fuzzing $target for ${per_target}s"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$binary" -max_total_time="$per_target" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
      -dict=tests/fuzz/keys.dict -artifact_prefix="$out/artifacts/${target}-" \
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
