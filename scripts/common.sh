# Shared by test.sh and demo.sh: install what is missing, configure and build.
# shellcheck shell=bash

# Debian 12 packages the project needs, one a line (building, running,
# testing). Only the missing ones are installed.
CORVANE_PACKAGES=(
  cmake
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
  libbenchmark-dev
  libgl-dev
  fonts-inter
  fonts-material-design-icons-iconfont
  qml6-module-qtqml
  qml6-module-qtqml-workerscript
  qml6-module-qtquick
  qml6-module-qtquick-window
  qml6-module-qttest
  xvfb
  xauth
  g++-mingw-w64-x86-64-win32
  dbus
  gnome-keyring
  libsecret-1-0
  openssl
)

corvane_install_packages() {
  local missing=()
  local package
  for package in "${CORVANE_PACKAGES[@]}"; do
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

# corvane_win32_check PRESET
# Cross-compiles the host's Windows files (Win32 and the standard library
# only) and the application's Windows child-process file with mingw-w64, together with a small console program that calls the
# single-instance and job-object code, and the resource script (manifest,
# icon, version block). Runs the program when wine is present.
corvane_win32_check() {
  local preset=$1
  local out="build/$preset/win32-check"
  local cxx=x86_64-w64-mingw32-g++
  local windres=x86_64-w64-mingw32-windres
  if command -v x86_64-w64-mingw32-g++-win32 >/dev/null; then
    cxx=x86_64-w64-mingw32-g++-win32
  fi
  mkdir -p "$out"
  "$cxx" -std=c++20 -Wall -Wextra -Werror -municode -DUNICODE -D_UNICODE \
    -Ihost -I"build/$preset/generated" \
    host/startup.cpp host/platform/win32/*.cpp tests/host/win32/win32_startup_check.cpp \
    -static -lshell32 -ldwmapi -ladvapi32 -lole32 -luser32 \
    -o "$out/win32_startup_check.exe"
  # The application's Windows pieces of running the core, compiled only.
  "$cxx" -std=c++20 -Wall -Wextra -Werror -municode -DUNICODE -D_UNICODE -Iapp \
    -c app/core/platform/win32/child_process_win32.cpp -o "$out/child_process_win32.o"
  "$windres" -Ihost/resources -Ihost/platform/win32 -I"build/$preset/generated" \
    host/platform/win32/corvane_vpn.rc -O coff -o "$out/corvane_vpn_resources.o"
  echo "Windows host files compile with mingw-w64: $out/win32_startup_check.exe"
  if command -v wine >/dev/null; then
    WINEDEBUG=-all wine "$out/win32_startup_check.exe"
  fi
}
