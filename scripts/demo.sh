#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it. Works on a
# desktop and under xvfb-run. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

corvane_install_packages
corvane_build dev corvane_vpn app

exec build/dev/bin/corvane_vpn "$@"
