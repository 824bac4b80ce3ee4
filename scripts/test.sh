#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: scripts/test.sh [ctest arguments...]   e.g. scripts/test.sh -R vless
# CORVANE_PRESET picks the preset (dev; ci under CI; asan for the sanitizer
# build, whose test preset sets the sanitizer options).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

preset=${CORVANE_PRESET:-dev}
if [ "${CI:-}" = "true" ] && [ -z "${CORVANE_PRESET:-}" ]; then
  preset=ci
fi

corvane_timed corvane_install_packages
corvane_timed corvane_build "$preset"
corvane_timed corvane_win32_check
# Every text has its Russian translation and app_ru.ts matches the sources.
corvane_timed scripts/check-translations.sh

export QT_QPA_PLATFORM=offscreen
corvane_timed corvane_run_tests "$preset" "$@"
