#!/usr/bin/env bash
# Runs qmllint (Qt 6.4) over every QML file of the repository against the
# built module Corvane; fails on any warning.
# Usage: scripts/check-qml.sh [PRESET]   (default dev; the module must be built)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-dev}
qmllint=/usr/lib/qt6/bin/qmllint
imports="build/$preset/app/qml"
if [ ! -f "$imports/Corvane/qmldir" ]; then
  echo "build the app first: cmake --build --preset $preset --target app" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.qml')
output=$("$qmllint" -I "$imports" "${files[@]}" 2>&1) || true
if grep -q '^Warning' <<<"$output"; then
  printf '%s\n' "$output" >&2
  echo "qmllint: $(grep -c '^Warning' <<<"$output") warnings" >&2
  exit 1
fi
echo "qmllint: ${#files[@]} QML files clean"
