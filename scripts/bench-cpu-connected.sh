#!/usr/bin/env bash
# CPU of the whole application process with home shown and connected: the
# real window offscreen, signed in against the service fake, connected
# through the stand-in core (the engine's statistics poll and the
# once-a-second figures running), measured from /proc over 60 s.
# Goal: <= 1 % of one core.
# Usage: scripts/bench-cpu-connected.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

seconds=${1:-60}
preset=${CORVANE_PRESET:-dev}
corvane_build "$preset" corvane_home_bench core_stand_in >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The stand-in's figures move as a real connection's would.
export STANDIN_TRAFFIC_RATE=${STANDIN_TRAFFIC_RATE:-120000}
tests/core/storage/with_unlocked_keyring.sh "build/$preset/bin/corvane_home_bench" cpu "$seconds"
