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
  qml6-module-qtqml
  qml6-module-qtqml-workerscript
  qml6-module-qtquick
  qml6-module-qtquick-controls
  qml6-module-qtquick-layouts
  qml6-module-qtquick-templates
  qml6-module-qtquick-window
  qml6-module-qttest
  xvfb
  xauth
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
