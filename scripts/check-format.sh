#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from its clang-format form
# (.clang-format, clang-format 14). `scripts/check-format.sh --fix` rewrites
# the files instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

corvane_install_packages
format=clang-format-14
command -v "$format" >/dev/null || format=clang-format
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
if ! "$format" --dry-run -Werror "${files[@]}"; then
  echo "C++ files differ from their clang-format form: run scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "clang-format: ${#files[@]} files clean"
