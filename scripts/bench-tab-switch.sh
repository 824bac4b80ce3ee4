#!/usr/bin/env bash
# Time from a tab switch to the first frame that shows the tab, once each of
# the four tabs (/home /regions /keys /profile) has been shown: the real
# window offscreen, signed in against the service fake. Goal: within one
# frame interval.
# Usage: scripts/bench-tab-switch.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

rounds=${1:-20}
preset=${CORVANE_PRESET:-dev}
corvane_build "$preset" corvane_home_bench core_stand_in >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
tests/core/storage/with_unlocked_keyring.sh "build/$preset/bin/corvane_home_bench" tabs "$rounds"
