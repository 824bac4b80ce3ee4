#!/usr/bin/env bash
# Renders every route of the application, in English and in Russian, offscreen
# at the window's size against the in-process service fake (signed in as the
# demo account; the sign-in routes signed out), into
# build/<preset>/screenshots/<route>-<lang>.png with an index.html showing
# them all. Screens not built yet show the not-found page. Exits non-zero when
# a route fails to render.
# Usage: scripts/screenshots.sh [preset]     (default: dev)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

preset=${1:-dev}
corvane_install_packages
corvane_build "$preset" corvane_screenshots core_stand_in

out="build/$preset/screenshots"
rm -rf "$out"
mkdir -p "$out"
# The application's store needs a keychain: a throw-away one, as in the tests.
QT_QPA_PLATFORM=offscreen \
  tests/core/storage/with_unlocked_keyring.sh "build/$preset/bin/corvane_screenshots" "$out"
echo "Open $out/index.html"
