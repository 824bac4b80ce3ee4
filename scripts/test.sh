#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: scripts/test.sh [ctest arguments...]   e.g. scripts/test.sh -R vless
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

preset=${CORVANE_PRESET:-dev}
if [ "${CI:-}" = "true" ]; then
  preset=ci
fi

corvane_install_packages
corvane_build "$preset"
corvane_win32_check "$preset"
# Every text has its Russian translation and app_ru.ts matches the sources.
scripts/check-translations.sh

export QT_QPA_PLATFORM=offscreen
cd "build/$preset"
ctest --output-on-failure --timeout 600 "$@"
