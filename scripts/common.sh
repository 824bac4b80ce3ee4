# Shared by the scripts: install what is missing, configure and build; start
# and stop the service fake.
# shellcheck shell=bash

# Debian 12 packages the project needs, one a line (building, running,
# testing). Only the missing ones are installed.
CORVANE_PACKAGES=(
  cmake
  mold
  ninja-build
  ccache
  g++
  pkg-config
  qt6-base-dev
  qt6-declarative-dev
  qt6-httpserver-dev
  qt6-l10n-tools
  qt6-tools-dev
  qt6-tools-dev-tools
  qcoro-qt6-dev
  qtkeychain-qt6-dev
  libsodium-dev
  libzxing-dev
  qt6-multimedia-dev
  libbenchmark-dev
  libgl-dev
  fonts-inter
  fonts-material-design-icons-iconfont
  qml6-module-qtqml
  qml6-module-qtqml-workerscript
  qml6-module-qtquick
  qml6-module-qtquick-window
  qml6-module-qtquick-templates
  libqt6svg6
  qml6-module-qttest
  xvfb
  xauth
  g++-mingw-w64-x86-64-win32
  clang-format-14
  qt6-declarative-dev-tools
  dbus
  gnome-keyring
  libsecret-1-0
  openssl
  qt6-translations-l10n
)

# What only scripts/package.sh and scripts/package-check.sh need: the
# package tools and checkers, the capability and user tools, and what the
# check asks the installed core with.
CORVANE_PACKAGING_PACKAGES=(
  dpkg-dev
  lintian
  desktop-file-utils
  appstream
  libcap2-bin
  passwd
  curl
  jq
)

# corvane_install_packages [PACKAGE...]: installs those of the packages
# (CORVANE_PACKAGES when none are named) that are not installed yet.
corvane_install_packages() {
  local missing=()
  local package
  local wanted=("$@")
  [ "${#wanted[@]}" -gt 0 ] || wanted=("${CORVANE_PACKAGES[@]}")
  for package in "${wanted[@]}"; do
    if ! dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed'; then
      missing+=("$package")
    fi
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# corvane_timed COMMAND...: runs COMMAND and says how long it took.
corvane_timed() {
  local start=$SECONDS status=0
  "$@" || status=$?
  echo "time: '$*' took $((SECONDS - start)) s"
  return "$status"
}

# corvane_build PRESET [TARGET...]
corvane_build() {
  local preset=$1
  shift
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  cmake --preset "$preset" >/dev/null
  if [ "$#" -gt 0 ]; then
    cmake --build --preset "$preset" --target "$@"
  else
    cmake --build --preset "$preset"
  fi
}

# corvane_run_tests PRESET [CTEST ARGUMENTS...]
# Runs the tests of a tree that was just built whole: the build fixtures
# (build:<name>, which bring one program up to date before its test) have
# nothing to do then and are left out. The tests run side by side, one a
# core: they share nothing (each has its own data folder, keyring, ports and
# service fake), and scripts/stress-tests.sh keeps them honest under load.
corvane_run_tests() {
  local preset=$1
  shift
  ctest --preset "$preset" --timeout 600 --parallel "$(nproc)" -LE '^build$' -FS '^build_' "$@"
}

# corvane_win32_check
# Cross-compiles the host's Windows files (Win32 and the standard library
# only), the resource script and the application's Windows child-process file
# with mingw-w64 (preset mingw, tests/host/win32/CMakeLists.txt), together
# with a small console program over the single-instance and job-object code.
# Runs the program when wine is present.
corvane_win32_check() {
  corvane_build mingw >/dev/null
  local program=build/mingw/bin/win32_startup_check.exe
  echo "Windows host files compile with mingw-w64: $program"
  if command -v wine >/dev/null; then
    WINEDEBUG=-all wine "$program"
  fi
}

# corvane_start_service_fake BIN_DIR LOG: starts the service fake of BIN_DIR
# on a free loopback port, its output in LOG, and sets corvane_fake_pid to
# its process and corvane_fake_api to its API base URL. When it does not come
# up within ten seconds, prints its log and fails. corvane_stop_service_fake
# ends it.
corvane_start_service_fake() {
  local bin_dir=$1 log=$2
  "$bin_dir/service-fake" --port 0 >"$log" 2>&1 &
  corvane_fake_pid=$!
  corvane_fake_api=""
  for _ in $(seq 100); do
    corvane_fake_api=$(sed -n 's/.*(API base URL \(.*\))$/\1/p' "$log" | head -n 1)
    [ -n "$corvane_fake_api" ] && return 0
    kill -0 "$corvane_fake_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "The service fake did not start:" >&2
  cat "$log" >&2
  return 1
}

corvane_stop_service_fake() {
  if [ -n "${corvane_fake_pid:-}" ]; then
    kill "$corvane_fake_pid" 2>/dev/null || true
    wait "$corvane_fake_pid" 2>/dev/null || true
    corvane_fake_pid=""
  fi
}
